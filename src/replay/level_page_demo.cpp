/*
 * Counts idle seconds on the level page and, when enough have passed, borrows the session's
 * computer player for a battle on a random stage. AfterFrame() drives it: it starts a demo,
 * watches a running one and ends it. Start() notes the stage page and highlighted button before
 * the game page opens, and Stop() puts them back after returning. Whatever Start() holds or
 * switches on has to be undone on both ways out, its own failure branch and Stop().
 */
#include "replay/level_page_demo.h"

#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "replay/battle_session.h"
#include "replay/battle_summary.h"
#include "replay/shown_battle.h"
#include "scene/demo_label.h"
#include "services/ads_manager.h"
#include "services/analytics_client.h"
#include "ui/focus_pause.h"
#include "ui/game_settings.h"
#include "ui/horizontal_scroll.h"
#include "ui/interstitials.h"
#include "ui/level_page.h"
#include "ui/ui_focus.h"
#include "ui/ui_manager.h"

namespace bf {

LevelPageDemo::LevelPageDemo(Engine& engine, BattleSession& session, std::uint32_t seed)
    : engine_(engine), session_(session), random_(seed) {}

LevelPageDemo::~LevelPageDemo() {
  // At shutdown the engine may be gone already, and Stop() works on its scene and pages.
  if (running_ && Engine::Exists()) Stop();
}

bool LevelPageDemo::OnLevelPage() const {
  const UiManager* ui = UiManager::Instance.Get();
  // A menu page over it is a person reading, not an idle screen.
  return ui && ui->LevelPage && ui->LevelPage->GetObject().IsActiveInTree() && !ui->MenuPage();
}

void LevelPageDemo::AfterFrame() {
  if (running_) {
    // The level page shown is the pause popup's STAGES.
    const UiManager* ui = UiManager::Instance.Get();
    if (!GameController::Instance.Get() ||
        (ui && ui->LevelPage && ui->LevelPage->GetObject().IsActive())) {
      Stop();
      return;
    }
    // Its end shows as a battle's does (nobody takes the revive offer), then the page is back.
    if (BattleSummary::OutcomeNow(true) != "running" &&
        end_.Over(engine_.clock.UnscaledDeltaTime(), true))
      Stop();
    return;
  }
  // A replay or a computer player started elsewhere also resets the count, so a demo never takes
  // over a session in use.
  if (!OnLevelPage() || session_.Replaying() || session_.AutopilotOn()) {
    idle_ = 0;
    return;
  }
  // Unscaled time is real time, so a frozen or slowed game clock does not hold up the count.
  idle_ += engine_.clock.UnscaledDeltaTime();
  if (idle_ >= kIdleSeconds) Start();
}

bool LevelPageDemo::OnUserInput(bool back) {
  // Reset before the check below, because input on the idle level page must postpone the next demo
  // too.
  idle_ = 0;
  if (!running_) return false;
  if (session_.PersonPaused() || (back && session_.PersonMayPause())) return false;
  Stop();
  return true;
}

void LevelPageDemo::Start() {
  UiManager* ui = UiManager::Instance.Get();
  GameController* gc = GameController::Instance.Get();
  if (!ui || !gc) return;
  Preferences& prefs = engine_.prefs;
  // Has to precede the writes below, or the demo's switches would reach the person's stored
  // preferences.
  prefs.SuspendWrites();
  // Quiet, still and not counted: the switches go back with the preferences.
  prefs.WriteInt("OnSound", 1);
  prefs.WriteInt(AnalyticsClient::kRecordingKey, 0);
  prefs.WriteInt(GameSettings::kVibrationKey, 0);
  FocusPause::StopAllSounds();
  const int stage = random_.Range(GameData::kFirstStage, GameData::kLastStage + 1);
  session_.UseAutopilot(static_cast<std::uint32_t>(random_.Range(0, 0x7FFFFFFF)));
  const int shownStage = GameData::State();
  const HorizontalScroll* paging =
      ui->LevelPage ? ui->LevelPage->GetObject().FindInChildren<HorizontalScroll>(true) : nullptr;
  page_ = paging ? paging->CurrentPage() : 0;
  const UiFocus* focus = ui->GetObject().Get<UiFocus>();
  // Kept as a handle, since the button may be destroyed while the demo runs; Stop() asks the
  // handle again.
  focused_ = focus && focus->Focused() ? focus->Focused()->GetHandle() : Handle<Object>();
  GameData::SetState(stage);
  ui->OpenGamePage();
  // A refused start is rolled back here, as Stop() does nothing while running_ is false. Zeroing
  // idle_ makes the next try wait the full 30 seconds instead of coming on the next frame.
  if (!gc->RequestStart(true)) {
    GameData::SetState(shownStage);
    session_.StopAutopilot();
    prefs.ResumeWrites();
    ui->OpenLevelPage();
    idle_ = 0;
    return;
  }
  label_ = BuildDemoLabel(engine_.scene).GetHandle();
  running_ = true;
  end_.Reset();
  // Held only once the battle has been accepted, so the branch above has no holds to release.
  Interstitials::Hold(true);
  AdsManager::HoldBanner(true);
  LogInfo("demo", "playing stage " + std::to_string(stage));
}

void LevelPageDemo::Stop() {
  if (!running_) return;
  running_ = false;
  idle_ = 0;
  Interstitials::Hold(false);
  AdsManager::HoldBanner(false);
  session_.StopAutopilot();
  UiManager* ui = ReturnToLevelPage(engine_, label_);
  if (ui && ui->LevelPage) {
    Object& levelPage = ui->LevelPage->GetObject();
    if (auto* paging = levelPage.FindInChildren<HorizontalScroll>(true)) paging->ShowPage(page_);
    if (auto* focus = ui->GetObject().Get<UiFocus>()) {
      focus->ResumeOn(levelPage, focused_.Get());
      // Left with STAGES, the level page has the focus already.
      if (Object* button = focused_.Get()) focus->SetFocus(button);
    }
  }
}

}  // namespace bf
