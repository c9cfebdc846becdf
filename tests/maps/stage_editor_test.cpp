/*
 * Drives a StageEditor as a user would, by cursor, chosen pattern, paint, stroke, undo and redo,
 * then reads back its map and its list of faults. Edits are given in blocks while the map and
 * FaultCell speak in cells: block b covers cells 2b+2 and 2b+3. An edit call answers nullptr when
 * it is accepted and a reason when it is refused. Whole-map snapshots are compared to show what an
 * edit or an undo really changed.
 */
#include "maps/stage_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "maps/map_checker.h"

namespace bf::maps {
namespace {

// Takes cell coordinates, not block coordinates, and looks at the Terrain layer only, so a cell
// under a tree reads as Empty.
TileKind KindAt(const StageEditor& editor, int row, int col) {
  return TileCodes::KindOf(editor.Stage().map.At(Layer::Terrain, row, col));
}

TEST(StageEditor, FireCyclesTheBlockUnderTheCursorThroughEveryPattern) {
  StageEditor editor;
  editor.SetCursor(5, 5);  // cells 12..13 x 12..13
  const Pattern order[] = {Pattern::Brick,    Pattern::BrickLeft,   Pattern::BrickRight,
                           Pattern::BrickTop, Pattern::BrickBottom, Pattern::Steel,
                           Pattern::Water,    Pattern::Tree,        Pattern::Empty};
  // A new editor's block is empty, so the first fire gives Brick and the ninth comes back to
  // Empty, closing the cycle.
  for (Pattern expected : order) {
    EXPECT_EQ(editor.CycleAtCursor(), nullptr);
    // Reset on each pass, so a true can only come from this call of PatternAt.
    bool exact = false;
    EXPECT_EQ(editor.PatternAt(5, 5, &exact), expected);
    EXPECT_TRUE(exact);
  }
  // Spot checks of what the cells hold on the way round.
  StageEditor halves;
  halves.SetCursor(5, 5);
  halves.CycleAtCursor();
  halves.CycleAtCursor();  // left half
  EXPECT_EQ(KindAt(halves, 12, 12), TileKind::Brick);
  EXPECT_EQ(KindAt(halves, 13, 12), TileKind::Brick);
  EXPECT_EQ(KindAt(halves, 12, 13), TileKind::Empty);
  halves.Choose(Pattern::Tree);
  // Trees live in a layer of their own, so painting one over the half brick must also clear the
  // Terrain cells beneath.
  halves.PaintAt(5, 5);
  EXPECT_EQ(KindAt(halves, 12, 12), TileKind::Empty) << "a tree stands on open ground";
  EXPECT_EQ(halves.Stage().map.At(Layer::Tree, 13, 13), TileCodes::Code(TileKind::Tree, 13, 13));
  EXPECT_TRUE(halves.Faults().empty());
}

TEST(StageEditor, RefusesTheFixedPlacesAndSaysWhy) {
  StageEditor editor;
  // A copy by value, so later edits cannot change what it is compared with.
  const StageMap before = editor.Stage().map;
  editor.Choose(Pattern::Steel);
  for (const auto& [row, col] : {std::pair{25, 13}, {24, 11}, {24, 9}, {0, 0}, {0, 12}, {1, 25}})
    EXPECT_NE(editor.PaintAt(row, col), nullptr) << row << "," << col;
  EXPECT_STREQ(editor.PaintAt(25, 13), "the castle stays where it is");
  EXPECT_STREQ(editor.PaintAt(24, 11), "the castle's brick ring is fixed");
  EXPECT_STREQ(editor.PaintAt(24, 9), "the player's start is kept free");
  EXPECT_STREQ(editor.PaintAt(0, 0), "enemy spawn points are kept free");
  // Cycling at the cursor is a second way to edit and has to refuse the same places.
  editor.SetCursor(25, 13);
  EXPECT_NE(editor.CycleAtCursor(), nullptr);
  EXPECT_EQ(editor.Stage().map, before);
  // A refused edit must leave no undo step, or Undo would appear to do nothing.
  EXPECT_FALSE(editor.CanUndo());
}

TEST(StageEditor, UndoAndRedoWalkSeveralStepsAndADragIsOne) {
  StageEditor editor;
  const StageMap blank = editor.Stage().map;
  editor.Choose(Pattern::Water);
  editor.PaintAt(10, 10);
  const StageMap one = editor.Stage().map;
  // The paints up to EndStroke share one undo step. With the single paint before and the Clear
  // after, the history holds three steps, so the fourth Undo fails.
  editor.BeginStroke();
  for (int c = 0; c < 8; ++c) editor.PaintAt(12, c);
  editor.PaintAt(12, 3);  // going back over a block adds nothing
  editor.EndStroke();
  const StageMap two = editor.Stage().map;
  editor.Clear();
  EXPECT_EQ(editor.Stage().map, blank);

  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(editor.Stage().map, two);
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(editor.Stage().map, one) << "the whole drag is one step";
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(editor.Stage().map, blank);
  EXPECT_FALSE(editor.Undo());
  ASSERT_TRUE(editor.Redo());
  ASSERT_TRUE(editor.Redo());
  EXPECT_EQ(editor.Stage().map, two);
  // Two of the three undone steps were redone, so the Clear is still waiting to be redone until
  // this paint drops it.
  editor.PaintAt(20, 20);
  EXPECT_FALSE(editor.CanRedo()) << "a new edit drops what was undone";

  for (int i = 0; i < StageEditor::kUndoSteps + 10; ++i) {
    // The patterns alternate so that each paint changes the block. Beyond kUndoSteps edits the
    // oldest steps fall off.
    editor.Choose(i % 2 ? Pattern::Brick : Pattern::Steel);
    editor.PaintAt(3, 3);
  }
  int steps = 0;
  while (editor.Undo()) ++steps;
  EXPECT_EQ(steps, StageEditor::kUndoSteps);
}

TEST(StageEditor, FillsFromABuiltInStageAndChecksTheRulesAsItGoes) {
  std::string text;
  StageMap map;
  ASSERT_TRUE(
      MapChecker::ReadFile(std::string(BRICKFIRE_SOURCE_DIR) + "/assets/Maps/Map5.json", text));
  ASSERT_TRUE(MapChecker::CheckText(text, map).empty());
  StageEditor editor;
  editor.FillFrom(map);
  EXPECT_EQ(editor.Stage().map, map);
  EXPECT_TRUE(editor.Faults().empty());

  // Water right round spawn point 3 (cells 2..5 x 50..53): its tanks are shut in.
  editor.Clear();
  editor.Choose(Pattern::Water);
  // Blocks 23 to 25 of row 2 are cells 6..7 x 48..53, the strip directly below the spawn point.
  editor.PaintAt(2, 23);
  editor.PaintAt(2, 24);
  editor.PaintAt(2, 25);
  EXPECT_TRUE(editor.Faults().empty()) << "the way out to the left is open";
  // Fills cells 4..5 x 48..49, which leaves only rows 2..3 open on the left.
  editor.PaintAt(1, 23);  // two free rows are too few for a tank
  ASSERT_FALSE(editor.Faults().empty());
  EXPECT_NE(editor.Faults()[0].find("enemy spawn point 3"), std::string::npos)
      << editor.Faults()[0];
  int row = 0, col = 0;
  // The answer is in cells: (2, 50) is the top left corner of spawn point 3.
  ASSERT_TRUE(editor.FaultCell(row, col));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 50);
  // Takes back the last paint alone. The faults follow the map, so they clear without a separate
  // check being asked for.
  editor.Undo();
  EXPECT_TRUE(editor.Faults().empty());
}

}  // namespace
}  // namespace bf::maps
