#include "platform/sdl/sdl_screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/log_capture.h"

namespace bf {
namespace {

// A device is not a kept file: refused before a byte goes to it.
TEST(SdlScreenshot, AWriteToAFullDiskIsAFailureNotASavedFile) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  test::LogCapture log;
  EXPECT_FALSE(SavePngFile(Image(2, 2), "/dev/full"));
  EXPECT_TRUE(log.Contains("/dev/full: cannot write the PNG")) << log.Lines().size();
}

TEST(SdlScreenshot, APngIsWrittenWhole) {
  const std::string path = std::string(BRICKFIRE_BINARY_DIR) + "/sdl_screenshot_test.png";
  std::filesystem::remove(path);
  ASSERT_TRUE(SavePngFile(Image(3, 2), path));
  EXPECT_GT(std::filesystem::file_size(path), 8u);
  std::filesystem::remove(path);
}

TEST(SdlScreenshot, AFailedWriteLeavesNoPartialFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(BRICKFIRE_BINARY_DIR) / "sdl_screenshot_failed";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A folder where the temporary would go: the write fails, even for root.
  fs::create_directory(dir / (".shot.png.tmp" + std::to_string(::getpid())));
  test::LogCapture log;
  EXPECT_FALSE(SavePngFile(Image(64, 64), (dir / "shot.png").string()));
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bf
