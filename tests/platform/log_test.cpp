// The engine log: outside text cannot forge or flood a line, and its file is a kept file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "support/log_capture.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

TEST(LogSafe, ControlsAndBrokenUtf8AreEscapedAndLongTextIsCut) {
  struct Case {
    // The cut note comes on top of max: 20 letters with max 8 keep 8 and report 20 - 8 = 12 left
    // out. The NUL case passes its length, since a plain literal would end there. C2 9B is
    // well-formed UTF-8 but encodes a control character, so it is escaped where C3 A9 passes.
    std::string in;
    std::string out;
    std::size_t max = 100;
  } cases[] = {
      {"plain text", "plain text"},
      {"forged\n[info] app: ok", "forged\\x0a[info] app: ok"},
      {std::string("cut\0here", 8), "cut\\x00here"},
      {"\x1b[2J", "\\x1b[2J"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"bad \xc3 byte", "bad \\xc3 byte"},
      {"c1 \xc2\x9b", "c1 \\xc2\\x9b"},
      {std::string(20, 'a'), std::string(8, 'a') + "... (12 bytes more)", 8},
  };
  for (const Case& c : cases) EXPECT_EQ(LogSafe(c.in, c.max), c.out);
}

TEST(LogSafe, EveryLineGoesThroughIt) {
  test::LogCapture log;
  LogWarning("config", "appId \"x\ny\" " + std::string(5000, 'z'));
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string& line = log.Lines()[0];
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // The 64 bytes leave room for what is added around the text, such as the cut note.
  EXPECT_LT(line.size(), kMaxLogTextBytes + 64);
  EXPECT_NE(line.find("bytes more)"), std::string::npos);
}

class LogFile : public ::testing::Test {
 protected:
  // The process id and the test's name keep parallel runs out of one another's directory.
  fs::path dir =
      fs::temp_directory_path() / ("brickfire-log-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string file = (dir / "brickfire.log").string();
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    SetLogFile("");
    fs::remove_all(dir);
  }
};

TEST_F(LogFile, AFifoOrALinkIsToldOnceAndTheGameGoesOn) {
  for (const bool fifo : {true, false}) {
    if (fifo) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    } else {
      // The link dangles: an open that followed it and created the file would make its target
      // appear, which the exists check below would catch.
      fs::create_symlink(dir / "elsewhere.log", file);
    }
    test::LogCapture log;
    SetLogFile(file);  // a blocking open of the FIFO would hang here
    LogInfo("app", "still running");
    EXPECT_EQ(log.WarningCount(), 1);
    EXPECT_TRUE(log.Contains("the log goes on to stderr only")) << fifo;
    EXPECT_TRUE(log.Contains("still running"));
    EXPECT_FALSE(fs::exists(dir / "elsewhere.log"));
    SetLogFile("");
    // Takes away the FIFO or the link itself; the next round cannot create its own under a name
    // still taken.
    fs::remove(file);
  }
}

TEST_F(LogFile, ItKeepsOneRotatedFileBesideIt) {
  test::LogCapture log;
  SetLogFile(file);
  const std::string line(1000, 'x');
  // Only message bytes are counted, so more than two full files' worth is logged; with both files
  // held to the limit, older lines must have been dropped.
  for (std::size_t written = 0; written < 2 * kMaxLogFileBytes + 4096; written += line.size()) {
    LogInfo("soak", line);
  }
  SetLogFile("");
  EXPECT_LE(fs::file_size(file), kMaxLogFileBytes);
  EXPECT_LE(fs::file_size(dir / "brickfire.1.log"), kMaxLogFileBytes);
  EXPECT_EQ(log.WarningCount(), 0);
}

}  // namespace
}  // namespace bf
