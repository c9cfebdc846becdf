/*
 * Edits one stage block by block and keeps undo and redo as whole copies of its map. Painting and
 * filling build the new map aside, stop if it equals the current one, take a snapshot, move the
 * new map in and call Changed, which raises the revision and reruns the rules. Undo, Redo and
 * Reset take no snapshot but still end in Changed. Name, roster and date lie outside the history,
 * so undoing leaves them alone.
 */
#include "maps/stage_editor.h"

#include <algorithm>

namespace bf::maps {
namespace {

// Which of a block's cells (top-left, top-right, bottom-left, bottom-right) a brick half fills.
constexpr std::array<std::array<bool, 4>, 5> kBrickCells = {{{true, true, true, true},
                                                             {true, false, true, false},
                                                             {false, true, false, true},
                                                             {true, true, false, false},
                                                             {false, false, true, true}}};

}  // namespace

StageEditor::StageEditor(OwnStage stage) {
  Reset(std::move(stage));
}

Pattern StageEditor::Next(Pattern pattern) {
  return static_cast<Pattern>((static_cast<int>(pattern) + 1) % kPatternCount);
}

// Writes both layers of all four cells, so nothing the block showed before stays beneath. Block 3
// starts at cell 2 + 2 * 3 = 8, and i = 2 is its bottom-left cell.
void StageEditor::Paint(StageMap& map, int blockRow, int blockCol, Pattern pattern) {
  const int top = CellOf(blockRow), left = CellOf(blockCol);
  for (int i = 0; i < 4; ++i) {
    const int r = top + i / 2, c = left + i % 2;
    TileKind terrain = TileKind::Empty, tree = TileKind::Empty;
    switch (pattern) {
      case Pattern::Steel:
        terrain = TileKind::Steel;
        break;
      case Pattern::Water:
        terrain = TileKind::Water;
        break;
      case Pattern::Tree:
        tree = TileKind::Tree;
        break;
      case Pattern::Empty:
        break;
      default:
        // Only the five brick patterns get here, and their enum values 0 to 4 pick the table's
        // row; a new pattern needs a case of its own.
        if (kBrickCells[static_cast<std::size_t>(pattern)][static_cast<std::size_t>(i)])
          terrain = TileKind::Brick;
    }
    map.At(Layer::Terrain, r, c) = TileCodes::Code(terrain, r, c);
    map.At(Layer::Tree, r, c) = TileCodes::Code(tree, r, c);
  }
}

Pattern StageEditor::PatternAt(int blockRow, int blockCol, bool* exact) const {
  for (int p = 0; p < kPatternCount; ++p) {
    // Tries each pattern on a copy with Paint itself and compares the block's four cells, so
    // reading and painting cannot drift apart.
    StageMap probe = stage_.map;
    Paint(probe, blockRow, blockCol, static_cast<Pattern>(p));
    bool same = true;
    const int top = CellOf(blockRow), left = CellOf(blockCol);
    for (int i = 0; i < 4 && same; ++i) {
      const int r = top + i / 2, c = left + i % 2;
      // The second water frame shows water too.
      TileKind kind = TileCodes::KindOf(stage_.map.At(Layer::Terrain, r, c));
      if (kind == TileKind::WaterAlt) kind = TileKind::Water;
      same = kind == TileCodes::KindOf(probe.At(Layer::Terrain, r, c)) &&
             stage_.map.At(Layer::Tree, r, c) == probe.At(Layer::Tree, r, c);
    }
    if (same) {
      if (exact) *exact = true;
      return static_cast<Pattern>(p);
    }
  }
  if (exact) *exact = false;
  // Next turns Empty into Brick, so cycling a block that matches no pattern starts at whole brick.
  return Pattern::Empty;
}

void StageEditor::MoveCursor(int rows, int cols) {
  SetCursor(cursorRow_ + rows, cursorCol_ + cols);
}

void StageEditor::SetCursor(int blockRow, int blockCol) {
  cursorRow_ = std::clamp(blockRow, 0, kBlocks - 1);
  cursorCol_ = std::clamp(blockCol, 0, kBlocks - 1);
}

const char* StageEditor::CycleAtCursor() {
  // Asked before chosen_ changes, so a refused press leaves the chosen pattern as it was.
  if (const char* why = OwnStage::FixedReason(CellOf(cursorRow_), CellOf(cursorCol_))) return why;
  chosen_ = Next(PatternAt(cursorRow_, cursorCol_));
  return PaintAt(cursorRow_, cursorCol_);
}

const char* StageEditor::PaintAt(int blockRow, int blockCol) {
  if (blockRow < 0 || blockCol < 0 || blockRow >= kBlocks || blockCol >= kBlocks)
    return "that is outside the field";
  SetCursor(blockRow, blockCol);
  if (const char* why = OwnStage::FixedReason(CellOf(blockRow), CellOf(blockCol))) return why;
  StageMap painted = stage_.map;
  Paint(painted, blockRow, blockCol, chosen_);
  if (painted == stage_.map) return nullptr;
  // In a stroke only the first block that changes takes a snapshot; outside one, every change
  // does. It must precede the move below, while stage_ still holds the old map.
  if (!inStroke_ || !strokeSaved_) Snapshot();
  strokeSaved_ = inStroke_;
  stage_.map = std::move(painted);
  Changed();
  return nullptr;
}

void StageEditor::BeginStroke() {
  inStroke_ = true;
  strokeSaved_ = false;
}

void StageEditor::EndStroke() {
  inStroke_ = false;
  strokeSaved_ = false;
}

bool StageEditor::Undo() {
  if (undo_.empty()) return false;
  redo_.push_back(std::move(stage_.map));
  stage_.map = std::move(undo_.back());
  undo_.pop_back();
  Changed();
  return true;
}

bool StageEditor::Redo() {
  if (redo_.empty()) return false;
  // Pushed directly, as Snapshot would clear the redo steps still to come.
  undo_.push_back(std::move(stage_.map));
  stage_.map = std::move(redo_.back());
  redo_.pop_back();
  Changed();
  return true;
}

void StageEditor::Clear() {
  FillFrom(OwnStage::Blank().map);
}

void StageEditor::FillFrom(const StageMap& map) {
  StageMap filled = map;
  // Done before the comparison, so a map that differs only in its fixed places costs no undo step.
  OwnStage::RestoreFixed(filled);
  if (filled == stage_.map) return;
  Snapshot();
  stage_.map = std::move(filled);
  Changed();
}

void StageEditor::Reset(OwnStage stage) {
  stage_ = std::move(stage);
  OwnStage::RestoreFixed(stage_.map);
  undo_.clear();
  redo_.clear();
  Changed();
}

bool StageEditor::FaultCell(int& row, int& col) const {
  // A negative row marks a fault without one place; row and col are then left untouched.
  if (rules_.empty() || rules_.front().row < 0) return false;
  row = rules_.front().row;
  col = rules_.front().col;
  return true;
}

void StageEditor::Snapshot() {
  undo_.push_back(stage_.map);
  if (static_cast<int>(undo_.size()) > kUndoSteps) undo_.erase(undo_.begin());
  redo_.clear();
}

void StageEditor::Changed() {
  ++revision_;
  rules_ = MapChecker::CheckRules(stage_.map);
  faults_.clear();
  for (const MapFault& fault : rules_) faults_.push_back(fault.Line());
}

}  // namespace bf::maps
