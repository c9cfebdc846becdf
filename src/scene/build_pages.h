#pragma once
// The scene's construction page and YOUR STAGES page, and their buttons on the level page.

namespace bf {

class Scene;
class UiManager;

/// Builds both pages hidden, and adds BUILD and YOUR STAGES to the level page (call after
/// BuildLevelPage).
void BuildOwnStagePages(Scene& scene, UiManager& ui);

}  // namespace bf
