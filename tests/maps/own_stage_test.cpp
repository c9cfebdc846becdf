/*
 * Tests the two ways a player's own stage is stored: as a map file with extra properties, and as a
 * short text code that fits in a link. For both, a stage is written, read into a fresh OwnStage
 * and compared cell for cell, and then damaged input must be refused with a reason that names the
 * damage. Reading a code also applies the stage rules, so a stage meant to come back must obey
 * them. Most stages here start from OwnStage::Blank() or a committed map and are painted with Put.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "maps/map_checker.h"
#include "maps/map_json.h"
#include "maps/map_writer.h"
#include "maps/own_stage.h"
#include "maps/stage_code.h"

namespace bf::maps {
namespace {

namespace fs = std::filesystem;

const fs::path kMaps = fs::path(BRICKFIRE_SOURCE_DIR) / "assets/Maps";

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failure the
// map is still returned, and the calling test goes on with it.
StageMap BuiltIn(int stage) {
  std::string text;
  StageMap map;
  EXPECT_TRUE(MapChecker::ReadFile(kMaps / ("Map" + std::to_string(stage) + ".json"), text));
  EXPECT_TRUE(MapChecker::CheckText(text, map).empty());
  return map;
}

// Writes to one layer and leaves the other alone. A tree put over brick therefore leaves the brick
// below it, so the caller must clear the terrain cell first.
void Put(OwnStage& stage, int row, int col, TileKind kind) {
  const Layer layer = kind == TileKind::Tree ? Layer::Tree : Layer::Terrain;
  stage.map.At(layer, row, col) = TileCodes::Code(kind, row, col);
}

// Steel all round spawn point 1 (rows and columns 2..5): its tanks never leave.
OwnStage SpawnShut() {
  OwnStage stage = OwnStage::Blank();
  stage.name = "SHUT";
  // Two bars, two cells thick, meet in the corner at rows and columns 6 to 7; the border ring
  // closes the other sides. Encode accepts this stage, Decode refuses it.
  for (int i = 2; i <= 7; ++i) {
    Put(stage, 6, i, TileKind::Steel);
    Put(stage, 7, i, TileKind::Steel);
    Put(stage, i, 6, TileKind::Steel);
    Put(stage, i, 7, TileKind::Steel);
  }
  return stage;
}

TEST(OwnStageFile, WritesAndReadsBackCellsAndProperties) {
  OwnStage stage = OwnStage::Blank();
  stage.map = BuiltIn(12);
  stage.name = "Fort #2!";
  stage.roster = 37;
  stage.date = "2026-12-25 06:00";
  OwnStage back;
  std::string fault;
  ASSERT_TRUE(OwnStage::Read(stage.Write(), back, fault)) << fault;
  EXPECT_EQ(back.map, stage.map);
  EXPECT_EQ(back.name, stage.name);
  EXPECT_EQ(back.roster, 37);
  EXPECT_EQ(back.date, stage.date);
  EXPECT_EQ(back.ContentHash(), stage.ContentHash());
  back.roster = 38;
  EXPECT_NE(back.ContentHash(), stage.ContentHash()) << "the roster decides the battle too";
}

// Tiled 1.8.2 re-saved a stage of ours: keys sorted, blanks in the data, properties kept.
TEST(OwnStageFile, ReadsWhatTiledSaves) {
  std::string text;
  ASSERT_TRUE(MapChecker::ReadFile(
      fs::path(BRICKFIRE_SOURCE_DIR) / "tests/maps/data/saved_by_tiled.json", text));
  OwnStage stage;
  std::string fault;
  ASSERT_TRUE(OwnStage::Read(text, stage, fault)) << fault;
  EXPECT_EQ(stage.name, "TEST FORT");
  EXPECT_EQ(stage.roster, 7);
  OwnStage expected;  // saved before new stages came with flank cover
  // Starts from an empty OwnStage, since Blank() would add the flank brick that the saved file
  // lacks.
  OwnStage::RestoreFixed(expected.map);
  for (int c = 10; c < 20; ++c) Put(expected, 20, c, TileKind::Brick);
  EXPECT_EQ(stage.map, expected.map);
}

TEST(OwnStageFile, RefusesFilesWithTheirFault) {
  const std::string good = OwnStage::Blank().Write();
  // Replaces the first match in a good file, so the rest stays valid. If the pattern is not found,
  // replace throws on npos, so a changed file format can't leave a case testing an undamaged file.
  auto swap = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* name;
    std::string text;
    const char* fault;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "broken JSON"},
      {"oversized", std::string(MapJson::kMaxBytes + 1, ' '), "larger than"},
      {"no name", swap(R"("name":"name")", R"("name":"label")"), "\"name\" is missing"},
      {"a name with a slash", swap(R"("value":"MY STAGE")", R"("value":"../etc")"), "\"name\""},
      {"roster 0", swap(R"("value":1})", R"("value":0})"), "\"roster\""},
      {"roster as text", swap(R"("value":1})", R"("value":"1"})"), "\"roster\""},
      {"not our layers", swap("\"Terrain\"", "\"Ground\""), "\"name\" is \"Ground\""},
  };
  for (const auto& c : cases) {
    OwnStage stage;
    std::string fault;
    EXPECT_FALSE(OwnStage::Read(c.text, stage, fault)) << c.name;
    EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
  }
}

TEST(StageCode, EveryBuiltInStageComesBackCellForCell) {
  std::size_t longest = 0;
  for (int n = 1; n <= kStageCount; ++n) {
    OwnStage stage;
    stage.map = BuiltIn(n);
    stage.name = "STAGE " + std::to_string(n);
    stage.roster = n;
    const std::string code = StageCode::Encode(stage);
    longest = std::max(longest, code.size());
    OwnStage back;
    std::string fault;
    ASSERT_TRUE(StageCode::Decode(code, back, fault)) << n << ": " << fault;
    EXPECT_EQ(back.map, stage.map) << n;
    EXPECT_EQ(back.name, stage.name);
    EXPECT_EQ(back.roster, n);
  }
  EXPECT_LT(longest, 1000u) << "a code must stay short enough to paste and to put in a link";
  EXPECT_LT(StageCode::Encode(OwnStage::Blank()).size(), 60u);
}

// The blank stage a code is read into has brick on the castle's flanks: trees painted there
// in its place must come back as trees alone, not trees over the old brick (which the rules
// refuse, so the stage could not be shared).
TEST(StageCode, TreesInPlaceOfTheFlankBrickComeBack) {
  OwnStage stage = OwnStage::Blank();
  stage.name = "GROVE";
  for (int r = MapChecker::kFlankTop; r <= MapChecker::kFlankBottom; ++r)
    for (int c : {MapChecker::kLeftFlankLast - 1, MapChecker::kLeftFlankLast,
                  MapChecker::kRightFlankFirst, MapChecker::kRightFlankFirst + 1}) {
      // The brick goes first: Put writes the tree to its own layer, and a tree over brick breaks
      // the rules.
      stage.map.At(Layer::Terrain, r, c) = 0;
      Put(stage, r, c, TileKind::Tree);
    }
  // The flanks' cover moves two cells further out, as the rules want some.
  for (int r = MapChecker::kFlankTop; r <= MapChecker::kFlankBottom; ++r)
    for (int c : {MapChecker::kLeftFlankLast - 3, MapChecker::kLeftFlankLast - 2,
                  MapChecker::kRightFlankFirst + 2, MapChecker::kRightFlankFirst + 3})
      Put(stage, r, c, TileKind::Brick);
  // Decode would refuse a stage that breaks a rule, so this is checked first. The message after <<
  // is evaluated only on failure, when front() has an element to return.
  ASSERT_TRUE(stage.Rules().empty()) << stage.Rules().front();
  OwnStage back;
  std::string fault;
  ASSERT_TRUE(StageCode::Decode(StageCode::Encode(stage), back, fault)) << fault;
  EXPECT_EQ(back.map, stage.map);
}

TEST(StageCode, FindsTheCodeInALinkOrPastedText) {
  const std::string code = StageCode::Encode(SpawnShut());
  EXPECT_EQ(StageCode::Extract(code), code);
  // Blanks and line breaks inside the code are dropped, as when a mail program wraps it.
  EXPECT_EQ(StageCode::Extract("  " + code.substr(0, 10) + "\n" + code.substr(10) + "\n"), code);
  EXPECT_EQ(StageCode::Extract("https://example.org/play/#stage=" + code), code);
  EXPECT_EQ(StageCode::Extract("look: http://127.0.0.1:8080/#stage=" + code + "&x=1"), code);
  EXPECT_EQ(StageCode::Extract("hello"), "");
}

TEST(StageCode, RefusesBadCodesWithTheirReason) {
  const std::string good = StageCode::Encode(OwnStage::Blank());
  // Picks a letter that surely differs from the one there, so the check sum can't match by luck.
  std::string mistyped = good;
  mistyped[10] = mistyped[10] == 'A' ? 'B' : 'A';
  // Hand-made payloads with a right check sum: form 1, roster, name, then cell runs.
  const std::vector<std::uint8_t> head = {1, 1, 1, 'X'};
  auto payload = [&head](std::vector<std::uint8_t> runs, std::uint8_t roster = 1) {
    std::vector<std::uint8_t> bytes = head;
    bytes[1] = roster;
    bytes.insert(bytes.end(), runs.begin(), runs.end());
    return StageCode::Pack(bytes);
  };
  // 2704 cells less 48 + 16 + 48 = 112 fixed ones leaves 2592, the number the runs must fill
  // exactly.
  const int cells = 52 * 52 - (6 * 8 + 16 + 3 * 16);  // the field less the fixed places
  // The top three bits of a run's first byte are the kind, and 31 in the low five marks a long
  // run. Then count - 32 follows in groups of seven bits, lowest first, with the high bit set
  // while more follow. For 2592 the rest is 2560 = 20 * 128, giving 0x1F, 0x80, 0x14. The count
  // must be at least 32, or the unsigned rest wraps round.
  auto emptyRuns = [](int count) {
    std::vector<std::uint8_t> runs = {0x1F};  // a long run of kind 0
    for (unsigned rest = static_cast<unsigned>(count - 32);; rest >>= 7) {
      runs.push_back(static_cast<std::uint8_t>((rest & 0x7F) | (rest > 0x7F ? 0x80 : 0)));
      if (rest <= 0x7F) break;
    }
    return runs;
  };
  // Leaves one cell for the byte 0xE0, a run of one with kind 7. The field is filled exactly, so
  // the unknown kind is the one thing wrong.
  std::vector<std::uint8_t> wrongTile = emptyRuns(cells - 1);
  wrongTile.push_back(7 << 5);
  std::string sound;
  // The control for the cases below: an empty field has no cover beside the castle, so it must get
  // past the byte checks and fail on a rule.
  EXPECT_FALSE(StageCode::Decode(payload(emptyRuns(cells)), *std::make_unique<OwnStage>(), sound));
  EXPECT_NE(sound.find("breaks a rule: the castle's left flank"), std::string::npos)
      << "the hand-made payload reads as far as the rules: " << sound;
  const struct {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"empty", "", "no stage code"},
      {"not a code", "hello there", "no stage code"},
      {"truncated", good.substr(0, good.size() - 3), "cut short"},
      {"mistyped", mistyped, "check sum"},
      {"a stray character", good + "*", "not one of ours"},
      {"oversized", good + std::string(StageCode::kMaxText, 'A'), "longer than"},
      {"wrong tiles", payload(wrongTile), "tile kind 7"},
      {"cells short", payload(emptyRuns(cells - 5)), "do not fill"},
      {"cells over", payload(emptyRuns(cells + 1)), "do not fill"},
      {"roster 101", payload(emptyRuns(cells), 101), "roster 101"},
      {"spawns closed", StageCode::Encode(SpawnShut()), "enemy spawn point 1"},
  };
  for (const auto& c : cases) {
    OwnStage stage;
    stage.name = "UNTOUCHED";
    std::string fault;
    EXPECT_FALSE(StageCode::Decode(c.text, stage, fault)) << c.name;
    EXPECT_NE(fault.find(c.reason), std::string::npos) << c.name << ": " << fault;
    EXPECT_EQ(stage.name, "UNTOUCHED") << c.name << ": nothing is kept of a refused code";
  }
}

}  // namespace
}  // namespace bf::maps
