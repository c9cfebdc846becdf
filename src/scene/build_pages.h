#pragma once
// The scene's construction page and YOUR STAGES page, and their buttons on the level page.

#include <string>

namespace bf {

class Scene;
class UiManager;

/// Builds both pages hidden, and adds BUILD and YOUR STAGES to the level page (call after
/// BuildLevelPage).
void BuildOwnStagePages(Scene& scene, UiManager& ui);
/// A shared stage's code or link (the web page's fragment) opens on the construction page and
/// is kept in YOUR STAGES; false (logged) when it is refused.
bool OpenSharedStage(Scene& scene, const std::string& text);

}  // namespace bf
