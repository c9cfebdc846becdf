#pragma once
// The level page with its menu, the score board, and the focus of keys and pads.

namespace bf {

class Scene;
class UiManager;

/// The stage-selection page: 100 stage buttons over five pages, the menu. Sets LevelPage.
void BuildLevelPage(Scene& scene, UiManager& ui);
/// The stage-end score board, hidden. Sets Board.
void BuildBoard(Scene& scene, UiManager& ui);
/// Key and pad focus over the shown popup or the level page, on the UiManager's object.
void BuildFocus(Scene& scene, UiManager& ui);

}  // namespace bf
