#include "scene/game_art.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/render/png_reader.h"
#include "scene/game_art_reader.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;

class GameArtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A repeated run sets the suite up again: start from empty tables, not the last run's.
    atlas_ = {};
    art_ = {};
    bf::test::LogCapture log;
    atlasBuilt_ = BuildGameAtlas(atlas_);
    warnings_ = log.WarningCount();
    artLoaded_ = LoadGameArt(art_);
  }
  static bf::SpriteAtlas atlas_;
  static bf::TextArt art_;
  static bool atlasBuilt_, artLoaded_;
  static int warnings_;
};
bf::SpriteAtlas GameArtTest::atlas_;
bf::TextArt GameArtTest::art_;
bool GameArtTest::atlasBuilt_ = false;
bool GameArtTest::artLoaded_ = false;
int GameArtTest::warnings_ = 0;

TEST_F(GameArtTest, EveryNameTheGameAsksForIsDrawn) {
  EXPECT_TRUE(atlasBuilt_);
  EXPECT_EQ(warnings_, 0);
  for (const std::string& name : GameSpriteNames()) {
    const bf::Sprite sprite = atlas_.Find(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_GT(sprite->w, 0) << name;
    EXPECT_LE(sprite->x + sprite->w, atlas_.image.width) << name;
    EXPECT_LE(sprite->y + sprite->h, atlas_.image.height) << name;
  }
  for (const std::string& name : GameAnimationNames()) {
    const bf::SpriteAnimation* animation = atlas_.FindAnimation(name);
    ASSERT_NE(animation, nullptr) << name;
    ASSERT_FALSE(animation->frames.empty()) << name;
    for (bf::Sprite frame : animation->frames) EXPECT_NE(frame, nullptr) << name;
  }
  EXPECT_EQ(GamePowerUpSprites().size(), 7u);
  // Small enough for the texture limit of any phone.
  EXPECT_LE(atlas_.image.width, 2048);
  EXPECT_LE(atlas_.image.height, 2048);
}

TEST_F(GameArtTest, AnimationsPlayTheWayTheGameUsesThem) {
  struct Case {
    const char* name;
    bool loop;
    bool endEvent;
    std::size_t minFrames;
  };
  const Case cases[] = {
      {"ExplosionSmall", false, true, 2}, {"ExplosionBig", false, true, 3},
      {"SpawnFlash", true, false, 2},     {"Shield", true, false, 2},
      {"Tank1-1", true, false, 2},        {"Tank1-4", true, false, 2},
      {"Enemy3-2", true, false, 2},       {"Enemy5-5", true, false, 2},
      {"Water", true, false, 2},
  };
  for (const Case& c : cases) {
    const bf::SpriteAnimation* a = atlas_.FindAnimation(c.name);
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->loop, c.loop) << c.name;
    EXPECT_EQ(a->endEvent, c.endEvent) << c.name;
    EXPECT_GE(a->frames.size(), c.minFrames) << c.name;
  }
  // The spawn flash pulses for about the second it lives: at least one whole cycle.
  const bf::SpriteAnimation* flash = atlas_.FindAnimation("SpawnFlash");
  EXPECT_LE(flash->frameTime * flash->frames.size(), 1.0f);
  // The special look flashes: it shows more than one colouring.
  const bf::SpriteAnimation* special = atlas_.FindAnimation("Enemy1-5");
  EXPECT_NE(special->frames.front(), special->frames.back());
}

TEST_F(GameArtTest, SizesAndPivotsFitTheMapGrid) {
  for (const char* tank : {"Tank1", "Enemy1", "Enemy2", "Enemy3", "Enemy4", "Enemy5"}) {
    const bf::Sprite s = atlas_.Find(tank);
    EXPECT_EQ(s->w, 32) << tank;
    EXPECT_EQ(s->h, 32) << tank;
  }
  for (int code = 1; code <= kTileCodes; ++code) {
    const bf::Sprite s = atlas_.Find(TileSpriteName(code));
    const bf::TileKind kind = bf::TileCodes::KindOf(static_cast<std::uint32_t>(code));
    // Each picture but the brick's is one 16 px sprite drawn from its top-left code.
    const bool whole = kind != bf::TileKind::Brick && kind != bf::TileKind::Unknown &&
                       static_cast<std::uint32_t>(code) == bf::TileCodes::Base(kind);
    EXPECT_EQ(s->w, whole ? 16 : 8) << code;
    EXPECT_EQ(s->h, whole ? 16 : 8) << code;
    EXPECT_FLOAT_EQ(s->pivotX, whole ? 0.25f : 0.5f) << code;
    EXPECT_FLOAT_EQ(s->pivotY, whole ? 0.25f : 0.5f) << code;
  }
}

TEST_F(GameArtTest, OnePaletteAndEnemyKindsDifferInShape) {
  ASSERT_TRUE(artLoaded_);
  EXPECT_GE(art_.PaletteSize(), 16);
  EXPECT_LE(art_.PaletteSize(), 24);
  // A kind's silhouette (which pixels are opaque) must not be another kind's.
  std::set<std::string> silhouettes;
  for (int n = 1; n <= 5; ++n) {
    const bf::TextArtImage* tank = art_.Find("Enemy" + std::to_string(n));
    ASSERT_NE(tank, nullptr);
    std::string mask;
    for (char c : tank->pixels) mask.push_back((art_.Palette()[c] & 0xFFu) ? '#' : '.');
    silhouettes.insert(mask);
  }
  EXPECT_EQ(silhouettes.size(), 5u);
  // Armour looks and the special look are different colourings of the same kind.
  for (int n = 1; n <= 5; ++n) {
    std::set<std::string> looks;
    for (int look = 1; look <= 5; ++look) {
      looks.insert(
          art_.Find("Enemy" + std::to_string(n) + "-" + std::to_string(look) + "-a")->pixels);
    }
    EXPECT_EQ(looks.size(), 5u) << "Enemy" << n;
  }
}

TEST_F(GameArtTest, CommittedTilesetMatchesItsSources) {
  const std::string path = std::string(BRICKFIRE_SOURCE_DIR) + "/assets/Maps/tiles.png";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::string committed((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
  const bf::Image tileset = BuildTileset(art_);
  EXPECT_EQ(tileset.width, 112);
  EXPECT_EQ(tileset.height, 32);
  const std::optional<bf::Image> decoded = bf::DecodePng(committed);
  ASSERT_TRUE(decoded) << "tiles.png does not read back";
  EXPECT_TRUE(decoded->width == tileset.width && decoded->rgba == tileset.rgba)
      << "tiles.png is stale: run make_tileset after editing assets/art/tiles.txt";
  // The codes the maps use are drawn, the others are empty.
  for (int code = 1; code <= kTileCodes; ++code) {
    const int x = (code - 1) % kTilesetColumns * kTileSize;
    const int y = (code - 1) / kTilesetColumns * kTileSize;
    int opaque = 0;
    for (int dy = 0; dy < kTileSize; ++dy) {
      for (int dx = 0; dx < kTileSize; ++dx) opaque += tileset.At(x + dx, y + dy)[3] != 0;
    }
    if (bf::TileCodes::KindOf(static_cast<std::uint32_t>(code)) != bf::TileKind::Unknown) {
      EXPECT_GT(opaque, 0) << code;
    } else {
      EXPECT_EQ(opaque, 0) << code;
    }
  }
}

// A folder of assets with the real palette and one broken art file.
class BrokenArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = bf::AssetsDir();
    // One folder per test: ctest runs this fixture's tests side by side.
    dir_ = fs::path(BRICKFIRE_BINARY_DIR) /
           ("broken_art_assets_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "art");
    fs::copy_file(fs::path(saved_) / "art" / "brickfire.palette",
                  dir_ / "art" / "brickfire.palette");
    std::ofstream(dir_ / "art" / "broken.txt") << "palette brickfire\nimage Shell 2 2\nkk\nk\n";
    std::ofstream(dir_ / "art" / "wide.txt")
        << "palette brickfire\nimage Dot 1 1\nk\nimage Banner from Dot repeat 1500 1\n";
    bf::SetAssetsDir(dir_.string());
  }
  void TearDown() override {
    bf::SetAssetsDir(saved_);
    fs::remove_all(dir_);
  }
  std::string saved_;
  fs::path dir_;
};

TEST_F(BrokenArtTest, ABrokenFileIsReportedAndPlaceholdersKeepTheGameGoing) {
  bf::test::LogCapture log;
  bf::SpriteAtlas atlas;
  EXPECT_FALSE(BuildGameAtlas(atlas));
  EXPECT_TRUE(log.Contains("art/broken.txt:4:")) << (log.Lines().empty() ? "" : log.Lines()[0]);
  EXPECT_TRUE(log.Contains("not drawn"));
  EXPECT_TRUE(log.Contains("art/wide.txt:4: \"Banner\" is 1500 pixels wide"));
  EXPECT_EQ(atlas.Find("Banner"), nullptr);
  EXPECT_NE(atlas.Find("Dot"), nullptr);
  for (const std::string& name : GameSpriteNames()) EXPECT_NE(atlas.Find(name), nullptr) << name;
  for (const std::string& name : GameAnimationNames()) {
    EXPECT_NE(atlas.FindAnimation(name), nullptr) << name;
  }
}

// A start reads the art a file at a time: the palette, then the files in name order; a broken
// file is told and the reading goes on to the next.
TEST_F(BrokenArtTest, TheArtIsReadAFileAtATime) {
  bf::test::LogCapture log;
  bf::TextArt art;
  GameArtReader reader(art);
  std::vector<std::size_t> progress;
  while (!reader.Done()) {
    reader.ReadNext();
    progress.push_back(reader.FilesRead());
  }
  EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_EQ(reader.FileCount(), 3u);
  EXPECT_FALSE(reader.Ok());
  EXPECT_TRUE(log.Contains("art/broken.txt:4:"));
  EXPECT_NE(art.Find("Dot"), nullptr);
}

}  // namespace
