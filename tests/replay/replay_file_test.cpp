// The replay file: what it keeps, and the faults it refuses with one line each.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "replay/battle_session.h"
#include "replay/replay_file.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// Checks that a replay survives being written and parsed back, that faulty text is refused with a
// one-line reason, and that a replay fits only the build and map it was made with. Sample supplies
// a replay for the round trips: Append records the inputs of a frame, Write and Parse turn the
// whole into text and back, and At is then asked for the inputs frame by frame on both sides.
ReplayFile Sample() {
  ReplayFile file;
  file.build = "0.1-abc";
  file.seed = 4000000000u;
  file.stage = 42;
  file.frameTime = 1.0f / 60;
  file.mapHash = 0x0123456789abcdefull;
  file.difficulty = Difficulty::Hard;
  ReplayInputs in{0, 0, ReplayInputs::kReleased, false, 0, file.frameTime};
  file.Append(0, in);
  in.horizontal = 0.70710678f;
  in.fire = ReplayInputs::kHeld;
  file.Append(1, in);
  // The same inputs as frame 1, to cover a repeat. Frames 3 to 6 and 9 to 19 get no Append at all,
  // yet At must answer for them alike before and after the trip.
  file.Append(2, in);
  in.fire = ReplayInputs::kTapped;
  in.back = true;
  in.pause = ReplayInputs::kPauseOpened;
  in.frameTime = 0.0333f;
  in.revive = true;
  in.submit = true;
  file.Append(7, in);
  in = {0, -1, ReplayInputs::kPressedAgain, false, ReplayInputs::kPauseClosed, 0.1f};
  file.Append(8, in);
  file.frames = 20;
  return file;
}

TEST(ReplayFile, WrittenAndReadBackItGivesEveryFrameItsInputs) {
  const ReplayFile file = Sample();
  const std::string text = file.Write();
  // Frame 0 has all inputs at rest, so no line may start with it. The newline in the pattern keeps
  // a 0 inside a line from matching.
  EXPECT_EQ(text.find("\n0 "), std::string::npos) << "a frame like the one before is not listed";
  ReplayFile back;
  std::string fault;
  ASSERT_TRUE(ReplayFile::Parse(text, back, fault)) << fault;
  EXPECT_EQ(back.build, file.build);
  EXPECT_EQ(back.seed, file.seed);
  EXPECT_EQ(back.stage, file.stage);
  EXPECT_EQ(back.frameTime, file.frameTime);
  EXPECT_EQ(back.mapHash, file.mapHash);
  EXPECT_EQ(back.difficulty, Difficulty::Hard);
  EXPECT_EQ(back.frames, 20);
  std::size_t a = 0, b = 0;
  for (long frame = 0; frame < file.frames; ++frame) {
    EXPECT_EQ(back.At(frame, b), file.At(frame, a)) << "frame " << frame;
  }
  EXPECT_EQ(back.Write(), text);
}

// A battle entered with NEXT begins with the tank the last stage left; a fresh one, and a file
// written before the tank was kept, begin with 3 lives at level 1 without the gun.
TEST(ReplayFile, TheTankABattleBeganWithIsKept) {
  ReplayFile carried = Sample();
  carried.lives = 1;
  carried.level = 4;
  carried.gun = true;
  ReplayFile back;
  std::string fault;
  ASSERT_TRUE(ReplayFile::Parse(carried.Write(), back, fault)) << fault;
  EXPECT_EQ(back.lives, 1);
  EXPECT_EQ(back.level, 4);
  EXPECT_TRUE(back.gun);
  const std::string fresh = Sample().Write();
  EXPECT_EQ(fresh.find("lives"), std::string::npos) << "a fresh start reads as before";
  // `back` still holds 1 life, level 4 and the gun from the parse above, so this also shows that
  // Parse resets what the text leaves out.
  ASSERT_TRUE(ReplayFile::Parse(fresh, back, fault)) << fault;
  EXPECT_EQ(back.lives, 3);
  EXPECT_EQ(back.level, 1);
  EXPECT_FALSE(back.gun);
  std::string bad = carried.Write();
  // Swaps the 7 characters of "level 4" for the first level above the range.
  bad.replace(bad.find("level 4"), 7, "level 5");
  EXPECT_FALSE(ReplayFile::Parse(bad, back, fault));
  EXPECT_NE(fault.find("the level is not 1 to 4"), std::string::npos) << fault;
}

TEST(ReplayFile, EveryFaultIsOneLineNamingIt) {
  const std::string head =
      "brickfire replay 1\nbuild 0.1-abc\nseed 1\nstage 3\nframe-time 0.0166666675\n"
      "map 0123456789abcdef\n";
  const struct {
    const char* what;
    std::string text;
    // A piece of text that has to appear in the fault, not the whole message.
    const char* names;
  } cases[] = {
      {"empty", "", "empty"},
      {"not a replay", "hello\n", "not a replay"},
      {"truncated", head + "5 Horizontal=1\n12 Fire1=1\n", "truncated"},
      {"cut in the header", "brickfire replay 1\nbuild 0.1-abc\nseed 1\n", "truncated"},
      {"no map", "brickfire replay 1\nbuild x\nseed 1\nstage 3\nframe-time 0.02\n5 Back=1\n",
       "lacks \"map\""},
      {"unknown input", head + "5 Jump=1\nend 9\n", "unknown input \"Jump\""},
      {"axis out of range", head + "5 Horizontal=2\nend 9\n", "Horizontal"},
      {"a revive twice over", head + "5 Revive=2\nend 9\n", "Revive"},
      {"frames out of order", head + "5 Fire1=1\n5 Fire1=0\nend 9\n", "not after"},
      {"end before the inputs", head + "5 Fire1=1\nend 3\n", "before the last input"},
      {"stage out of range", "brickfire replay 1\nstage 101\n", "stage"},
      {"unknown difficulty", head + "difficulty brutal\nend 9\n", "difficulty"},
      {"huge", head + std::string(ReplayFile::kMaxBytes, '\n') + "end 9\n", "more than"},
  };
  for (const auto& c : cases) {
    ReplayFile out;
    std::string fault;
    EXPECT_FALSE(ReplayFile::Parse(c.text, out, fault)) << c.what;
    EXPECT_NE(fault.find(c.names), std::string::npos) << c.what << ": " << fault;
    EXPECT_EQ(fault.find('\n'), std::string::npos) << c.what;
  }
}

const std::string kHead =
    "brickfire replay 1\nbuild 0.1-abc\nseed 1\nstage 3\nframe-time 0.0166666675\n"
    "map 0123456789abcdef\n";

TEST(ReplayFile, WhatTheWriterCouldNotGiveBackIsRefused) {
  // Built by count, since a string made from a plain literal would end at the NUL.
  const std::string nul(1, '\0');
  const std::string tail = "stage 3\nframe-time 0.02\nmap 0123456789abcdef\nend 9\n";
  // Each is a whole replay but for its one fault, which names its line.
  const struct {
    const char* what;
    std::string text;
    // How the fault must begin. The smallest normal float is 2^-126, about 1.18e-38, so 1e-40 and
    // 0x1p-140 are subnormal and must be refused on the line that holds them.
    const char* line;
  } cases[] = {
      {"subnormal frame time", kHead + "5 FrameTime=1e-40\nend 9\n", "line 7"},
      {"subnormal axis", kHead + "5 Horizontal=1e-40\nend 9\n", "line 7"},
      {"subnormal header",
       "brickfire replay 1\nbuild b\nseed 1\nstage 3\nframe-time 0x1p-140\n"
       "map 0123456789abcdef\nend 9\n",
       "line 5"},
      {"carriage returns in the build", "brickfire replay 1\nbuild b\r\r\nseed 1\n" + tail,
       "line 2"},
      {"NUL in the seed", "brickfire replay 1\nbuild b\nseed 77" + nul + "junk\n" + tail, "line 3"},
      {"NUL in a frame number", kHead + "5" + nul + "x Fire1=1\nend 9\n", "line 7"},
      {"NUL in a value", kHead + "5 Fire1=1" + nul + "\nend 9\n", "line 7"},
  };
  for (const auto& c : cases) {
    ReplayFile out;
    std::string fault;
    EXPECT_FALSE(ReplayFile::Parse(c.text, out, fault)) << c.what;
    EXPECT_TRUE(fault.starts_with(c.line)) << c.what << ": " << fault;
    EXPECT_EQ(fault.find('\0'), std::string::npos) << c.what;
  }
}

TEST(ReplayFile, WhatItAcceptsItWritesBackWithTheSameMeaning) {
  // Odd spellings that are accepted: 0x1p-1 is 0.5, Fire1 is given twice in one line, 007 is frame
  // 7, and blank lines follow `end`. The written form may differ from these, so the test compares
  // the inputs frame by frame and then asks that a second writing equal the first.
  const std::string cases[] = {
      kHead + "0 Horizontal=0x1p-1 Fire1=1 Fire1=0\n3 Back=0\n007 Vertical=-0\nend 9\n",
      kHead + "2 FrameTime=1e-30 Pause=1\n4 Pause=0 FrameTime=0.0166666675\nend 5\n",
      kHead + "end 1\n\n   \n",
  };
  for (const std::string& text : cases) {
    ReplayFile first;
    std::string fault;
    ASSERT_TRUE(ReplayFile::Parse(text, first, fault)) << fault << "\n" << text;
    ReplayFile again;
    ASSERT_TRUE(ReplayFile::Parse(first.Write(), again, fault)) << fault << "\n" << first.Write();
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.frameTime, first.frameTime);
    std::size_t a = 0, b = 0;
    for (long frame = 0; frame < first.frames; ++frame) {
      EXPECT_EQ(again.At(frame, b), first.At(frame, a)) << "frame " << frame << "\n" << text;
    }
    EXPECT_EQ(again.Write(), first.Write());
  }
}

TEST(ReplayFile, OneWrittenBeforeTheDifficultyLineWasPlayedAtNormal) {
  ReplayFile out;
  std::string fault;
  ASSERT_TRUE(ReplayFile::Parse(kHead + "5 Fire1=1\nend 9\n", out, fault)) << fault;
  EXPECT_EQ(out.difficulty, Difficulty::Normal);
}

TEST(ReplayFile, ALineOfBlanksReadsAsAnEmptyLine) {
  std::string text = Sample().Write();
  // Puts eight blanks between the first line and the second, inside the header.
  text.insert(text.find('\n') + 1, "        \n");
  ReplayFile back;
  std::string fault;
  EXPECT_TRUE(ReplayFile::Parse(text, back, fault)) << fault;
}

TEST(ReplayFile, AHugeFileIsRefusedBeforeItIsRead) {
  // The process id keeps test runs going on at the same time from sharing a file.
  const fs::path path = fs::temp_directory_path() / ("bf-replay-" + std::to_string(::getpid()));
  { std::ofstream out(path); }
  // Gives the file its size without writing content: 64 << 20 is 67108864, the number the fault
  // must quote.
  fs::resize_file(path, 64ull << 20);
  ReplayFile file;
  std::string fault;
  EXPECT_FALSE(ReplayFile::Load(path.string(), file, fault));
  EXPECT_NE(fault.find("67108864 bytes"), std::string::npos) << fault;
  fs::remove(path);
  // The file is gone now, so Load has to fail with its other message.
  EXPECT_FALSE(ReplayFile::Load(path.string(), file, fault));
  EXPECT_EQ(fault, "cannot read it");
}

TEST(ReplayFile, AReplayOfAnotherBuildOrAnotherStagesMapDoesNotFit) {
  ReplayFile file;
  // Starts from a replay that fits, this build with the hash of stage 2. Each copy below changes
  // one thing, so a refusal can have only that cause.
  file.build = BattleSession::Build();
  file.stage = 2;
  ASSERT_TRUE(BattleSession::MapHash(2, file.mapHash));
  std::string fault;
  EXPECT_TRUE(BattleSession::Fits(file, fault)) << fault;

  ReplayFile otherStage = file;
  ASSERT_TRUE(BattleSession::MapHash(1, otherStage.mapHash));
  EXPECT_FALSE(BattleSession::Fits(otherStage, fault));
  EXPECT_NE(fault.find("another map"), std::string::npos) << fault;

  ReplayFile otherBuild = file;
  otherBuild.build = "0.0-00000000";
  EXPECT_FALSE(BattleSession::Fits(otherBuild, fault));
  EXPECT_NE(fault.find("build 0.0-00000000"), std::string::npos) << fault;
  // Over three million characters, ending in a line break and a control character. The fault has
  // to stay under 300 and carry neither of the two.
  otherBuild.build = std::string(3 << 20, 'b') + "\n\x01";
  EXPECT_FALSE(BattleSession::Fits(otherBuild, fault));
  EXPECT_LT(fault.size(), 300u) << "a long build id is not echoed whole";
  EXPECT_EQ(fault.find_first_of("\n\x01"), std::string::npos);
}

}  // namespace
}  // namespace bf
