// Bad map files: one log line naming the file and the fault, and nothing built.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "battle/map_file.h"
#include "battle_fixture.h"
#include "support/log_capture.h"

namespace bf::test {
namespace {

// Data of n empty cells, for cases where only the number of codes matters.
std::string Zeros(std::size_t n) {
  return DataText(std::vector<std::uint64_t>(n, 0));
}

// The arguments are pasted in as raw JSON, so a case can pass a value of the wrong type, such as
// "5.5" or a quoted 56.
std::string Map(const std::string& height, const std::string& width, const std::string& layers) {
  return "{\"height\":" + height + ",\"width\":" + width + ",\"layers\":" + layers + "}";
}

std::string Layer(const std::string& name, const std::string& data) {
  return "{\"name\":\"" + name + "\",\"data\":" + data + "}";
}

// Balanced brackets: a depth of 2 gives "[[]]".
std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

class BadMap : public BattleFixture {};

// The real first stage with one layer's opacity out of the double range.
std::string RealMapWithHugeOpacity() {
  std::ifstream in(std::string(BRICKFIRE_SOURCE_DIR) + "/assets/Maps/Map1.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 11 is the length of the text being replaced. 1e400 is valid JSON, but the largest double is
  // about 1.8e308. If the text isn't found, the stage stays intact and the case that uses it fails
  // because the battle starts.
  const std::size_t at = text.find("\"opacity\":1");
  if (at != std::string::npos) text.replace(at, 11, "\"opacity\":1e400");
  return text;
}

// Each row is written as a stage of its own and started. The log must then hold exactly one line
// with the map, the fault and the outcome, and the field must be as empty as before.
TEST_F(BadMap, EveryFaultIsOneLineAndNoBattle) {
  const std::string goodTerrain = Layer("Terrain", DataText(Grid().Picture(10, 10, 9).codes));
  const std::string full = Zeros(56 * 56);
  // Some numbers are picked to catch a wrong order of checks. 4294967305 is 2^32 + 9, so cutting
  // it to 32 bits would turn it into the valid code 9. 2147483705 is the top flag bit plus 57, so
  // the sprite check has to come after masking. Codes run row by row: the third of a 2 x 2 layer
  // is row 1, column 0. In "deep nesting" the brackets stand where a key belongs, yet the depth is
  // the fault to report.
  const struct {
    const char* what;
    std::string text;  // empty: no file at all
    const char* fault;
  } cases[] = {
      {"missing file", "", "no such map"},
      {"broken JSON", "{\"height\":56,", "broken JSON"},
      {"not an object", "[1,2]", "not an object"},
      {"number below the double range", "-1e999", "unreadable JSON"},
      {"opacity above the double range", RealMapWithHugeOpacity(), "unreadable JSON"},
      {"no height", "{\"width\":56,\"layers\":[]}", "no \"height\""},
      {"no width", "{\"height\":56,\"layers\":[]}", "no \"width\""},
      {"no layers", "{\"height\":56,\"width\":56}", "no \"layers\""},
      {"height 0", Map("0", "56", "[]"), "\"height\" is 0, less than 1 row"},
      {"height 57", Map("57", "56", "[]"), "\"height\" is 57, more than 56 rows"},
      {"width 80", Map("56", "80", "[]"), "\"width\" is 80, more than 56 columns"},
      {"width -3", Map("56", "-3", "[]"), "\"width\" is -3, less than 1 column"},
      {"height as text", Map("\"56\"", "56", "[]"), "\"height\" is not a whole number"},
      {"height fraction", Map("5.5", "56", "[]"), "\"height\" is not a whole number"},
      {"layers not array", Map("56", "56", "{}"), "\"layers\" is not an array"},
      {"layer not object", Map("56", "56", "[3]"), "layer 1 is not an object"},
      {"layer without name", Map("56", "56", "[{\"data\":[]}]"), "layer 1 has no \"name\""},
      {"layer without data", Map("56", "56", "[{\"name\":\"Tree\"}]"),
       "layer \"Tree\" has no \"data\""},
      {"data not array", Map("56", "56", "[" + Layer("Terrain", "\"0,0\"") + "]"),
       "\"data\" is not an array"},
      {"data too short", Map("56", "56", "[" + Layer("Terrain", Zeros(56 * 56 - 1)) + "]"),
       "\"data\" has 3135 codes, 56 x 56 needs 3136"},
      {"data too long", Map("2", "2", "[" + Layer("Tree", Zeros(5)) + "]"),
       "\"data\" has 5 codes, 2 x 2 needs 4"},
      {"code as text", Map("1", "2", "[" + Layer("Terrain", "[0,\"9\"]") + "]"),
       "the code at row 0, column 1 is not a whole number"},
      {"negative code", Map("1", "2", "[" + Layer("Terrain", "[0,-9]") + "]"),
       "the code at row 0, column 1 is negative"},
      {"code above 32 bits", Map("1", "1", "[" + Layer("Terrain", "[4294967305]") + "]"),
       "does not fit in 32 bits"},
      {"terrain code without sprite", Map("2", "2", "[" + Layer("Terrain", "[0,0,57,0]") + "]"),
       "layer \"Terrain\": code 57 at row 1, column 0 has no sprite (codes 1 to 56)"},
      {"tree code without sprite", Map("2", "2", "[" + Layer("Tree", "[99,0,0,0]") + "]"),
       "code 99 at row 0, column 0 has no sprite"},
      {"flipped code without sprite",
       Map("1", "1", "[" + Layer("RockProtect", "[2147483705]") + "]"), "code 57"},
      // A good layer before a bad one must not leave a half-built field.
      {"good terrain then bad tree",
       Map("56", "56", "[" + goodTerrain + "," + Layer("Tree", Zeros(3)) + "]"),
       "layer \"Tree\": \"data\" has 3 codes"},
      {"deep nesting", Map("56", "56", "[" + Layer("Terrain", full) + "]," + Nested(5000)),
       "nests deeper than 16"},
      {"too large", Map("56", "56", "[]") + std::string(MapFile::kMaxBytes, ' '),
       "larger than 1048576 bytes"},
  };
  int stage = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++stage;
    // The first case writes nothing, so stage 1 really has no file.
    if (!c.text.empty()) WriteMap(stage, c.text);
    GameData::SetState(stage);
    LogCapture log;
    EXPECT_FALSE(controller->StartGame(true));
    // Has to stop the test on a mismatch, because the next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0];
    EXPECT_NE(line.find("map: Maps/Map" + std::to_string(stage) + ": "), std::string::npos) << line;
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    EXPECT_NE(line.find("; no battle on this map"), std::string::npos) << line;
    EXPECT_EQ(GamePool::Item->SpawnedCount(), 0);
    // The size of a refused map must not be taken over, even where the file gives a valid one such
    // as 2 x 2.
    EXPECT_EQ(GameController::NumRow, 56);
    EXPECT_EQ(controller->GameState, -10);
    EXPECT_FALSE(controller->IngameObjects->IsActive() && gameMap->ChildCount() > 0);
  }
}

// Opening a FIFO for reading normally blocks until a writer appears. The file type therefore has
// to be checked without such an open, or this test would hang.
TEST_F(BadMap, AFifoIsRefusedNotWaitedOn) {
  const std::string fifo = (assets / "Maps" / "Map1.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  GameData::SetState(1);
  LogCapture log;
  EXPECT_FALSE(controller->StartGame(true));
  EXPECT_TRUE(log.Contains("Maps/Map1: not a regular file; no battle on this map"))
      << (log.Lines().empty() ? "" : log.Lines()[0]);
}

TEST_F(BadMap, AFailedReadKeepsTheMapOfTheLastBattle) {
  WriteMap(1, MapText({{"Terrain", Grid().Picture(4, 4, 9)}}));
  ASSERT_TRUE(controller->CreateMap(1));
  LogCapture log;
  // No file was written for stage 2. The read fails before the grid is cleared, so the four bricks
  // of stage 1 remain.
  EXPECT_FALSE(controller->CreateMap(2));
  EXPECT_EQ(ActiveBlocks().size(), 4u);
  EXPECT_NE(controller->BlockAt(4, 4), nullptr);
}

// Layers keep the order of the file, here "Tree" before "Terrain". The "Objects" layer has no
// "data", which would be a fault in a known layer but is ignored here. 3221225481 is 0xC0000000 +
// 9, so the flag bits are already gone from the parsed data.
TEST(MapFileParse, KeepsKnownLayersInOrderAndSkipsOthers) {
  const std::string text =
      Map("1", "2",
          "[" + Layer("Tree", "[37,0]") + ",{\"name\":\"Objects\",\"type\":\"objectgroup\"}," +
              Layer("Terrain", "[3221225481,0]") + "]");
  MapFile map;
  std::string fault;
  ASSERT_TRUE(MapFile::Parse(text, 56, map, fault)) << fault;
  EXPECT_EQ(map.height, 1);
  EXPECT_EQ(map.width, 2);
  ASSERT_EQ(map.layers.size(), 2u);
  EXPECT_EQ(map.layers[0].name, "Tree");
  EXPECT_EQ(map.layers[1].name, "Terrain");
  EXPECT_EQ(map.layers[1].data[0], 9u);
}

}  // namespace
}  // namespace bf::test
