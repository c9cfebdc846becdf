// Preferences: defaults, durable atomic saves, corrupt and unwritable files.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/preferences.h"
#include "support/log_capture.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// Exercises Preferences against real files in a scratch folder: values survive a save and reopen,
// unusable files give defaults, and a failed or interrupted save leaves the earlier file readable.
// The folder's name joins the process id and the test's name, so tests run side by side do not
// share files, and it is emptied before each test and removed after it. Many tests open a second
// Preferences on the same path, because the first would answer from memory and hide what reached
// the disk.
class Prefs : public ::testing::Test {
 protected:
  fs::path dir =
      fs::temp_directory_path() / ("brickfire-prefs-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string file = (dir / "prefs.json").string();
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& text) { std::ofstream(file) << text; }
};

TEST_F(Prefs, DefaultsThenRoundTrip) {
  Preferences p;
  p.Open(file);
  EXPECT_EQ(p.ReadInt("state", 1), 1);
  EXPECT_EQ(p.ReadString("apiInfo", "{}"), "{}");
  p.WriteInt("HighScore", 1200);
  p.WriteString("apiInfo", "{\"a\":1}");
  ASSERT_TRUE(p.Save());
  Preferences q;
  q.Open(file);
  EXPECT_EQ(q.ReadInt("HighScore"), 1200);
  EXPECT_EQ(q.ReadString("apiInfo"), "{\"a\":1}");
  EXPECT_EQ(q.ReadInt("apiInfo", 7), 7);  // wrong type reads as the default
}

// New keys take entries made ahead while they last, then plain ones: past the stock, keys
// short and long, ints and texts, each key reads back as written and the file holds exactly
// them (none of the stock's blanks).
TEST_F(Prefs, ManyNewKeysRoundTripPastTheEntriesMadeAhead) {
  Preferences p;
  p.Open(file);
  std::map<std::string, int> written;
  // The two remainders give all four mixes: 0 is a long key with an int, 1 a short key with a
  // text, 2 a short key with an int, 3 a long key with a text.
  for (int i = 0; i < 80; ++i) {
    char name[64];
    // Every third longer than a ready entry holds.
    std::snprintf(name, sizeof name, "k%d%s", i, i % 3 == 0 ? std::string(40, 'x').c_str() : "");
    const std::string key = name;
    if (i % 2 == 0) {
      p.WriteInt(key, i);
    } else {
      p.WriteString(key, std::to_string(i));
    }
    written[key] = i;
  }
  ASSERT_TRUE(p.Save());
  Preferences q;
  q.Open(file);
  for (const auto& [key, i] : written) {
    if (i % 2 == 0) {
      EXPECT_EQ(q.ReadInt(key, -1), i) << key;
    } else {
      EXPECT_EQ(q.ReadString(key, ""), std::to_string(i)) << key;
    }
  }
  EXPECT_EQ(nlohmann::json::parse(q.Serialize()).size(), written.size());
}

TEST_F(Prefs, WritesWhileSuspendedNeverReachTheFileAndAreDroppedOnResume) {
  Preferences p;
  p.Open(file);
  p.WriteInt("HighScore", 100);
  ASSERT_TRUE(p.Save());
  p.SuspendWrites();
  p.WriteInt("HighScore", 9000);
  p.WriteInt("PlayCount", 7);
  EXPECT_EQ(p.ReadInt("HighScore"), 9000) << "the run itself reads what it wrote";
  // Save reports success although nothing is written; the second Preferences below still finds 100
  // on disk.
  EXPECT_TRUE(p.Save());
  p.SaveChanges();
  Preferences disk;
  disk.Open(file);
  EXPECT_EQ(disk.ReadInt("HighScore"), 100);
  EXPECT_FALSE(disk.Contains("PlayCount"));
  // Resuming brings back the values from before the suspension, 100 rather than 9000, and leaves
  // nothing dirty for a later save to write.
  p.ResumeWrites();
  EXPECT_EQ(p.ReadInt("HighScore"), 100);
  EXPECT_FALSE(p.Contains("PlayCount"));
  EXPECT_FALSE(p.IsDirty());
}

TEST_F(Prefs, CorruptFileIsKeptAsideAndDefaultsUsed) {
  // In order: broken syntax, a top level that is no object, a fraction, an integer past 32 bits,
  // one past signed 64 bits, very deep nesting and an empty file. One bad value condemns the whole
  // file.
  const std::string cases[] = {"{not json",
                               "[1,2]",
                               "{\"a\": 1.5}",
                               "{\"a\": 99999999999}",
                               "{\"a\": 18446744073709551615}",
                               "{\"a\": [[[[[[[[[[[[[[1]]]]]]]]]]]]]]}",
                               ""};
  for (const std::string& text : cases) {
    Write(text);
    test::LogCapture log;
    Preferences p;
    p.Open(file);
    EXPECT_EQ(p.ReadInt("a", 3), 3) << text;
    EXPECT_EQ(log.WarningCount(), 1) << text;
    EXPECT_TRUE(log.Contains("prefs.json.corrupt")) << text;
    std::ifstream aside(file + ".corrupt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text);
    EXPECT_FALSE(fs::exists(file));
    // Frees the plain name for the next case; with this copy still there the next one would get a
    // numbered name.
    fs::remove(file + ".corrupt");
  }
}

TEST_F(Prefs, ASecondCorruptFileDoesNotOverwriteTheFirstBadCopy) {
  test::LogCapture log;
  Write("{first");
  Preferences().Open(file);
  Write("{second");
  Preferences().Open(file);
  auto text = [](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(text(file + ".corrupt"), "{first");
  EXPECT_EQ(text(file + ".corrupt-2"), "{second");
}

TEST_F(Prefs, TheHundredthCorruptFileKeepsTheNewestCopiesAndOverwritesNone) {
  auto text = [](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The next number follows the highest one present, not how many copies there are: a lone 99
  // leads to 100.
  std::ofstream(file + ".corrupt-99") << "{99";
  Write("{100");
  {
    test::LogCapture log;
    Preferences().Open(file);
    EXPECT_TRUE(log.Contains("kept it as " + file + ".corrupt-100 (the newest 5 bad copies"));
  }
  EXPECT_EQ(text(file + ".corrupt-99"), "{99");
  EXPECT_EQ(text(file + ".corrupt-100"), "{100");
  // With 99 and 100 these make eight copies in turn. Five are kept, so 102 to 106 remain and 101
  // is gone.
  for (int n = 101; n <= 106; ++n) {
    test::LogCapture log;
    std::string body = "{";  // appended: GCC 12 at -O2 warns on "{" + string for nothing
    body += std::to_string(n);
    Write(body);
    Preferences().Open(file);
  }
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    kept += entry.path().filename().string().starts_with("prefs.json.corrupt");
  }
  EXPECT_EQ(kept, Preferences::kKeptCorruptCopies);
  EXPECT_FALSE(fs::exists(file + ".corrupt-101"));
  EXPECT_EQ(text(file + ".corrupt-102"), "{102");
  EXPECT_EQ(text(file + ".corrupt-106"), "{106");
}

TEST_F(Prefs, LongCopyNumbersAreCountedAndNeverOverwritten) {
  auto text = [](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Fifteen nines against a sixteen-digit number: compared as text the nines would sort last, so
  // the expected name ending in 1 shows that the numbers are compared by value.
  std::ofstream(file + ".corrupt-999999999999999") << "{15";
  std::ofstream(file + ".corrupt-1000000000000000") << "{16";
  Write("{next");
  {
    test::LogCapture log;
    Preferences().Open(file);
  }
  EXPECT_EQ(text(file + ".corrupt-1000000000000000"), "{16");
  EXPECT_EQ(text(file + ".corrupt-1000000000000001"), "{next");
  // Past the last number that fits, nothing is moved aside and so nothing saved over it.
  std::ofstream(file + ".corrupt-999999999999999999") << "{18";
  Write("{last");
  test::LogCapture log;
  Preferences p;
  p.Open(file);
  EXPECT_TRUE(log.Contains("could not keep it aside"));
  // The bad file could not be moved, so it is still the only copy of its contents; a write and a
  // save must leave it as it is.
  p.WriteInt("a", 1);
  p.Save();
  EXPECT_EQ(text(file + ".corrupt-999999999999999999"), "{18");
  EXPECT_EQ(text(file), "{last");
}

TEST_F(Prefs, AFifoIsNotWaitedOnNorReplaced) {
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  test::LogCapture log;
  Preferences p;
  p.Open(file);  // would block forever on a blocking open
  EXPECT_TRUE(log.Contains("not a regular file; using defaults and saving nothing"));
  p.WriteInt("HighScore", 5);
  // As with suspended writes, Save returns true while saving nothing, so callers do not see an
  // error for a path that is deliberately left alone.
  EXPECT_TRUE(p.Save());
  EXPECT_TRUE(fs::is_fifo(file));
}

TEST_F(Prefs, TemporariesOfSavesCutShortAreRemovedAtOpen) {
  // Yields a process id that is surely no longer running. The child has to be waited for, since an
  // exited child keeps its id until it is reaped.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const fs::path dead = dir / (".prefs.json.tmp" + std::to_string(child));
  // This process is not in the middle of a save, so a temporary under its own id can only be a
  // leftover.
  const fs::path own = dir / (".prefs.json.tmp" + std::to_string(::getpid()));
  // The parent is still running, so a file under its id might belong to a save in progress and has
  // to stay.
  const fs::path live = dir / (".prefs.json.tmp" + std::to_string(::getppid()));
  // What follows tmp is not a process id, so the file does not count as one of these temporaries.
  const fs::path other = dir / ".prefs.json.tmpx1";
  for (const fs::path& p : {dead, own, live, other}) std::ofstream(p) << "{";
  test::LogCapture log;
  Preferences().Open(file);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_FALSE(fs::exists(own));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(log.Contains("removed 2 temporary"));
}

TEST_F(Prefs, FailedWriteIsReportedAndLeavesTheOldFile) {
  Preferences p;
  p.Open(file);
  p.WriteInt("HighScore", 5);
  ASSERT_TRUE(p.Save());
  // A folder where the temporary file would go makes the write fail, even for root.
  fs::create_directory(dir / (".prefs.json.tmp" + std::to_string(::getpid())));
  p.WriteInt("HighScore", 6);
  test::LogCapture log;
  EXPECT_FALSE(p.Save());
  EXPECT_TRUE(log.Contains("could not save"));
  Preferences q;
  q.Open(file);
  EXPECT_EQ(q.ReadInt("HighScore"), 5);
  EXPECT_TRUE(p.IsDirty());  // still to be saved
  p.SaveChanges();           // not tried again until something changes
  p.WriteInt("HighScore", 8);
  EXPECT_FALSE(p.Save());
  EXPECT_EQ(log.Lines().size(), 1u) << "the same failure is told once";
  // With the folder gone the temporary can be created again, but it takes the new value below to
  // make SaveChanges try.
  fs::remove(dir / (".prefs.json.tmp" + std::to_string(::getpid())));
  p.WriteInt("HighScore", 7);
  p.SaveChanges();
  EXPECT_FALSE(p.IsDirty());
  Preferences r;
  r.Open(file);
  EXPECT_EQ(r.ReadInt("HighScore"), 7);
}

TEST_F(Prefs, AProcessKilledWhileSavingLeavesTheOldOrTheNewFileNeverATornOne) {
  // The delay before the kill grows from 5 ms to 26 ms over the rounds, so that it lands at
  // different points of the child's saves. Later rounds start from the file an earlier one left.
  for (int round = 0; round < 8; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Preferences p;
      p.Open(file);
      const std::string big(20000, 'x');  // large enough that a write takes a while
      // Has no end on purpose: the child must never return into the test runner, and only the kill
      // stops it.
      for (int i = 0;; ++i) {
        p.WriteInt("n", i);
        p.WriteString("blob", big + std::to_string(i));
        p.Save();
      }
    }
    ::usleep(5000 + round * 3000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!fs::exists(file)) continue;  // killed before the first rename: nothing to check
    std::ifstream in(file);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // The false turns exceptions off, so a torn file gives a discarded value that can be reported
    // with its round.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "torn file after round " << round;
    ASSERT_TRUE(doc.contains("n") && doc.contains("blob"));
    // Both values come from one pass of the child's loop: if n is 12, blob must end in 12. A
    // mismatch would mean the file mixes two saves.
    EXPECT_EQ(doc["blob"].get<std::string>(),
              std::string(20000, 'x') + std::to_string(doc["n"].get<int>()));
  }
}

}  // namespace
}  // namespace bf
