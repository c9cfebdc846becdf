#pragma once
// The scene's construction page and YOUR STAGES page, and their buttons on the level page.

#include <string>

namespace bf {

class BuildPage;
class OwnStagesPage;
class Scene;
class UiManager;

/// Adds BUILD and YOUR STAGES to the level page (call after BuildLevelPage); the pages they
/// open are built when first asked for.
void BuildOwnStagePages(Scene& scene, UiManager& ui);

struct OwnStagePages {
  BuildPage& build;
  OwnStagesPage& list;
};
/// The scene's construction page and YOUR STAGES, built hidden on the first call: neither
/// shows at start, and building them was a good part of a phone's start.
OwnStagePages OwnStagePagesOf(Scene& scene);
/// A shared stage's code or link (the web page's fragment) opens on the construction page and
/// is kept in YOUR STAGES; false (logged) when it is refused.
bool OpenSharedStage(Scene& scene, const std::string& text);

}  // namespace bf
