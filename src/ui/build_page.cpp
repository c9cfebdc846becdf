/*
 * Runs the page on which a player draws a stage, and moves that stage between the editor, files,
 * the clipboard and a battle. editor_ holds the stage, its cursor and its faults; keys and pointer
 * events change it, and Redraw copies it to the screen when its revision differs from drawn_.
 * Setting drawn_ to -1 forces that copy for changes outside the editor, such as fillStage_. Say
 * writes the status lines, and a redraw of a stage with faults replaces them. Play saves first, so
 * a battle starts from a stage already stored.
 */
#include "ui/build_page.h"

#include <cmath>
#include <ctime>

#include "battle/custom_stage.h"
#include "battle/game_controller.h"
#include "battle/map_file.h"
#include "battle/stage_shelf.h"
#include "maps/map_checker.h"
#include "maps/stage_code.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/engine.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "services/ads_manager.h"
#include "services/house_ad_presenter.h"
#include "ui/level_page.h"
#include "ui/own_stages_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

using maps::Pattern;
using maps::StageEditor;

// Indexed by the value of Pattern, so the order must follow that enumeration.
constexpr const char* kPatternNames[maps::kPatternCount] = {
    "BRICK", "LEFT BRICK", "RIGHT BRICK", "TOP BRICK", "BOTTOM BRICK",
    "STEEL", "WATER",      "TREES",       "EMPTY"};
// What fits on one status line; a longer text goes on to the second at a blank.
constexpr std::size_t kLineLength = 46;

std::string Upper(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

// Empty when there is no data folder, which Save reports instead of writing.
std::string StagesFolder() {
  const std::string& dir = GetApp().DataDir();
  return dir.empty() ? std::string() : dir + "/stages";
}

}  // namespace

void BuildPage::Open(maps::OwnStage stage, std::string file, Object* returnTo) {
  editor_.Reset(std::move(stage));
  file_ = std::move(file);
  ReturnTo = returnTo;
  if (ReturnTo) ReturnTo->Deactivate();
  GetObject().Activate();
  // Nothing covers the field or the list while the player works on them.
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->HideBanner();
  // Forces a full redraw even if Reset leaves the revision at the number drawn last.
  drawn_ = -1;
  heldRows_ = heldCols_ = 0;
  // The key that pressed BUILD must not paint on the page it opened.
  skipInput_ = true;
  Redraw();
  Say(editor_.Faults().empty() ? "DRAW YOUR STAGE: TAP, DRAG OR ARROWS AND FIRE" : "");
}

void BuildPage::Close() {
  // Ends a stroke still open, as when the back key comes in the middle of a drag.
  editor_.EndStroke();
  GetObject().Deactivate();
  if (ReturnTo) ReturnTo->Activate();
  // What was saved shows in the list at once.
  if (OwnStagesPage* own = ReturnTo ? ReturnTo->Get<OwnStagesPage>() : nullptr) own->Refresh();
  const UiManager* ui = UiManager::Instance.Get();
  AdsManager* ads = AdsManager::Instance.Get();
  // Open hid the banner; it returns only when the level page is the one gone back to.
  if (ads && ui && ui->LevelPage && ReturnTo == &ui->LevelPage->GetObject()) ads->ShowBanner();
}

void BuildPage::OnUpdate() {
  // skipInput_ lasts one frame. While a house ad takes the input, the page still redraws but reads
  // no keys.
  if (skipInput_ || HouseAdPresenter::TakesInput()) {
    skipInput_ = false;
    Redraw();
    return;
  }
  Input& input = GetInput();
  if (input.BackKeyDown()) {
    Close();
    return;
  }
  MoveByInput();
  if (input.GetButtonDown(Input::kFire)) {
    // A non-null answer is the reason nothing was changed; otherwise the pattern now chosen is
    // named.
    const char* why = editor_.CycleAtCursor();
    Say(why ? Upper(why) : kPatternNames[static_cast<int>(editor_.Chosen())]);
  }
  if (input.GetButtonDown(Input::kSubmit)) {
    if (const char* why = editor_.PaintAt(editor_.CursorRow(), editor_.CursorCol()))
      Say(Upper(why));
  }
  if (input.GetButtonDown(Input::kUndo)) Undo();
  if (input.GetButtonDown(Input::kRedo)) Redo();
  // Comes after the input so that this frame shows its effect. If the change left a fault, the
  // fault's line replaces the message just said.
  Redraw();
  blinkClock_ += GetClock().UnscaledDeltaTime();
  if (Blink && Blink->IsActive()) {
    if (UiImage* image = Blink->Get<UiImage>())
      image->color.a = std::fmod(blinkClock_ * kBlinkRate, 1.0f) < 0.5f ? 0.9f : 0.15f;
  }
}

// Moves the cursor at once when the direction changes, again after kFirstRepeat, and then every
// kRepeat while it is held. An axis below 0.5 counts as released. The stronger axis wins and a tie
// goes to the horizontal one, so a step is never diagonal.
void BuildPage::MoveByInput() {
  const Input& input = GetInput();
  const float h = input.GetAxis(Input::kHorizontal), v = input.GetAxis(Input::kVertical);
  int rows = 0, cols = 0;
  if (std::fabs(h) >= 0.5f && std::fabs(h) >= std::fabs(v)) cols = h > 0 ? 1 : -1;
  // Rows count downwards, so a positive vertical axis gives -1.
  if (std::fabs(v) >= 0.5f && std::fabs(v) > std::fabs(h)) rows = v > 0 ? -1 : 1;
  if (rows != heldRows_ || cols != heldCols_) {
    // Stored for a release too; without that, pressing the same direction again would look like
    // holding it.
    heldRows_ = rows;
    heldCols_ = cols;
    repeatIn_ = kFirstRepeat;
    if (rows || cols) editor_.MoveCursor(rows, cols);
  } else if (rows || cols) {
    repeatIn_ -= GetClock().UnscaledDeltaTime();
    // At most one repeated step a frame: a long frame does not cause several.
    if (repeatIn_ <= 0) {
      repeatIn_ = kRepeat;
      editor_.MoveCursor(rows, cols);
    }
  }
  PlaceCursor();
}

void BuildPage::PlaceCursor() {
  if (!Cursor) return;
  if (auto* rect = Cursor->Get<UiRect>()) {
    // A block is two cells wide, and rows grow downwards while y grows upwards. With a CellSize of
    // 8, row 3 and column 5 give (80, -48).
    rect->offset = {CellSize * 2 * static_cast<float>(editor_.CursorCol()),
                    -CellSize * 2 * static_cast<float>(editor_.CursorRow())};
  }
}

void BuildPage::Redraw() {
  // Placed before the revision test, so the cursor follows without waiting for a change to the
  // stage.
  PlaceCursor();
  if (drawn_ == editor_.Revision()) return;
  drawn_ = editor_.Revision();
  const maps::StageMap& map = editor_.Stage().map;
  constexpr int kSide = maps::kFieldLast - maps::kFieldFirst + 1;
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) {
      // Cells is laid out row by row: with 52 cells a side, r = 1 and c = 3 give index 55.
      const std::size_t i = static_cast<std::size_t>(c + r * kSide);
      if (i >= Cells.size() || !Cells[i]) continue;
      const int row = r + maps::kFieldFirst, col = c + maps::kFieldFirst;
      std::uint32_t code = map.At(maps::Layer::Tree, row, col);
      // Trees cover the terrain, so the terrain shows only where the tree layer holds 0.
      if (code == 0) code = map.At(maps::Layer::Terrain, row, col);
      // Codes count from 1, so code 1 takes TileSprites[0]. With 0 or a code past the list the
      // cell turns transparent.
      const bool shown = code >= 1 && code <= TileSprites.size();
      Cells[i]->sprite = shown ? TileSprites[code - 1] : nullptr;
      Cells[i]->color = shown ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0};
    }
  }
  for (std::size_t p = 0; p < PaletteMarks.size(); ++p)
    if (PaletteMarks[p])
      PaletteMarks[p]->SetActivated(static_cast<int>(p) == static_cast<int>(editor_.Chosen()));
  if (Name) Name->text = Upper(editor_.Stage().name);
  if (Roster) Roster->text = "TANKS OF #" + std::to_string(editor_.Stage().roster);
  if (Fill) Fill->text = "FILL FROM #" + std::to_string(fillStage_);
  ShowFaults();
}

// Tells the first fault, dims the play button, and places Blink if the fault has a cell. That
// position is in map cells, not blocks, so the field's first cell is subtracted and there is no
// factor of 2.
void BuildPage::ShowFaults() {
  int row = 0, col = 0;
  const bool cell = editor_.FaultCell(row, col);
  if (Blink) {
    Blink->SetActivated(cell);
    if (auto* rect = Blink->Get<UiRect>(); rect && cell)
      rect->offset = {CellSize * static_cast<float>(col - maps::kFieldFirst),
                      -CellSize * static_cast<float>(row - maps::kFieldFirst)};
  }
  if (PlayButton) {
    if (UiImage* image = PlayButton->Get<UiImage>())
      image->color.a = editor_.Faults().empty() ? 1.0f : 0.4f;
  }
  if (!editor_.Faults().empty()) Say("CANNOT PLAY: " + Upper(editor_.Faults().front()));
}

void BuildPage::Say(std::string text) {
  status_ = std::move(text);
  std::string first = status_, second;
  if (first.size() > kLineLength) {
    // A blank at index 46 still counts, which leaves a full 46 characters before it. That blank is
    // dropped; a text without one is cut at 46 and loses nothing. The second line is not cut
    // again.
    std::size_t cut = first.rfind(' ', kLineLength);
    if (cut == std::string::npos) cut = kLineLength;
    second = first.substr(cut + (first[cut] == ' ' ? 1 : 0));
    first.resize(cut);
  }
  if (Status) Status->text = first;
  if (Status2) Status2->text = second;
}

std::string BuildPage::StatusText() const {
  return status_;
}

void BuildPage::ChoosePattern(Pattern pattern) {
  editor_.Choose(pattern);
  // The palette marks must move even if choosing a pattern does not change the revision.
  drawn_ = -1;
  Say(kPatternNames[static_cast<int>(pattern)]);
}

void BuildPage::Undo() {
  Say(editor_.Undo() ? "UNDONE" : "NOTHING TO UNDO");
}

void BuildPage::Redo() {
  Say(editor_.Redo() ? "REDONE" : "NOTHING TO REDO");
}

void BuildPage::ClearField() {
  editor_.Clear();
  Say("CLEARED (UNDO BRINGS IT BACK)");
}

void BuildPage::StepFill(int by) {
  // Counts from 0 for the wrap and from 1 again afterwards: stage 1 with -1 gives the last stage,
  // and the last with 1 gives stage 1. Adding kStageCount keeps the remainder from going negative,
  // provided `by` is not below -kStageCount. StepRoster wraps the same way.
  fillStage_ = (fillStage_ - 1 + by + maps::kStageCount) % maps::kStageCount + 1;
  drawn_ = -1;
}

void BuildPage::FillFromStage() {
  MapFile map;
  std::string text;
  const auto path = AssetPath(MapFile::PathOf(fillStage_) + ".json");
  maps::StageMap cells;
  // The file is read and checked into `cells` first, so a failure leaves the drawing untouched.
  if (!path || !maps::MapChecker::ReadFile(*path, text) ||
      !maps::MapChecker::CheckText(text, cells).empty()) {
    Say("STAGE " + std::to_string(fillStage_) + " CANNOT BE READ");
    return;
  }
  editor_.FillFrom(cells);
  Say("FILLED FROM STAGE " + std::to_string(fillStage_));
}

void BuildPage::StepRoster(int by) {
  const int roster = (editor_.Stage().roster - 1 + by + maps::kStageCount) % maps::kStageCount + 1;
  editor_.SetRoster(roster);
  drawn_ = -1;
}

// Takes a stage with faults too, unlike Play and ShareCode, so unfinished work can be kept. The
// date goes on a copy and reaches the editor only once the shelf has saved it.
bool BuildPage::Save() {
  const std::string folder = StagesFolder();
  if (folder.empty()) {
    Say("NO DATA FOLDER TO SAVE IN");
    return false;
  }
  maps::OwnStage stage = editor_.Stage();
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&now));
  stage.date = date;
  std::string fault;
  const auto tiles = AssetPath("Maps/tiles.png");
  if (!StageShelf(folder).Save(stage, file_, fault, tiles ? *tiles : std::string())) {
    LogWarning("stages", fault);
    Say("NOT SAVED: " + Upper(fault));
    return false;
  }
  editor_.SetDate(stage.date);
  Say(editor_.Faults().empty() ? "SAVED AS " + Upper(file_) : "SAVED, BUT " + status_);
  return true;
}

void BuildPage::Play() {
  if (!editor_.Faults().empty()) {
    ShowFaults();
    return;
  }
  // A failed save stops here, with its reason left on the status line.
  if (!Save()) return;
  CustomStage::Play(editor_.Stage());
  // Close would bring the former page back; here the game page opens instead, so it is just
  // forgotten.
  ReturnTo = nullptr;
  GetObject().Deactivate();
  GameController::SetScore(0);
  if (UiManager* ui = UiManager::Instance.Get()) ui->OpenGamePage();
  if (GameController* controller = GameController::Instance.Get()) controller->RequestStart(true);
}

void BuildPage::ShareCode() {
  if (!editor_.Faults().empty()) {
    Say("NOT SHARED: " + Upper(editor_.Faults().front()));
    return;
  }
  const std::string code = maps::StageCode::Encode(editor_.Stage());
  const std::string& address = GetApp().shareAddress;
  GetApp().SetClipboardText(
      address.empty() ? code : address + std::string(maps::StageCode::kLinkKey) + code);
  Say(address.empty() ? "CODE COPIED: PASTE IT TO A FRIEND" : "LINK COPIED: SEND IT TO A FRIEND");
}

void BuildPage::ImportCode() {
  Import(GetApp().ClipboardText());
}

// Decodes into a local stage, so a refused code leaves the drawing as it was.
bool BuildPage::Import(const std::string& text) {
  maps::OwnStage stage;
  std::string fault;
  if (!maps::StageCode::Decode(text, stage, fault)) {
    LogInfo("stages", "a pasted code was refused: " + fault);
    Say("CODE REFUSED: " + Upper(fault));
    return false;
  }
  editor_.Reset(std::move(stage));
  // Forgets the file that was open, so a later save does not go out under its name.
  file_.clear();
  drawn_ = -1;
  // Drawn now so that the next frame finds nothing new to draw and the message below stays, even
  // over a fault's line.
  Redraw();
  Say("OPENED " + Upper(editor_.Stage().name) + " FROM A CODE");
  return true;
}

void BuildPage::PointerOnBlock(int blockRow, int blockCol, bool first) {
  if (const char* why = editor_.PaintAt(blockRow, blockCol)) {
    // Said for the press alone; a drag across blocks that cannot be painted passes over them
    // silently.
    if (first) Say(Upper(why));
  }
}

void BuildPage::PointerUp() {
  editor_.EndStroke();
}

}  // namespace bf
