/*
 * Runs the map checker over the committed stage maps and over copies broken on purpose, and
 * expects a fault that names what was broken. A broken copy starts as the parsed JSON of Map1, is
 * edited in place, and goes back to text, so it takes the same path as a map file: CheckText fills
 * a StageMap, and CheckLayout judges it if the text had no fault. The remaining tests send a map
 * through the writer and back through both readers, check a whole folder for duplicate and absent
 * maps, and check that difficulty rises over the stages.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/map_file.h"
#include "maps/map_checker.h"
#include "maps/map_writer.h"

namespace bf::maps {
namespace {

using nlohmann::json;

const std::filesystem::path kMaps = std::filesystem::path(BRICKFIRE_SOURCE_DIR) / "assets/Maps";

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// Text faults first; the layout is only checked on a map whose text reads cleanly, as the
// folder check does.
std::vector<std::string> Faults(const std::string& text) {
  // CheckText fills this map as it reads. After a text fault its cells can't be relied on, so
  // CheckLayout would report faults that merely follow from the first.
  StageMap map;
  std::vector<std::string> faults = MapChecker::CheckText(text, map);
  return faults.empty() ? MapChecker::CheckLayout(map) : faults;
}

// Writes the raw code with no check, so a test can place wrong ones. A layer's data is one flat
// array, row after row: row 10, column 10 is at 10 + 10 * 56 = 570.
void SetCode(json& doc, Layer layer, int row, int col, uint32_t code) {
  doc["layers"][static_cast<int>(layer)]["data"][col + row * kMapSize] = code;
}

// Whole pictures of `kind` over the cells top..bottom x left..right (even-aligned).
void SetPictures(json& doc, Layer layer, int top, int left, int bottom, int right, TileKind kind) {
  // A tile's code depends on the parity of its row and column, so the range must start on even and
  // end on odd numbers; otherwise pictures are cut and raise a fault of their own. TileKind::Empty
  // clears the range.
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) SetCode(doc, layer, r, c, TileCodes::Code(kind, r, c));
}

TEST(CheckMaps, CommittedMapsPass) {
  const std::vector<std::string> faults = MapChecker::CheckFolder(kMaps);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(CheckMaps, BrokenMapsFailWithTheirFault) {
  std::string text;
  ASSERT_TRUE(MapChecker::ReadFile(kMaps / "Map1.json", text));
  const json good = json::parse(text);
  // The starting map must have no faults, or a fault found below might not come from the edit
  // under test.
  ASSERT_TRUE(Faults(text).empty()) << Joined(Faults(text));

  struct Case {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* fault;
  };
  // Each case holds an edit and a piece of the fault text it must cause. The piece includes the
  // row and column where the checker gives them, so a right message at a wrong place fails too.
  const std::vector<Case> cases = {
      {"tileset gone", [](json& d) { d.erase("tilesets"); }, "missing key \"tilesets\""},
      {"no tile width", [](json& d) { d.erase("tilewidth"); }, "missing key \"tilewidth\""},
      {"version as a number", [](json& d) { d["version"] = 1.8; },
       "\"version\" is 1.8, expected \"1.8\""},
      {"hidden layer", [](json& d) { d["layers"][1]["visible"] = false; },
       "layer 2 (Tree): \"visible\" is false, expected true"},
      {"layers swapped", [](json& d) { std::swap(d["layers"][0]["name"], d["layers"][1]["name"]); },
       "layer 1 (Terrain): \"name\" is \"Tree\""},
      {"two layers", [](json& d) { d["layers"].erase(2); }, "has 2 layers, expected 3"},
      {"short data", [](json& d) { d["layers"][0]["data"].erase(0); },
       "layer 1 (Terrain): \"data\" has 3135 codes, 56 x 56 needs 3136"},
      {"code as text", [](json& d) { d["layers"][0]["data"][5] = "9"; },
       "the code at row 0, column 5 is not a whole number"},
      {"flipped code", [](json& d) { SetCode(d, Layer::Terrain, 10, 10, 0x80000009u); },
       "flipped tile 2147483657 at row 10, column 10"},
      {"brick on the border", [](json& d) { SetCode(d, Layer::Terrain, 0, 0, 9); },
       "Terrain: tile on the border ring at row 0, column 0"},
      {"brick code off its place", [](json& d) { SetCode(d, Layer::Terrain, 10, 10, 10); },
       "Terrain: brick code out of its place in the 2 x 2 picture (the code must match the "
       "cell's row and column parity) at row 10, column 10"},
      {"steel picture missing a quarter",
       [](json& d) {
         // Clearing one quarter of a whole picture leaves three steel cells at fault: the first is
         // named, the others are the "2 more cells".
         SetPictures(d, Layer::Terrain, 10, 10, 11, 11, TileKind::Steel);
         SetCode(d, Layer::Terrain, 11, 11, 0);
       },
       "Terrain: steel picture not whole (all four codes needed) at row 10, column 10 (and 2 "
       "more cells)"},
      {"tree code in the terrain", [](json& d) { SetCode(d, Layer::Terrain, 10, 10, 37); },
       "Terrain: code 37 does not belong in this layer at row 10, column 10"},
      {"brick in the tree layer", [](json& d) { SetCode(d, Layer::Tree, 10, 10, 9); },
       "Tree: code 9 does not belong in this layer at row 10, column 10"},
      {"tree over brick",
       [](json& d) { SetPictures(d, Layer::Tree, 48, 30, 49, 31, TileKind::Tree); },
       "Tree: tree over brick (trees stand on open ground) at row 48, column 30"},
      {"brick on a spawn point", [](json& d) { SetCode(d, Layer::Terrain, 3, 51, 24); },
       "Terrain: tile on enemy spawn point 3 (kept free) at row 3, column 51"},
      {"tree on the player's start",
       [](json& d) { SetPictures(d, Layer::Tree, 52, 22, 53, 23, TileKind::Tree); },
       "Tree: tile on the player's start (kept free) at row 52, column 22"},
      {"brick on the castle", [](json& d) { SetCode(d, Layer::Terrain, 50, 26, 9); },
       "Terrain: tile on the castle (kept free) at row 50, column 26"},
      {"hole in the ring", [](json& d) { SetCode(d, Layer::Terrain, 49, 31, 0); },
       "Terrain: castle ring cell without brick at row 49, column 31"},
      {"ring steel missing",
       [](json& d) { SetPictures(d, Layer::RockProtect, 52, 24, 53, 25, TileKind::Empty); },
       "RockProtect: castle ring cell without steel at row 52, column 24 (and 3 more cells)"},
      {"steel off the ring",
       [](json& d) { SetPictures(d, Layer::RockProtect, 10, 10, 11, 11, TileKind::Steel); },
       "RockProtect: steel off the castle ring at row 10, column 10 (and 3 more cells)"},
      {"spawn point boxed in by steel",
       [](json& d) {
         // Steel below and to the right of the spawn area, rows and columns 2 to 5; the border
         // ring closes the other two sides.
         SetPictures(d, Layer::Terrain, 6, 2, 7, 7, TileKind::Steel);
         SetPictures(d, Layer::Terrain, 2, 6, 5, 7, TileKind::Steel);
       },
       "enemy spawn point 1 cannot reach the castle moving as tanks do (two cells a step, "
       "breaking bricks) at row 2, column 2"},
      {"spawn point's only way one cell off the tanks' steps",
       [](json& d) {
         // Steel from column 6 on, but for a gap at rows 3-6: a tank from row 2 steps to rows
         // 2-5 and 4-7, never 3-6.
         SetPictures(d, Layer::Terrain, 2, 6, 11, 7, TileKind::Steel);
         // This steel stops the tank below row 7, so its top row can only be 2 or 4. The gap is
         // four cells high, as high as a tank, yet rows 2-5 hit the steel at row 2 and rows 4-7
         // the steel at row 7.
         SetPictures(d, Layer::Terrain, 8, 2, 9, 5, TileKind::Steel);
         for (int r = 3; r <= 6; ++r) {
           SetCode(d, Layer::Terrain, r, 6, 0);
           SetCode(d, Layer::Terrain, r, 7, 0);
         }
       },
       "enemy spawn point 1 cannot reach the player's start moving as tanks do at row 2, "
       "column 2"},
      {"a walled-off room",
       [](json& d) {
         // Four walls, three of steel and one of water, round a room of 6 x 6 cells at rows and
         // columns 12 to 17. The room is emptied last, so its first cell is the one named.
         SetPictures(d, Layer::Terrain, 10, 10, 11, 19, TileKind::Steel);
         SetPictures(d, Layer::Terrain, 18, 10, 19, 19, TileKind::Water);
         SetPictures(d, Layer::Terrain, 12, 10, 17, 11, TileKind::Steel);
         SetPictures(d, Layer::Terrain, 12, 18, 17, 19, TileKind::Steel);
         SetPictures(d, Layer::Terrain, 12, 12, 17, 17, TileKind::Empty);
         SetPictures(d, Layer::Tree, 12, 12, 17, 17, TileKind::Empty);
       },
       "a region walled off by steel and water: no tank gets in or out at row 12, column 12"},
      {"open right flank",
       [](json& d) {
         // Trees are planted where the cover was, and the flank must still count as open, since
         // trees are not cover.
         SetPictures(d, Layer::Terrain, 50, 32, 53, 53, TileKind::Empty);
         SetPictures(d, Layer::Tree, 50, 32, 53, 53, TileKind::Tree);
       },
       "the castle's right flank is open to the wall: no brick, steel or water in its rows out "
       "from the ring at row 51, column 32"},
      {"player's start boxed in by water",
       [](json& d) {
         // Water above and to the left of the start meets the castle ring, which begins at column
         // 24 on its other side.
         SetPictures(d, Layer::Terrain, 46, 16, 47, 25, TileKind::Water);
         SetPictures(d, Layer::Terrain, 48, 16, 53, 17, TileKind::Water);
       },
       "the player's start is walled in: it cannot reach enemy spawn point 1"},
  };
  for (const Case& c : cases) {
    // Every case edits its own copy, so faults don't add up from one case to the next. One edit
    // may cause several faults, so the expected text may be in any of them.
    json broken = good;
    c.breakIt(broken);
    const std::vector<std::string> faults = Faults(broken.dump());
    bool found = false;
    for (const std::string& fault : faults)
      found = found || fault.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": expected \"" << c.fault << "\" among:\n" << Joined(faults);
  }
  EXPECT_EQ(Faults("[1,2]"), std::vector<std::string>{"the JSON is not an object"});
}

// The writer's text is what the game and the checker read, cell for cell.
TEST(CheckMaps, WrittenMapsReadBackTheSame) {
  std::string text;
  ASSERT_TRUE(MapChecker::ReadFile(kMaps / "Map1.json", text));
  StageMap map;
  ASSERT_TRUE(MapChecker::CheckText(text, map).empty());
  const std::string written = MapWriter::MapJson(map);
  StageMap again;
  EXPECT_TRUE(MapChecker::CheckText(written, again).empty());
  EXPECT_EQ(again, map);
  // MapFile is the game's own reader, apart from the checker's. Comparing its layers by name and
  // data also catches layers written in the wrong order.
  MapFile game;
  std::string fault;
  ASSERT_TRUE(MapFile::Parse(written, kMapSize, game, fault)) << fault;
  ASSERT_EQ(game.layers.size(), 3u);
  for (int l = 0; l < 3; ++l) {
    EXPECT_EQ(game.layers[l].name, kLayerNames[l]);
    EXPECT_EQ(game.layers[l].data, map.layers[l]) << kLayerNames[l];
  }
  EXPECT_TRUE(MapChecker::CheckTileset(MapWriter::TilesetJson()).empty());
}

TEST(CheckMaps, FolderFaultsNameTheirFiles) {
  // The process id keeps test runs at the same time out of each other's folder. A leftover folder
  // is removed first, because copy fails on files that already exist.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("check_maps_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::copy(kMaps, dir);
  // Map2 becomes an exact copy of Map1, hence "0 cells differ" below; without overwrite_existing
  // the copy would fail on the Map2 already there.
  std::filesystem::copy_file(dir / "Map1.json", dir / "Map2.json",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(dir / "Map50.json");
  const std::string faults = Joined(MapChecker::CheckFolder(dir));
  std::filesystem::remove_all(dir);
  EXPECT_NE(faults.find("Map2.json: too like Map1.json (0 cells differ"), std::string::npos)
      << faults;
  EXPECT_NE(faults.find("Map50.json: missing, unreadable or over 1 MiB"), std::string::npos)
      << faults;
}

TEST(CheckMaps, DifficultyMustRise) {
  std::vector<double> falling(kStageCount);
  // Falls from 1.00 to 0.01 in steps of 0.01. The first twenty average 1 - 9.5 / 100 = 0.905, the
  // last twenty 1 - 89.5 / 100 = 0.105; reversed, the same values rise and pass.
  for (int i = 0; i < kStageCount; ++i) falling[i] = 1.0 - i / 100.0;
  std::vector<double> rising(falling.rbegin(), falling.rend());
  EXPECT_TRUE(MapChecker::CheckTrend(rising).empty());
  EXPECT_EQ(MapChecker::CheckTrend(falling),
            std::vector<std::string>{
                "difficulty does not rise: the first 20 stages average 0.905, the last 20 0.105"});
}

}  // namespace
}  // namespace bf::maps
