/*
 * Lists the stages found in the data folder and hands the chosen one to the battle or to the
 * construction page. Refresh reads the folder into stages_ and brings page_ into range, and Show
 * paints the slots from these two. The entry methods turn a slot into an index of stages_ in the
 * same way, so the list must not change between painting and pressing without a new Show. Pasted
 * and shared codes are decoded first and then go through Keep, which saves a stage or finds the
 * one already there.
 */
#include "ui/own_stages_page.h"

#include <algorithm>

#include "battle/custom_stage.h"
#include "battle/game_controller.h"
#include "maps/stage_code.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/engine.h"
#include "platform/ui/ui_text.h"
#include "services/ads_manager.h"
#include "services/house_ad_presenter.h"
#include "ui/build_page.h"
#include "ui/level_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

// Changes the letters a to z and no other byte, so the bytes of a multi-byte UTF-8 character pass
// through whole.
std::string Upper(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

}  // namespace

StageShelf OwnStagesPage::Shelf() const {
  const std::string& dir = GetApp().DataDir();
  return StageShelf(dir.empty() ? std::string() : dir + "/stages");
}

void OwnStagesPage::OnUpdate() {
  // While a house ad takes the input, the back key must not close this page beneath it.
  if (!HouseAdPresenter::TakesInput() && GetInput().BackKeyDown()) Close();
}

void OwnStagesPage::Open(Object* returnTo) {
  ReturnTo = returnTo;
  if (ReturnTo) ReturnTo->Deactivate();
  GetObject().Activate();
  // Nothing covers the field or the list while the player works on them.
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->HideBanner();
  Say("");
  Refresh();
}

void OwnStagesPage::Close() {
  GetObject().Deactivate();
  if (ReturnTo) ReturnTo->Activate();
  const UiManager* ui = UiManager::Instance.Get();
  AdsManager* ads = AdsManager::Instance.Get();
  // The banner that Open hid comes back just for the level page; a return to another page leaves
  // it hidden.
  if (ads && ui && ui->LevelPage && ReturnTo == &ui->LevelPage->GetObject()) ads->ShowBanner();
}

void OwnStagesPage::Refresh() {
  // Without a data folder the list stays empty, and the page shows its hint instead of entries.
  stages_.clear();
  if (!GetApp().DataDir().empty()) {
    std::vector<std::string> skipped;
    stages_ = Shelf().List(skipped);
    // One line per broken file and run, however often the page is opened.
    for (const std::string& line : skipped)
      if (logged_.insert(line).second) LogWarning("stages", line + "; left out of YOUR STAGES");
  }
  // Rounds up: 17 stages give (17 + 7) / 8 = 3 pages. No stages would give 0, so the count is
  // raised to 1 to keep the clamp's upper bound from falling below its lower one.
  const int pages = std::max(1, (static_cast<int>(stages_.size()) + kPerPage - 1) / kPerPage);
  page_ = std::clamp(page_, 0, pages - 1);
  Show();
}

void OwnStagesPage::Show() {
  const int pages = std::max(1, (static_cast<int>(stages_.size()) + kPerPage - 1) / kPerPage);
  for (int slot = 0; slot < static_cast<int>(Entries.size()); ++slot) {
    const Entry& entry = Entries[static_cast<std::size_t>(slot)];
    // On the second page (page_ 1) slot 3 shows stage 1 * 8 + 3 = 11, counted from 0.
    const std::size_t index = static_cast<std::size_t>(page_ * kPerPage + slot);
    const bool shown = index < stages_.size();
    if (entry.Button) entry.Button->SetActivated(shown);
    if (entry.Edit) entry.Edit->SetActivated(shown);
    if (!shown) continue;
    const ShelfStage& own = stages_[index];
    if (entry.Name) entry.Name->text = Upper(own.stage.name);
    // Scores are looked up by the stage's content hash, the key under which a battle's end records
    // them, not by file name.
    const int best = CustomStage::BestScore(own.stage.ContentHash());
    if (entry.Best) entry.Best->text = best > 0 ? std::to_string(best) : "";
    if (entry.Broken) entry.Broken->SetActivated(!own.faults.empty());
    if (PaintThumbnail) PaintThumbnail(slot, CustomStage::ToMapFile(own.stage.map));
  }
  if (PageText)
    PageText->text = stages_.empty() ? "NO STAGES YET: BUILD ONE OR PASTE A CODE"
                                     : std::to_string(page_ + 1) + " / " + std::to_string(pages);
  if (Previous) Previous->SetActivated(page_ > 0);
  if (Next) Next->SetActivated(page_ + 1 < pages);
}

void OwnStagesPage::StepPage(int by) {
  // May step outside the range for a moment; Refresh clamps it before anything is painted.
  page_ += by;
  Refresh();
}

void OwnStagesPage::PlayEntry(int index) {
  const std::size_t i = static_cast<std::size_t>(page_ * kPerPage + index);
  // A slot past the end of the list does nothing, as on a last page that is not full.
  if (i >= stages_.size()) return;
  if (!stages_[i].faults.empty()) {
    EditEntry(index);
    return;
  }
  // The stage is chosen before the start is requested at the end, and the score is cleared between
  // the two. ReturnTo stays inactive, since the game page takes over.
  CustomStage::Play(stages_[i].stage);
  GetObject().Deactivate();
  GameController::SetScore(0);
  if (UiManager* ui = UiManager::Instance.Get()) ui->OpenGamePage();
  if (GameController* controller = GameController::Instance.Get()) controller->RequestStart(true);
}

void OwnStagesPage::EditEntry(int index) {
  const std::size_t i = static_cast<std::size_t>(page_ * kPerPage + index);
  BuildPage* build = Build;
  if (i >= stages_.size() || !build) return;
  GetObject().Deactivate();
  // This page passes itself as the place to return to, and the file name tells the construction
  // page where the stage came from.
  build->Open(stages_[i].stage, stages_[i].file, &GetObject());
}

void OwnStagesPage::NewStage() {
  BuildPage* build = Build;
  if (!build) return;
  maps::OwnStage stage = maps::OwnStage::Blank();
  // A name nobody has yet: typing one is for Tiled.
  for (int n = static_cast<int>(stages_.size()) + 1;; ++n) {
    // With three stages the first try is MY STAGE 4; if one of them has that name already, MY
    // STAGE 5 is next. The list is finite, so a free number is found.
    stage.name = "MY STAGE " + std::to_string(n);
    if (std::none_of(stages_.begin(), stages_.end(),
                     [&](const ShelfStage& s) { return s.stage.name == stage.name; }))
      break;
  }
  GetObject().Deactivate();
  build->Open(stage, "", &GetObject());
}

int OwnStagesPage::Keep(const maps::OwnStage& stage) {
  // A stage counts as already kept when both content and name match; the same content under
  // another name is saved as a stage of its own. The search covers stages_ as last read, so
  // callers need a fresh list.
  const std::string hash = stage.ContentHash();
  for (std::size_t i = 0; i < stages_.size(); ++i)
    if (stages_[i].stage.ContentHash() == hash && stages_[i].stage.name == stage.name)
      return static_cast<int>(i);
  std::string file, fault;
  const auto tiles = AssetPath("Maps/tiles.png");
  if (!Shelf().Save(stage, file, fault, tiles ? *tiles : std::string())) {
    LogWarning("stages", fault);
    Say("NOT KEPT: " + Upper(fault));
    return -1;
  }
  // Saving does not touch stages_, so the folder is read again and the new stage is found by the
  // file name that Save gave back. Its index depends on the listing and need not be the last.
  Refresh();
  for (std::size_t i = 0; i < stages_.size(); ++i)
    if (stages_[i].file == file) return static_cast<int>(i);
  return -1;
}

void OwnStagesPage::PasteCode() {
  maps::OwnStage stage;
  std::string fault;
  if (!maps::StageCode::Decode(GetApp().ClipboardText(), stage, fault)) {
    LogInfo("stages", "a pasted code was refused: " + fault);
    Say("CODE REFUSED: " + Upper(fault));
    return;
  }
  const int index = Keep(stage);
  // Keep has already put the reason on the status line.
  if (index < 0) return;
  // Turns to the page that holds the stage: index 11 is on page 11 / 8 = 1, the second.
  page_ = index / kPerPage;
  Show();
  Say("ADDED " + Upper(stage.name));
}

bool OwnStagesPage::OpenShared(const std::string& text) {
  maps::OwnStage stage;
  std::string fault;
  if (!maps::StageCode::Decode(text, stage, fault)) {
    LogWarning("stages", "the shared stage was refused: " + fault);
    Say("CODE REFUSED: " + Upper(fault));
    return false;
  }
  // A link can arrive before this page was ever opened. Without this read stages_ could be empty
  // or old, and Keep would miss a stage that is already in the folder.
  Refresh();
  const int index = Keep(stage);
  BuildPage* build = Build;
  if (!build) return false;
  UiManager* ui = UiManager::Instance.Get();
  Object* level = ui && ui->LevelPage ? &ui->LevelPage->GetObject() : nullptr;
  // A stage that could not be saved still opens for editing, with no file name.
  const std::string file = index >= 0 ? stages_[static_cast<std::size_t>(index)].file : "";
  build->Open(stage, file, level);
  return true;
}

void OwnStagesPage::Say(std::string text) {
  status_ = std::move(text);
  if (Status) Status->text = status_;
}

}  // namespace bf
