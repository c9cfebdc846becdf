// What the settings, the records and the difficulty read from a preferences file a person or
// an older build may have edited: each unusable value reads its default with one log line, and
// the stored value is kept, not lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "battle/difficulty.h"
#include "battle/record_book.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/input/key_bindings.h"
#include "support/log_capture.h"
#include "ui/game_settings.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// Feeds unusable values to the preferences and checks that reading them gives the default, logs
// once and keeps the original; a last test covers ranking, replay files and totals of the record
// book. A table row travels from its JSON text through a real file into an Engine, and is then
// read by the row's own function. The getters are static and take no engine, so the tests share
// state through them, and StaticResets::ResetAll has to run before each Engine is created.
struct BadValue {
  const char* name;
  const char* key;
  const char* json;  // the stored value as it stands in the file
  // A function, not a value, so that the read happens inside the test once the file is open.
  // Results are turned into text so that one table can hold numbers, names and key lists.
  std::function<std::string()> read;
  std::string expected;
};

void PrintTo(const BadValue& c, std::ostream* out) {
  *out << c.name;
}

// Starts from a changed binding, so a LoadKeys that left the table alone would return a text with
// K on Fire and not match kDefaultKeys.
std::string KeysRead() {
  KeyBindings keys;
  keys.Bind(KeyAction::Fire, 0, "K");  // something to be put back
  GameSettings::LoadKeys(keys);
  return GameSettings::KeysText(keys);
}

// Taken from a default-constructed KeyBindings, so the expected text follows when the default keys
// change.
const std::string kDefaultKeys = GameSettings::KeysText(KeyBindings());

class BadStoredValue : public ::testing::TestWithParam<BadValue> {
 protected:
  void SetUp() override {
    StaticResets::ResetAll();
    // Clears what an aborted run may have left behind, since TearDown would not have run then.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    StaticResets::ResetAll();
  }
  // For a parameterised test the name has the form "Test/Case", so the slash makes a nested
  // folder, which is why SetUp uses create_directories. Each case gets a folder of its own.
  const fs::path dir = fs::path(testing::TempDir()) /
                       (std::string("brickfire_bad_") +
                        testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_P(BadStoredValue, ReadsTheDefaultWithOneLineAndKeepsTheValue) {
  const BadValue& c = GetParam();
  const fs::path file = dir / "prefs.json";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Open reads it. The first row writes {"EffectsVolume": 11}.
  std::ofstream(file) << "{\"" << c.key << "\": " << c.json << "}";
  Engine engine;
  engine.prefs.Open(file.string());
  // Capturing starts after Open, so only lines logged by the reads are counted.
  test::LogCapture log;
  EXPECT_EQ(c.read(), c.expected);
  // The second read must give the same default without a second line; the count of 1 below covers
  // both reads.
  EXPECT_EQ(c.read(), c.expected) << "read twice";
  int naming = 0;
  // The comparison adds 0 or 1, so a line that names the key twice still counts once.
  for (const std::string& line : log.Lines()) naming += line.find(c.key) != std::string::npos;
  EXPECT_EQ(naming, 1) << "one line naming " << c.key;
  EXPECT_TRUE(engine.prefs.Contains(c.key)) << "the stored value must stay";
}

// The rows mix numbers out of range, values of the wrong type and key lists that break one rule:
// Up bound to two actions, Pause left out, or F11 used as a key. A key list is refused as a whole,
// so even its usable bindings give way to the defaults.
INSTANTIATE_TEST_SUITE_P(
    Table, BadStoredValue,
    ::testing::Values(
        BadValue{"EffectsAboveTen", "EffectsVolume", "11",
                 [] { return std::to_string(GameSettings::EffectsVolume()); }, "8"},
        BadValue{"MusicAsText", "MusicVolume", "\"loud\"",
                 [] { return std::to_string(GameSettings::MusicVolume()); }, "6"},
        BadValue{"DifficultyFour", "Difficulty", "4",
                 [] { return std::string(Difficulty::Name(Difficulty::Current())); }, "normal"},
        BadValue{"StickSideTwo", "StickSide", "2",
                 [] { return std::string(GameSettings::StickOnRight() ? "right" : "left"); },
                 "left"},
        BadValue{"ControlSizeHuge", "ControlSize", "500",
                 [] { return std::to_string(GameSettings::ControlSize()); }, "100"},
        BadValue{"OpacityZero", "ControlOpacity", "0",
                 [] { return std::to_string(GameSettings::ControlOpacity()); }, "100"},
        BadValue{"VibrationNegative", "Vibration", "-1",
                 [] { return std::string(GameSettings::VibrationOn() ? "on" : "off"); }, "on"},
        BadValue{"KeysOneKeyTwoActions", "Keys",
                 "\"Up=Up,W;Down=Up,S;Left=Left,A;Right=Right,D;Fire=Space,J;Pause=Escape,P\"",
                 KeysRead, kDefaultKeys},
        BadValue{"KeysMissingPause", "Keys",
                 "\"Up=Up,W;Down=Down,S;Left=Left,A;Right=Right,D;Fire=Space,J\"", KeysRead,
                 kDefaultKeys},
        BadValue{"KeysWindowKey", "Keys",
                 "\"Up=F11,W;Down=Down,S;Left=Left,A;Right=Right,D;Fire=Space,J;Pause=Escape,P\"",
                 KeysRead, kDefaultKeys},
        BadValue{"KeysAsNumber", "Keys", "3", KeysRead, kDefaultKeys},
        BadValue{"TotalNegative", "TotalBattles", "-3",
                 [] { return std::to_string(RecordBook::Totals().battles); }, "0"},
        BadValue{"HowToPlaySeenSeven", "HowToPlaySeen", "7",
                 [] { return std::string(GameSettings::HowToPlaySeen() ? "seen" : "not"); },
                 "not"}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return std::string(info.param.name); });

// The records list is one text: one that cannot be read is set aside whole, not written over.
TEST(RecordsText, AnUnreadableListIsKeptAsideAndTheRecordsStartAnew) {
  // The last three texts are valid JSON with a single unusable field, which shows that one bad
  // entry is enough to set the whole list aside.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"not JSON", "[{\"score\": 1"},
      {"a stage outside 1 to 100", R"([{"score":5,"stage":0,"date":"2026-12-25",)"
                                   R"("difficulty":"hard","won":1,"replay":""}])"},
      {"a replay name leading out of its folder",
       R"([{"score":5,"stage":3,"date":"2026-12-25","difficulty":"hard","won":1,)"
       R"("replay":"../../prefs.json"}])"},
      {"an unknown difficulty", R"([{"score":5,"stage":3,"date":"2026-12-25",)"
                                R"("difficulty":"brutal","won":0,"replay":""}])"},
  };
  for (const auto& c : cases) {
    // Reset for each case, so that nothing remembered from the previous list can hide a warning or
    // supply records.
    StaticResets::ResetAll();
    Engine engine;
    engine.prefs.WriteString(RecordBook::kRecordsKey, c.text);
    test::LogCapture log;
    // This first read does the work: it warns once and puts the text under kUnreadableKey. The
    // second read below finds a fresh list, so the count stays at 1.
    EXPECT_TRUE(RecordBook::Best().empty()) << c.name;
    EXPECT_EQ(log.WarningCount(), 1) << c.name;
    EXPECT_EQ(engine.prefs.ReadString(RecordBook::kUnreadableKey), c.text) << c.name;
    EXPECT_TRUE(RecordBook::Best().empty()) << c.name;
    EXPECT_EQ(log.WarningCount(), 1) << c.name << ": the fresh list reads without a word";
  }
  StaticResets::ResetAll();
}

TEST(RecordBookTen, KeepsTheTenBestAndTheirReplaysOnly) {
  StaticResets::ResetAll();
  const fs::path dir = fs::path(testing::TempDir()) / "brickfire_record_book";
  fs::remove_all(dir);
  Engine engine;
  // Has to come before the first Add, because the replay files are written in a folder below this
  // directory.
  engine.app.SetDataDir(dir.string());
  // The first ten scores fill the list, 600 then pushes out 100, and 50 finds no place. That
  // exercises both the removal of a stored replay and a battle that never ranks.
  const int scores[] = {500, 900, 100, 700, 300, 1100, 200, 800, 400, 1000, 600, 50};
  for (int score : scores) {
    BattleRecord r;
    r.score = score;
    r.stage = score / 100 + 1;
    r.date = "2026-12-25";
    r.difficulty = Difficulty::Hard;
    // True for 900, 700, 1100, 800 and 1000, hence the 5 wins expected below.
    r.won = score > 600;
    RecordBook::Add(r, {1, 2, 0, 1}, 2, 30.4, "replay of " + std::to_string(score));
  }
  const std::vector<BattleRecord> best = RecordBook::Best();
  ASSERT_EQ(best.size(), 10u);
  EXPECT_EQ(best.front().score, 1100);
  EXPECT_EQ(best.back().score, 200) << "100 and 50 did not rank";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir / RecordBook::kFolder)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 10) << "the replay of a battle pushed out goes with it";
  std::ifstream kept(RecordBook::ReplayPath(best.front()));
  std::string text((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(text, "replay of 1100");
  // Totals cover all twelve battles, ranked or not: 12 times 2 kills of the second kind is 24.
  // Each 30.4 seconds counts as 30, giving 360; summing the fractions would give 364.8.
  const RecordTotals t = RecordBook::Totals();
  EXPECT_EQ(t.battles, 12);
  EXPECT_EQ(t.wins, 5);
  EXPECT_EQ(t.kills[1], 24);
  EXPECT_EQ(t.powerUps, 24);
  EXPECT_EQ(t.seconds, 12 * 30);
  fs::remove_all(dir);
  StaticResets::ResetAll();
}

}  // namespace
}  // namespace bf
