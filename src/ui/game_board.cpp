/*
 * Runs the stage-end tally as a chain of timed steps. Open starts the Show routine, which waits,
 * resets the board and starts a repeating timer; each Repeat counts one tank or moves on to the
 * next kind. After the fourth kind the gift bonus and high score are settled, and ShowTotal
 * freezes the game clock and leads to OpenPopup. The battle number taken at the start is checked
 * again after each long wait, so a board never reports on a later battle.
 */
#include "ui/game_board.h"

#include <string>

#include "battle/difficulty.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "player/player.h"
#include "services/ads_manager.h"
#include "ui/popup_page.h"
#include "ui/sound_controller.h"
#include "ui/tank_score_infor.h"
#include "ui/ui_manager.h"

namespace bf {

namespace {
constexpr const char* kHiScoreKey = "HiScore";
constexpr const char* kRepeatTimer = "Repeat";
constexpr const char* kTotalTimer = "ShowTotal";

void SetText(UiText* label, int value) {
  if (label) label->text = std::to_string(value);
}
}  // namespace

void GameBoard::Open(Component& owner, int battle) {
  // Cleared here as well as in Show, so Done() does not answer for the previous tally during the
  // opening delay.
  done_ = false;
  owner.StartRoutine(Show(battle));
}

Routine GameBoard::Show(int battle) {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowBanner();
  co_await WaitSeconds(kOpenDelay);
  GameController* controller = GameController::Instance.Get();
  // The controller may have moved on to another battle during the wait.
  if (!controller || controller->Battle() != battle) co_return;
  battle_ = battle;
  if (controller && controller->GameOverAni) controller->GameOverAni->Deactivate();
  GetObject().Activate();
  Place();
  const bool won = controller && controller->GameState == 1;
  if (Win) Win->SetActivated(won);
  if (GameOver) GameOver->SetActivated(!won);
  if (State) State->text = "STATE " + std::to_string(GameData::State());
  if (Level) Level->text = std::string(Difficulty::Title(Difficulty::Current()));
  SetText(HiScore, GetPrefs().ReadInt(kHiScoreKey, 0));
  // Every opening is a fresh tally, labels included.
  index = 0;
  count = 0;
  PlayerScore = 0;
  done_ = false;
  SetText(PScore, 0);
  if (Total) Total->text = "";
  for (TankScoreInfor* row : Tanks) {
    if (!row) continue;
    SetText(row->Tank, 0);
    SetText(row->Score, 0);
  }
  total = 0;
  ScheduleRepeating(kRepeatTimer, kFirstTick, kTick, [this] { Repeat(); });
}

void GameBoard::Repeat() {
  GameController* controller = GameController::Instance.Get();
  if (!controller || index >= static_cast<int>(controller->Scores.size())) {
    Cancel(kRepeatTimer);
    return;
  }
  const int n = controller->Scores[static_cast<std::size_t>(index)];
  TankScoreInfor* row =
      index < static_cast<int>(Tanks.size()) ? Tanks[static_cast<std::size_t>(index)] : nullptr;
  // Kind index is worth (index + 1) * 100 a tank: three tanks at index 1 take three ticks and add
  // 200 each, 600 in all. The tick after the last tank falls through to the next kind, so an empty
  // kind still takes one tick.
  if (count < n) {
    // Sounds on the first, third, fifth tank of a kind, so every other tick is silent.
    if (count % 2 == 0) SoundController::Play(SoundEffect::Tick);
    count += 1;
    if (row) SetText(row->Tank, count);
    PlayerScore += (index + 1) * kTankPoints;
    SetText(PScore, PlayerScore);
    if (row) SetText(row->Score, count * (index + 1) * kTankPoints);
    return;
  }
  total += n;
  index += 1;
  count = 0;
  if (index < 4) return;
  // Reached once, when index becomes 4; two gifts add 1000 points, which count towards the high
  // score but not towards the tank total.
  PlayerScore += controller->Gifts * kGiftPoints;
  SetText(PScore, PlayerScore);
  Preferences& prefs = GetPrefs();
  if (prefs.ReadInt(kHiScoreKey, 0) < PlayerScore) {
    prefs.WriteInt(kHiScoreKey, PlayerScore);
    SetText(HiScore, prefs.ReadInt(kHiScoreKey, 0));
  }
  Schedule(kTotalTimer, kTotalDelay, [this] { ShowTotal(); });
  Cancel(kRepeatTimer);
}

void GameBoard::ShowTotal() {
  SoundController::Play(SoundEffect::Tick);
  SetText(Total, total);
  done_ = true;
  GetClock().SetTimeScale(0);
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->HideBanner();
  // No interstitial here: one that is due waits until the player leaves the popup, so the
  // tally is never hidden. The player reads the total a moment before the popup comes beside
  // it; the game stands still, so the wait is on real time.
  GetTweens().CallAfter(
      kPopupAfterTotal,
      [board = Handle<GameBoard>(this)] {
        // The handle is looked up again because the board may be gone when the call comes.
        if (GameBoard* b = board.Get()) b->OpenPopup();
      },
      true);
}

void GameBoard::OpenPopup() {
  if (!GetObject().IsActive()) return;  // closed by a button meanwhile
  UiManager* ui = UiManager::Instance.Get();
  PopupPage* popups = ui ? ui->PopupPage : nullptr;
  GameController* controller = GameController::Instance.Get();
  // A battle started during the wait must not get the popup of the one before it.
  if (!popups || !controller || controller->Battle() != battle_) return;
  if (controller->GameState == 1) {
    popups->ShowWin();
  } else {
    popups->ShowGameover();
  }
}

GameBoard::Spots GameBoard::Arrange(Vec2 screen) const {
  const UiRect* rect = GetObject().Get<UiRect>();
  const Vec2 board = rect ? rect->size : Vec2{};
  if (screen.x >= screen.y) {
    const float width = board.x + PopupGap + PopupRoom.x;
    // A board 400 wide, a gap of 20 and a popup of 300 make 720: the board's middle rests at -160
    // and the popup's at 210, leaving 40 to 60 free between them.
    return {{-width / 2 + board.x / 2, 0}, {width / 2 - PopupRoom.x / 2, 0}};
  }
  const float height = board.y + PopupGap + PopupRoom.y;
  return {{0, height / 2 - board.y / 2}, {0, -height / 2 + PopupRoom.y / 2}};
}

void GameBoard::Place() {
  if (UiRect* rect = GetObject().Get<UiRect>()) rect->offset = Arrange(GetApp().ScreenSize()).board;
}

void GameBoard::OnUpdate() {
  Place();
}

void GameBoard::OnDeactivate() {
  // Undoes the offset that Place set, so the closed board is back at its own position.
  if (UiRect* rect = GetObject().Get<UiRect>()) rect->offset = {0, 0};
}

void GameBoard::Close() {
  // Stops the counting and a total still due; the popup's delayed call is not one of these timers,
  // and OpenPopup turns it away by finding the board inactive.
  CancelAllTimers();
  GetObject().Deactivate();
}

}  // namespace bf
