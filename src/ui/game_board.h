#pragma once
// The stage-end score board: counts up the tanks destroyed per kind with their points, adds
// the power-up bonus, keeps its own high score, then hands over to the win or game-over popup,
// which opens beside it or under it: the tally stays in sight, whole.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace bf {

class TankScoreInfor;
class UiText;

/// Opened by Show at the end of every battle. Each opening starts from a fresh tally.
class GameBoard : public Component {
 public:
  static constexpr float kOpenDelay = 3;
  static constexpr float kFirstTick = 0.5f;
  static constexpr float kTick = 0.05f;
  static constexpr float kTotalDelay = 0.5f;
  static constexpr int kTankPoints = 100;
  static constexpr int kGiftPoints = 500;
  /// Real seconds between the total and the popup that opens beside the board.
  static constexpr float kPopupAfterTotal = 1.5f;

  /// Where the board and a popup rest, in canvas units from the screen's middle.
  struct Spots {
    Vec2 board, popup;
  };

  UiText* HiScore = nullptr;
  UiText* PScore = nullptr;
  int PlayerScore = 0;
  UiText* State = nullptr;
  /// The difficulty the battle was played at; may be null.
  UiText* Level = nullptr;
  UiText* Total = nullptr;
  int total = 0;
  Object* GameOver = nullptr;
  Object* Win = nullptr;
  std::vector<TankScoreInfor*> Tanks;
  int index = 0;
  int count = 0;
  bool check = false;
  /// The room a popup takes while the board is open, and the space kept between the two. The
  /// popups' canvas must scale as the board's does.
  Vec2 PopupRoom;
  float PopupGap = 0;

  /// Starts Show on `owner`, which stays active through the wait (the board's own object is
  /// inactive until it opens). `battle` is the controller's battle that ended.
  void Open(Component& owner, int battle);
  /// Waits, opens the board and starts the tally; nothing opens if that battle was stopped.
  Routine Show(int battle);
  void Repeat();
  void ShowTotal();
  /// The win or game-over popup of the battle that ended, over the board.
  void OpenPopup();
  /// Closes the board and stops a tally in progress.
  void Close();
  /// Whether the tally has ended (the total is shown).
  bool Done() const { return done_; }
  /// Whether the board is up, so any popup rests at its popup spot.
  bool IsOpen() const { return GetObject().IsActiveInTree(); }
  /// Side by side on a screen at least as wide as tall, the popup under the board on a taller
  /// one; the pair centred.
  Spots Arrange(Vec2 screen) const;

  /// A window may change its shape while the board is up.
  void OnUpdate() override;
  void OnDeactivate() override;

 private:
  void Place();

  bool done_ = false;
  int battle_ = 0;
};

}  // namespace bf
