/*
 * Pins down what the command line accepts and what it answers when it refuses. A table of bad
 * argument lists, each with its exact message, feeds one parameterized test; PrintTo turns a row
 * into text and LineName turns that text into the test's name, so a change to either renames the
 * cases. Two more tests parse good lines, and the last also holds the help text against the list
 * of options.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace bf {
namespace {

struct BadLine {
  std::vector<std::string> args;
  std::string error;  // the one line the player reads
};

// gtest finds this through the namespace of BadLine, so it has to stay beside the struct. Without
// it a row would be printed as raw bytes, and LineName would build its names from those.
void PrintTo(const BadLine& c, std::ostream* os) {
  for (std::size_t i = 0; i < c.args.size(); ++i) *os << (i ? " " : "") << c.args[i];
}

// "--stage 3x" is named stage_3x: a test name takes letters, digits and '_' only.
std::string LineName(const ::testing::TestParamInfo<BadLine>& info) {
  std::string name;
  for (const char c : ::testing::PrintToString(info.param)) {
    // The cast matters because isalnum is undefined for negative values, and a plain char may be
    // negative.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  // Names must differ within the suite. "--seed -1" is already seed_1, so a row for "--seed 1"
  // would clash with it.
  return name;
}

class CommandLineRefuses : public ::testing::TestWithParam<BadLine> {};

// The whole message is compared, so rewording one in the parser means changing its row here too.
TEST_P(CommandLineRefuses, WithOneLineNamingTheFault) {
  CommandLine line;
  std::string error;
  EXPECT_FALSE(line.Parse(GetParam().args, error));
  EXPECT_EQ(error, GetParam().error);
}

// Several rows sit just past a limit: stage 101 of 100, and a name of 17 characters where 16 are
// allowed. "--headless" is not taken as the value of "--screenshot", while "-1" does reach the
// number check of "--seed". In the last row 1000000 s at 0.001 s a frame makes 1e9 frames, ten
// times the limit.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRefuses,
    ::testing::Values(
        BadLine{{"--speed"}, "unknown option \"--speed\" (see --help)"},
        BadLine{{"--stage"}, "--stage needs a value"},
        BadLine{{"--screenshot", "--headless"}, "--screenshot needs a value"},
        BadLine{{"--stage", "101"}, "--stage: \"101\" is not a stage from 1 to 100"},
        BadLine{{"--stage", "3x"}, "--stage: \"3x\" is not a stage from 1 to 100"},
        BadLine{{"--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 4294967295"},
        BadLine{{"--frame-time", "0"},
                "--frame-time: \"0\" is not a number of seconds from 0.0005 to 1"},
        BadLine{{"--seconds", "nan"}, "--seconds: \"nan\" is not a number of seconds from 0"},
        BadLine{{"--record", ""}, "--record needs a file name"},
        BadLine{{"--config-url", "ftp://x"},
                "--config-url: \"ftp://x\": only http:// and https:// addresses are used"},
        BadLine{{"--player-name", "<b>"},
                "--player-name: the name may hold only letters, digits, space, '-', '_' and '.'"},
        BadLine{{"--player-name", "seventeen letters"},
                "--player-name: the name is longer than 16 characters"},
        BadLine{{"--leaderboard-url", "file:///etc/passwd"},
                "--leaderboard-url: \"file:///etc/passwd\": only http:// and https:// addresses "
                "are used"},
        BadLine{{"--replay", "r.txt", "--stage", "2"},
                "--replay brings its own stage, seed, difficulty and inputs; leave out --stage, "
                "--seed, --difficulty and --autopilot"},
        BadLine{{"--replay", "r.txt", "--difficulty", "hard"},
                "--replay brings its own stage, seed, difficulty and inputs; leave out --stage, "
                "--seed, --difficulty and --autopilot"},
        BadLine{{"--difficulty", "brutal"}, "--difficulty: \"brutal\" is not easy, normal or hard"},
        BadLine{{"--headless"},
                "--headless needs --seconds S, --screenshot FILE or --replay FILE, else it would "
                "never end"},
        BadLine{{"--headless", "--frame-time", "0.001", "--seconds", "1000000"},
                "1e+06 s at 0.001 s a frame is more than 1e+08 frames"}),
    LineName);

// Option names past the short-string size are found too (a lookup once compared against a
// freed copy of the name).
TEST(CommandLine, ReadsTheLeaderboardOptions) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(line.Parse(
      {"--leaderboard-url", "http://127.0.0.1:8080", "--player-name", " Ann B. "}, error))
      << error;
  EXPECT_EQ(line.leaderboardUrl, "http://127.0.0.1:8080");
  // The outer spaces of the argument are trimmed and the inner one is kept.
  EXPECT_EQ(line.playerName, "Ann B.");
}

TEST(CommandLine, ReadsEveryValueAndHelpListsEveryOption) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(line.Parse(
      {"--headless", "--stage", "7", "--seed", "4294967295", "--seconds", "2", "--frame-time",
       "0.02", "--data-dir", "d", "--record", "r.txt", "--difficulty", "hard"},
      error))
      << error;
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.stage, 7);
  // This is the largest 32-bit unsigned value; a parser going through a signed int would lose it.
  EXPECT_EQ(line.seed, 4294967295u);
  EXPECT_TRUE(line.secondsGiven);
  EXPECT_DOUBLE_EQ(line.seconds, 2);
  EXPECT_FLOAT_EQ(line.frameTime, 0.02f);
  EXPECT_EQ(line.dataDir, "d");
  EXPECT_EQ(line.record, "r.txt");
  EXPECT_EQ(line.difficulty, Difficulty::Hard);

  const std::string usage = CommandLine::Usage();
  for (const CommandLine::Option& o : CommandLine::Options()) {
    // The two spaces in front tie the match to the start of an entry, and the space after an
    // option that takes a value keeps it from matching a longer name that begins the same way.
    EXPECT_NE(usage.find(std::string("  ") + o.name + (o.value ? " " : "")), std::string::npos)
        << o.name;
  }
  // A fresh object, so nothing read from the long line above can count towards this result.
  CommandLine help;
  EXPECT_TRUE(help.Parse({"-h"}, error));
  EXPECT_TRUE(help.help);
}

}  // namespace
}  // namespace bf
