/*
 * Checks the committed sheet of stage pictures from both sides. One test redraws the sheet from
 * the maps and compares it with the file; the other adds the pictures to a built atlas and
 * compares stage 50 with its place in the file. Both need BuildGameAtlas to succeed first.
 */
#include "scene/stage_thumbnails.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/resources.h"
#include "platform/render/png_reader.h"
#include "scene/game_art.h"
#include "support/log_capture.h"

namespace bf {
namespace {

std::optional<Image> CommittedSheet() {
  const std::string path = std::string(BRICKFIRE_SOURCE_DIR) + "/assets/" + kThumbnailSheetPath;
  const auto bytes = ReadFileText(path, std::size_t{1} << 22, nullptr);
  // A file that can't be read and one that can't be decoded both come back as nullopt.
  return bytes ? DecodePng(*bytes) : std::nullopt;
}

TEST(StageThumbnails, CommittedSheetMatchesTheMaps) {
  SpriteAtlas atlas;
  ASSERT_TRUE(BuildGameAtlas(atlas));
  const std::optional<Image> committed = CommittedSheet();
  ASSERT_TRUE(committed) << kThumbnailSheetPath << " does not read back";
  const Image drawn = DrawStageThumbnails(atlas);
  EXPECT_TRUE(committed->width == drawn.width && committed->rgba == drawn.rgba)
      << kThumbnailSheetPath << " is stale: run make_thumbnails after changing a map";
}

TEST(StageThumbnails, EveryStageGetsItsPictureFromTheSheet) {
  SpriteAtlas atlas;
  ASSERT_TRUE(BuildGameAtlas(atlas));
  // Capturing starts after the atlas is built, so only warnings from adding the thumbnails count.
  test::LogCapture log;
  EXPECT_EQ(AddStageThumbnails(atlas), 100);
  EXPECT_EQ(log.WarningCount(), 0);
  const Sprite fifty = atlas.Find(ThumbnailSpriteName(50));
  ASSERT_TRUE(fifty);
  const std::optional<Image> committed = CommittedSheet();
  ASSERT_TRUE(committed);
  // Stage 50 sits in row 4, column 9 of the sheet.
  for (int r = 0; r < kThumbnailSize; r += 11) {
    // Counted from 0, stage 50 is 49, or 4 * 10 + 9. Every eleventh pixel row is compared, at four
    // bytes a pixel.
    EXPECT_EQ(0, std::memcmp(atlas.image.At(fifty->x, fifty->y + r),
                             committed->At(9 * kThumbnailCell, 4 * kThumbnailCell + r),
                             std::size_t{4} * kThumbnailSize))
        << "row " << r;
  }
}

}  // namespace
}  // namespace bf
