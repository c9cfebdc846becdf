// Kept files: what stands where a kept file should be is refused, fast, and never followed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/kept_file.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// Reads through a plain stream, which follows links and gives an empty string for a file that
// cannot be opened.
std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder's name holds the process id and the test's name, so tests running side by side do not
// share files. SetUp also clears it first, in case an earlier run with the same id left something
// behind.
class Kept : public ::testing::Test {
 protected:
  fs::path dir =
      fs::temp_directory_path() / ("brickfire-kept-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string file = (dir / "kept.txt").string();
  std::string rotated = (dir / "kept.1.txt").string();
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Kept, WhatIsNotARegularFileIsRefusedByEveryCallAndLeftAsItWas) {
  const fs::path target = dir / "target.txt";
  struct Case {
    const char* name;
    // Puts the unwanted thing at the kept file's path. Each case starts with that path empty.
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"folder", [](const std::string& p) { fs::create_directory(p); }},
      {"link to a file", [&](const std::string& p) { fs::create_symlink(target, p); }},
      {"link to nowhere", [&](const std::string& p) { fs::create_symlink(dir / "none", p); }},
      {"link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const Case& c : cases) {
    // Written afresh for each case, so a write through the link in any of the three calls would
    // show in the comparison below.
    std::ofstream(target) << "theirs";
    c.make(file);
    std::string error;
    // Each would hang, grow without end or write through the link if it were a plain open.
    EXPECT_FALSE(KeptFile::Read(file, 1 << 20, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // Cleared between calls, so each refusal has to give its own reason.
    error.clear();
    EXPECT_FALSE(KeptFile::Append(file, "line\n", 1 << 20, rotated, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    error.clear();
    EXPECT_FALSE(KeptFile::Replace(file, "new", &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(KeptFile::Check(file), KeptFile::Kind::Other) << c.name;
    EXPECT_EQ(Text(target), "theirs") << c.name;
    // The file was not moved aside either: a refused Append must not rotate.
    EXPECT_FALSE(fs::exists(rotated)) << c.name;
    // Removes the link itself and not its target, freeing the path for the next case.
    fs::remove(file);
  }
}

TEST_F(Kept, ReadsUpToItsCapAndRefusesMore) {
  std::string error;
  // A missing file is also a refusal. The cap is inclusive: 10 bytes pass a cap of 10 and fail a
  // cap of 9.
  EXPECT_FALSE(KeptFile::Read(file, 10, &error));
  std::ofstream(file) << "0123456789";
  EXPECT_EQ(KeptFile::Read(file, 10, &error), "0123456789");
  EXPECT_FALSE(KeptFile::Read(file, 9, &error));
  EXPECT_EQ(error, "it is 10 bytes, larger than 9");
}

TEST_F(Kept, AppendRotatesPastItsCapKeepingOnePastFile) {
  std::string error;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(KeptFile::Append(file, "abcd\n", 12, rotated, &error));
  // 5 bytes a line, 12 at most: two lines a file, the oldest file gone.
  EXPECT_EQ(Text(file), "abcd\n");
  EXPECT_EQ(Text(rotated), "abcd\nabcd\n");
  EXPECT_TRUE(KeptFile::Append(file, std::string(40, 'x'), 12, rotated, &error))
      << "a line longer than the cap still goes in, alone";
  // 40 and not 45 bytes, so the short line was rotated out first.
  EXPECT_EQ(Text(file).size(), 40u);
}

TEST_F(Kept, ReplaceWritesWholeAndAFailureLeavesTheOldFile) {
  std::string error;
  ASSERT_TRUE(KeptFile::Replace(file, "one", &error));
  ASSERT_TRUE(KeptFile::Replace(file, "two", &error));
  EXPECT_EQ(Text(file), "two");
  // Must match the temporary name that Replace uses. The fifo then occupies that name, and the
  // replacement fails before the kept file is touched.
  const fs::path temp = dir / (".kept.txt.tmp" + std::to_string(::getpid()));
  ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);  // even the temporary is never waited on
  EXPECT_FALSE(KeptFile::Replace(file, "three", &error));
  EXPECT_EQ(Text(file), "two");
}

TEST_F(Kept, FreeNameNeverPicksATakenOne) {
  const std::string stem = (dir / "replay-1").string();
  EXPECT_EQ(KeptFile::FreeName(stem, ".txt"), stem + ".txt");
  std::ofstream(stem + ".txt") << "first";
  // A link counts as taken even though it leads to a device, so both the plain name and -2 are
  // passed over.
  fs::create_symlink("/dev/null", stem + "-2.txt");
  EXPECT_EQ(KeptFile::FreeName(stem, ".txt"), stem + "-3.txt");
}

}  // namespace
}  // namespace bf
