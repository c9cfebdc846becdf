#include "platform/sdl/sdl_screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/log_capture.h"

namespace bf {
namespace {

// A small PNG fits the write buffer whole, so only the final close meets the full disk.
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

}  // namespace
}  // namespace bf
