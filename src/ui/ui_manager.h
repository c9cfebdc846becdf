#pragma once
// The three pages and the opening state of the app.

#include "battle/manual_singleton.h"
#include "platform/core/routine.h"

namespace bf {

class GameBoard;
class GamePage;
class LevelPage;
class PageBase;
class PopupPage;

/// Its first-frame step opens the app on the level page. The back key pauses a running
/// battle and resumes a paused one, leads from a battle's game-over or win popup back to the
/// stages and declines the revive offer (the level page quits on it by itself).
class UiManager : public ManualSingleton<UiManager> {
 public:
  static constexpr int kTargetFrameRate = 300;
  static constexpr float kPlayCountDelay = 3;

  bf::LevelPage* LevelPage = nullptr;
  bf::GamePage* GamePage = nullptr;
  bf::PopupPage* PopupPage = nullptr;
  /// The score board shown at the end of every battle, before its popup; may be null.
  GameBoard* Board = nullptr;
  /// The menu's own pages, each over the level page: settings, how to play, records. May be
  /// null.
  PageBase* Settings = nullptr;
  PageBase* HowToPlay = nullptr;
  PageBase* Records = nullptr;
  /// Set before the first frame when a battle is started at once (command line, tests): the
  /// game page is shown instead of the level page.
  bool OpenOnBattle = false;

  /// The stored "PlayCount" (1 when absent).
  static int PlayCount();
  static void SetPlayCount(int count);

  void OnStart() override;
  void OnUpdate() override;
  /// Hides the level page and shows the game page (a stage was chosen).
  void OpenGamePage();
  /// Shows the level page (with the banner) and hides the game and popup pages.
  void OpenLevelPage();
  /// A stage chosen on the level page: stored as the one played, its battle started from
  /// scratch on the game page. False when it could not start (then StageRefused).
  static bool PlayStage(int stage);
  /// A stage's battle could not start (its map cannot be read; the map loader logged why):
  /// back to the level page, which says so for a moment.
  void StageRefused(int stage);
  /// Shows one of the menu's pages over the level page (closing another one).
  void OpenMenuPage(PageBase* page);
  /// Closes the menu page shown; false when none was.
  bool CloseMenuPage();
  /// The menu page shown, or null.
  PageBase* MenuPage() const;
  /// The window's close button: true to quit now. A battle that runs unpaused is paused
  /// instead, so a stray click loses nothing; asked again, the app quits.
  bool OnCloseRequest();
  /// A battle is on the field (running, paused or ending).
  bool BattleOpen() const;

  Routine IeDelayLogPlayCount();
};

}  // namespace bf
