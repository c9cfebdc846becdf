// Building a map into the block grid: what each layer places, where, and with which shape.

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "maps/tile_codes.h"

namespace bf::test {
namespace {

// Tolerance for world positions, far below the cell size of 0.12, so a block placed one cell off
// still fails.
constexpr float kEps = 1e-4f;

class MapBuild : public BattleFixture {
 protected:
  // Each build its own stage: the controller keeps the last map it read.
  bool Build(const std::vector<std::pair<std::string, Grid>>& layers) {
    // The number is raised first, so the first build uses stage 1. The file has to be written
    // before CreateMap reads it.
    const int stage = ++stage_;
    WriteMap(stage, MapText(layers));
    return controller->CreateMap(stage);
  }
  BoxShape* ShapeOf(Block* b) { return b->GetObject().Get<BoxShape>(); }
  int stage_ = 0;
  // The offset is held to a much tighter tolerance than the size. A missing shape ends only this
  // helper, not the test that called it.
  void ExpectBox(Block* b, Vec2 size, Vec2 offset) {
    BoxShape* shape = ShapeOf(b);
    ASSERT_NE(shape, nullptr);
    EXPECT_NEAR(shape->Size().x, size.x, kEps);
    EXPECT_NEAR(shape->Size().y, size.y, kEps);
    EXPECT_NEAR(shape->Offset().x, offset.x, 1e-7f);
    EXPECT_NEAR(shape->Offset().y, offset.y, 1e-7f);
  }
};

// A picture is a two by two square of codes. The code to the right is one higher and the code
// below is 14 higher, so a top left of 9 gives 9, 10, 23 and 24. Each brick code becomes its own
// object with a shape of one cell.
TEST_F(MapBuild, BrickGroupBecomesFourNamedQuarterPiecesEachOnItsOwnCell) {
  ASSERT_TRUE(Build({{"Terrain", Grid().Picture(0, 0, 9)}}));
  const auto blocks = ActiveBlocks();
  ASSERT_EQ(blocks.size(), 4u);
  const struct {
    int row, col, code;
    const char* name;
  } expected[] = {{0, 0, 9, "Brick[0,0]"},
                  {0, 1, 10, "Brick[0,1]"},
                  {1, 0, 23, "Brick[1,0]"},
                  {1, 1, 24, "Brick[1,1]"}};
  // Blocks are matched with the table by index, so this relies on ActiveBlocks returning them row
  // by row.
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].name);
    Block* b = blocks[i];
    EXPECT_EQ(b->GetObject().Name(), expected[i].name);
    EXPECT_EQ(b->GetObject().Tag(), "Brick");
    EXPECT_EQ(b->Id, expected[i].code);
    EXPECT_EQ(controller->BlockAt(expected[i].row, expected[i].col), b);
    EXPECT_TRUE(ShapeOf(b)->Enabled());
    ExpectBox(b, {0.12f, 0.12f}, {0, 0});
    const Aabb box = ShapeOf(b)->WorldBox();
    const Vec2 cell = CellPos(expected[i].row, expected[i].col);
    EXPECT_NEAR(box.Center().x, cell.x, kEps);
    EXPECT_NEAR(box.Center().y, cell.y, kEps);
    // Codes start at 1 and the sprite list at 0, so code 9 uses entry 8.
    EXPECT_EQ(b->GetObject().Get<SpriteView>()->sprite,
              controller->ImgsBlock[static_cast<std::size_t>(expected[i].code - 1)]);
    EXPECT_EQ(b->GetObject().Get<SpriteView>()->layer, 0);
  }
}

// Stone and water are one object on the even cell of their picture, shaped over the square.
TEST_F(MapBuild, SquareKindsTakeTheEvenCellOfTheirPicture) {
  // The object sits on the one cell of the picture whose row and column are both even. A stone
  // drawn from (1,1) covers rows and columns 1 to 2, so it lands on (2,2). That cell holds the
  // bottom right code, 11 + 1 + 14 = 26, and this becomes the Id.
  const struct {
    const char* what;
    int row, col;
    std::uint64_t topLeft;
    const char* tag;
    int expectedRow, expectedCol, expectedCode;
  } cases[] = {
      {"stone in place", 0, 0, 11, "Stone", 0, 0, 11},
      {"stone a cell off", 1, 1, 11, "Stone", 2, 2, 26},
      {"water in place", 4, 6, 13, "Water", 4, 6, 13},
      {"second water frame", 4, 6, 41, "Water", 4, 6, 41},
      {"water a cell off", 5, 5, 41, "Water", 6, 6, 56},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Blocks of the previous case would otherwise still be active and spoil the count of one.
    GamePool::DespawnAll();
    ASSERT_TRUE(Build({{"Terrain", Grid().Picture(c.row, c.col, c.topLeft)}}));
    const auto blocks = ActiveBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    Block* b = blocks[0];
    EXPECT_EQ(b->GetObject().Tag(), c.tag);
    EXPECT_EQ(b->Row, c.expectedRow);
    EXPECT_EQ(b->Coll, c.expectedCol);
    EXPECT_EQ(b->Id, c.expectedCode);
    EXPECT_EQ(controller->BlockAt(c.expectedRow, c.expectedCol), b);
    // The shape is two cells wide and high and is moved half a cell right and down. It therefore
    // covers its own cell and the neighbours to the right, below and diagonally below right.
    ExpectBox(b, {0.24f, 0.24f}, {0.05999999f, -0.05999999f});
    const Aabb box = ShapeOf(b)->WorldBox();
    const Vec2 cell = CellPos(c.expectedRow, c.expectedCol);
    // The left edge is cell.x + 0.06 - 0.12 = cell.x - 0.06, which is the left edge of the cell
    // itself. The top edge works out the same way.
    EXPECT_NEAR(box.min.x, cell.x - 0.06f, kEps);
    EXPECT_NEAR(box.max.y, cell.y + 0.06f, kEps);
  }
}

TEST_F(MapBuild, WaterOnlyOnEvenCells) {
  // One code is put down alone each time, so only the position decides. An odd row or an odd
  // column is enough to leave the cell empty.
  const struct {
    int row, col;
    bool placed;
  } cases[] = {{2, 2, true}, {3, 2, false}, {2, 3, false}, {3, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    GamePool::DespawnAll();
    ASSERT_TRUE(Build({{"Terrain", Grid().Put(c.row, c.col, 41)}}));
    EXPECT_EQ(ActiveBlocks().size(), c.placed ? 1u : 0u);
  }
}

TEST_F(MapBuild, OtherLayersAndUnlistedCodesPlaceNothing) {
  Grid bricks;
  bricks.Picture(10, 10, 9);
  Grid other;
  other.Picture(20, 20, 9);
  Grid unlisted;
  // Both codes stand on even cells, so the position is not what rules them out. 37 makes a tree in
  // the "Tree" layer but places nothing in "Terrain".
  unlisted.Put(30, 30, 5).Put(30, 32, 37);
  // Layer names are matched with their case, so "terrain" is passed over just like "Decor" and
  // only the four bricks at (10,10) appear.
  ASSERT_TRUE(Build({{"Decor", other}, {"Terrain", bricks}, {"terrain", other}}));
  EXPECT_EQ(ActiveBlocks().size(), 4u);
  GamePool::DespawnAll();
  ASSERT_TRUE(Build({{"Terrain", unlisted}}));
  EXPECT_TRUE(ActiveBlocks().empty());
}

// The top four bits of a 32-bit code are flags and do not belong to the tile number. Each is tried
// on one brick piece. At (4,4) all four stand over a code of 0, which has to count as an empty
// cell, so the total stays at four.
TEST_F(MapBuild, FlipBitsAreMaskedOff) {
  Grid g;
  g.Put(0, 0, 0x80000000ull | 9)
      .Put(0, 1, 0x40000000ull | 10)
      .Put(1, 0, 0x20000000ull | 23)
      .Put(1, 1, 0x10000000ull | 24)
      .Put(4, 4, 0xF0000000ull);
  ASSERT_TRUE(Build({{"Terrain", g}}));
  const auto blocks = ActiveBlocks();
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0]->Id, 9);
  EXPECT_EQ(blocks[3]->Id, 24);
}

// Margin is half the distance between the centres of the first and last cells: 55 * 0.12 / 2 =
// 3.3. Rows run downwards, so row 55 lies at y = -3.3. The player starts midway between columns 21
// and 22: 21.5 * 0.12 - 3.3 = -0.72.
TEST_F(MapBuild, FullMapIsCentredOnTheOrigin) {
  ASSERT_TRUE(Build({{"Terrain", Grid()}}));
  controller->SetPlayerPos();
  EXPECT_NEAR(controller->Margin.x, 3.3f, kEps);
  EXPECT_NEAR(controller->Margin.y, -3.3f, kEps);
  EXPECT_NEAR(controller->PlayerPos.x, -0.72f, kEps);
  EXPECT_NEAR(controller->PlayerPos.y, -2.88f, kEps);
  EXPECT_NEAR(CellPos(0, 0).x, -3.3f, kEps);
  EXPECT_NEAR(CellPos(55, 55).y, -3.3f, kEps);
}

TEST_F(MapBuild, SmallerMapTakesItsSizeAndCentres) {
  // Rows come first, then columns. The margins follow the map's own size: 0.12 * 19 / 2 = 1.14
  // across and 0.12 * 9 / 2 = 0.54 down.
  Grid g(10, 20);
  g.Picture(0, 0, 9);
  ASSERT_TRUE(Build({{"Terrain", g}}));
  EXPECT_EQ(GameController::NumRow, 10);
  EXPECT_EQ(GameController::NumCol, 20);
  EXPECT_NEAR(controller->Margin.x, 0.12f * 19 / 2, kEps);
  EXPECT_NEAR(controller->Margin.y, -0.12f * 9 / 2, kEps);
  EXPECT_EQ(ActiveBlocks().size(), 4u);
}

// Three layers share one square. The tree takes over the grid entry at (10,10), while the other
// three cells still lead to their bricks. The castle stone is kept in RocksProtect and starts
// inactive.
TEST_F(MapBuild, TreeReplacesTheGridEntryAndResetWakesTheTree) {
  Grid terrain;
  terrain.Picture(10, 10, 9);
  Grid tree;
  tree.Picture(10, 10, 37);
  Grid rock;
  rock.Picture(10, 10, 11);
  ASSERT_TRUE(Build({{"Terrain", terrain}, {"Tree", tree}, {"RockProtect", rock}}));
  Block* treeBlock = controller->BlockAt(10, 10);
  ASSERT_NE(treeBlock, nullptr);
  EXPECT_EQ(treeBlock->GetObject().Tag(), "Tree");
  EXPECT_EQ(treeBlock->GetObject().Name(), "Tree[10,10]");
  EXPECT_FALSE(treeBlock->GetObject().Get<BoxShape>()->Enabled());
  EXPECT_EQ(treeBlock->GetObject().Get<SpriteView>()->layer, 2);
  EXPECT_EQ(ActiveBlocks().size(), 5u);  // the brick under the tree stays on the field

  ASSERT_EQ(controller->RocksProtect.size(), 1u);
  Block* stone = controller->RocksProtect[0].Get();
  EXPECT_FALSE(stone->GetObject().IsActive());
  // BlockAt(10, 10) now returns the tree, so the brick below it can only be found by searching the
  // active blocks for its position and tag.
  Block* brickUnderTree = nullptr;
  for (Block* b : ActiveBlocks()) {
    if (b->Row == 10 && b->Coll == 10 && b->GetObject().Tag() == "Brick") brickUnderTree = b;
  }
  ASSERT_NE(brickUnderTree, nullptr);
  treeBlock->GetObject().Deactivate();
  brickUnderTree->GetObject().Deactivate();
  controller->BlockAt(10, 11)->GetObject().Deactivate();
  // Reset goes through the grid entries of the stone's square. The tree and the brick at (10,11)
  // wake up, but the brick under the tree has no entry any more and stays off.
  stone->Reset();
  EXPECT_TRUE(treeBlock->GetObject().IsActive());
  EXPECT_FALSE(brickUnderTree->GetObject().IsActive());
  EXPECT_TRUE(controller->BlockAt(10, 11)->GetObject().IsActive());
  controller->RepairStone();
  EXPECT_TRUE(stone->GetObject().IsActive());
}

TEST_F(MapBuild, NextBattleReusesTheMapCellsOfTheLast) {
  Grid big;
  for (int c = 0; c < 56; c += 2) big.Picture(20, c, 9);
  ASSERT_TRUE(Build({{"Terrain", big}}));
  const int copies = GamePool::Item->CopyCount();
  // 28 pictures fill the 56 columns, and each makes four brick pieces: 112 pooled copies.
  EXPECT_EQ(copies, 4 * 28);
  GamePool::DespawnAll();
  Grid small;
  small.Picture(40, 8, 11).Picture(40, 10, 9);
  ASSERT_TRUE(Build({{"Terrain", small}}));
  // One stone and four brick pieces are needed now. They come out of the 112 existing copies, so
  // the pool must not grow.
  EXPECT_EQ(GamePool::Item->CopyCount(), copies);
  EXPECT_EQ(GamePool::Item->SpawnedCount(), 5);
}

// A cell the new map leaves empty must not point at an object of the old map.
TEST_F(MapBuild, EveryBuildClearsTheGrid) {
  Grid first;
  first.Picture(50, 24, 9);
  ASSERT_TRUE(Build({{"Terrain", first}}));
  ASSERT_NE(controller->BlockAt(50, 24), nullptr);
  GamePool::DespawnAll();
  Grid rock;
  rock.Picture(50, 24, 11);
  Grid elsewhere;
  elsewhere.Picture(10, 10, 9);
  ASSERT_TRUE(Build({{"Terrain", elsewhere}, {"RockProtect", rock}}));
  // The castle stone lies on this square but is not entered in the grid, so all four cells must
  // read as empty.
  for (int r = 50; r <= 51; ++r) {
    for (int c = 24; c <= 25; ++c) EXPECT_EQ(controller->BlockAt(r, c), nullptr);
  }
  const auto before = ActiveBlocks();
  // With no entries under the stone, Reset has to cope with empty cells and must wake nothing.
  controller->RocksProtect[0]->Reset();
  EXPECT_EQ(ActiveBlocks(), before);
  // Four bricks and one stone. The stone counts as spawned although it is inactive.
  EXPECT_EQ(GamePool::Item->SpawnedCount(), 5);
}

// A stone reusing a brick's pooled object (a one-cell shape) must guard its whole square.
TEST_F(MapBuild, CastleStonesGetTheSquareShapeWhateverObjectTheyReuse) {
  Grid bricks;
  bricks.Picture(0, 0, 9);
  Grid tree;
  tree.Picture(20, 20, 37);
  // Leaves five objects for reuse: four with a shape of one cell and a tree with its shape
  // switched off. The five stones below need five objects, so both the size and the enabled state
  // have to be set anew.
  ASSERT_TRUE(Build({{"Terrain", bricks}, {"Tree", tree}}));
  GamePool::DespawnAll();
  Grid rock;
  for (int c = 0; c < 10; c += 2) rock.Picture(48, c, 11);
  ASSERT_TRUE(Build({{"RockProtect", rock}}));
  ASSERT_EQ(controller->RocksProtect.size(), 5u);
  for (const auto& stone : controller->RocksProtect) {
    Block* b = stone.Get();
    EXPECT_EQ(b->GetObject().Tag(), "Stone");
    EXPECT_EQ(b->GetObject().Get<SpriteView>()->layer, 2);
    EXPECT_TRUE(ShapeOf(b)->Enabled());
    ExpectBox(b, {0.24f, 0.24f}, {0.05999999f, -0.05999999f});
  }
}

TEST_F(MapBuild, GetBlockPlacesARandomBrickPieceOnTheGrid) {
  ASSERT_TRUE(Build({{"Terrain", Grid()}}));
  // The piece is picked at random, so the test asks only whether its code is a brick code and does
  // not expect a certain one.
  controller->GetBlock(7, 9);
  Block* b = controller->BlockAt(7, 9);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetObject().Name(), "Brick[7,9]");
  EXPECT_TRUE(TileCodes::IsBrick(static_cast<std::uint32_t>(b->Id))) << b->Id;
  ExpectBox(b, {0.12f, 0.12f}, {0, 0});
}

TEST_F(MapBuild, InitTakesTheSpriteOfItsCode) {
  ASSERT_TRUE(Build({{"Terrain", Grid().Picture(0, 0, 9)}}));
  Block* b = controller->BlockAt(0, 0);
  // Name and tag follow the arguments, although the block was built as a brick at (0,0). Code 5
  // uses sprite entry 4.
  b->Init(5, 3, 4, "Stone");
  EXPECT_EQ(b->GetObject().Get<SpriteView>()->sprite, controller->ImgsBlock[4]);
  EXPECT_EQ(b->GetObject().Name(), "Stone[3,4]");
  EXPECT_EQ(b->GetObject().Tag(), "Stone");
}

TEST_F(MapBuild, StageOneFromTheGameAssets) {
  // Must come before CreateMap, which would otherwise read from the folder the fixture set up for
  // the tests.
  SetAssetsDir(originalAssets);
  ASSERT_TRUE(controller->CreateMap(1));
  EXPECT_EQ(GameController::NumRow, 56);
  EXPECT_GT(ActiveBlocks().size(), 100u);
  EXPECT_FALSE(controller->RocksProtect.empty());
  // The outer ring of two cells is the border's.
  for (int i = 0; i < 56; ++i) {
    // The map is 56 by 56, so one index serves as the column along the top row and as the row down
    // the right side.
    EXPECT_EQ(controller->BlockAt(0, i), nullptr);
    EXPECT_EQ(controller->BlockAt(i, 55), nullptr);
  }
}

}  // namespace
}  // namespace bf::test
