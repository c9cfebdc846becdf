#pragma once
// What the construction page edits: a stage in blocks of 2 x 2 cells under a cursor, painted
// with patterns, with undo and redo, and the map checker's rules run after every change.

#include <array>
#include <string>
#include <vector>

#include "maps/map_checker.h"
#include "maps/own_stage.h"

namespace bf::maps {

/// What one block can be painted with, in the order fire cycles through them. Steel, water
/// and trees come whole only: the battle builds them as 2 x 2 pieces.
enum class Pattern {
  Brick,
  BrickLeft,
  BrickRight,
  BrickTop,
  BrickBottom,
  Steel,
  Water,
  Tree,
  Empty
};
inline constexpr int kPatternCount = 9;

class StageEditor {
 public:
  /// Blocks per side: the 52 x 52 field cells inside the border, two by two.
  static constexpr int kBlocks = (kFieldLast - kFieldFirst + 1) / 2;
  /// Undo keeps this many steps; older ones are dropped.
  static constexpr int kUndoSteps = 64;

  explicit StageEditor(OwnStage stage = OwnStage::Blank());

  const OwnStage& Stage() const { return stage_; }
  /// Bumped by every change of the cells, so a view redraws only then.
  int Revision() const { return revision_; }

  /// The pattern a click, a tap or a drag paints.
  Pattern Chosen() const { return chosen_; }
  void Choose(Pattern pattern) { chosen_ = pattern; }
  /// The pattern after `pattern` in fire's cycle.
  static Pattern Next(Pattern pattern);
  /// The pattern a block shows, or Empty's successor when it shows none (quarter bricks).
  Pattern PatternAt(int blockRow, int blockCol, bool* exact = nullptr) const;
  /// The four codes `pattern` puts in the block's cells of a layer.
  static void Paint(StageMap& map, int blockRow, int blockCol, Pattern pattern);

  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  /// Moves the cursor by whole blocks, stopping at the field's edge.
  void MoveCursor(int rows, int cols);
  void SetCursor(int blockRow, int blockCol);

  /// Fire on the cursor: its block goes on to the next pattern, which also becomes the chosen
  /// one. Returns why it was refused, or null.
  const char* CycleAtCursor();
  /// Paints the chosen pattern on a block (the cursor follows). Returns why it was refused
  /// (a fixed place), or null. Painting what is already there changes nothing.
  const char* PaintAt(int blockRow, int blockCol);
  /// A drag: every block painted between Begin and End is one undo step.
  void BeginStroke();
  void EndStroke();

  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  /// Empties every block but the fixed places (one undo step).
  void Clear();
  /// Takes the cells of another stage (one undo step); its fixed places are set right.
  void FillFrom(const StageMap& map);
  /// Starts over on `stage` (after opening one): nothing to undo.
  void Reset(OwnStage stage);
  void SetName(std::string name) { stage_.name = std::move(name); }
  void SetRoster(int roster) {
    stage_.roster = roster;
    Changed();
  }
  void SetDate(std::string date) { stage_.date = std::move(date); }

  /// The rules the stage breaks now, as the map checker words them.
  const std::vector<std::string>& Faults() const { return faults_; }
  /// The cell of the first fault, when it has one place.
  bool FaultCell(int& row, int& col) const;
  /// Block (row, col) of a cell.
  static int BlockOf(int cell) { return (cell - kFieldFirst) / 2; }
  static int CellOf(int block) { return kFieldFirst + 2 * block; }

 private:
  void Snapshot();
  void Changed();

  OwnStage stage_;
  Pattern chosen_ = Pattern::Brick;
  int cursorRow_ = kBlocks / 2;
  int cursorCol_ = kBlocks / 2;
  int revision_ = 0;
  bool inStroke_ = false;
  bool strokeSaved_ = false;
  std::vector<StageMap> undo_;
  std::vector<StageMap> redo_;
  std::vector<std::string> faults_;
  std::vector<MapFault> rules_;
};

}  // namespace bf::maps
