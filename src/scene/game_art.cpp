/*
 * Turns parsed text art into the two pictures the game draws from: a sprite atlas with its
 * animations, and a tileset laid out by map code. Packing registers the drawn sprites first, then
 * the placeholder and the empty tile cells, then the animations, whose frames are looked up among
 * the sprites already there. The name lists at the top say what the game needs; what is still
 * absent at the end is reported and filled with the placeholder. A fault lowers the returned flag
 * but does not stop the build.
 */
#include "scene/game_art.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/atlas_packer.h"
#include "scene/game_art_reader.h"

namespace {

constexpr const char* kTag = "art";
constexpr int kAtlasWidth = 1024;
constexpr const char* kPlaceholder = "Placeholder";

// BuildGameAtlas checks the art against this list. A sprite that other code looks up but that is
// not named here would be absent without a report or a placeholder.
std::vector<std::string> MakeSpriteNames() {
  std::vector<std::string> names = {"Tank1",
                                    "Shell",
                                    "Castle",
                                    "CastleDestroyed",
                                    "Icon-Enemy",
                                    "Icon-Life",
                                    "Icon-StageFlag",
                                    "Solid",
                                    "Door-Top",
                                    "Door-Bottom",
                                    "Button-Pause",
                                    "Sound-On",
                                    "Sound-Off",
                                    "Joystick-Base",
                                    "Joystick-Knob",
                                    "Button-Fire",
                                    "Button-FirePressed",
                                    "DPad",
                                    "DPad-Up",
                                    "DPad-Down",
                                    "DPad-Left",
                                    "DPad-Right",
                                    "Panel-Popup",
                                    "Panel-Title",
                                    "Button",
                                    "Button-Pressed",
                                    "Button-Restart",
                                    "Button-Next",
                                    "Button-Home",
                                    "Button-Resume",
                                    "Button-Revive",
                                    "LevelButton",
                                    "LevelButton-Pressed",
                                    "Button-PagePrevious",
                                    "Button-PageNext",
                                    "GameOver"};
  for (int n = 1; n <= 5; ++n) names.push_back("Enemy" + std::to_string(n));
  for (int d = 0; d <= 9; ++d) names.push_back("Digit-" + std::to_string(d));
  for (const std::string& p : GamePowerUpSprites()) names.push_back(p);
  for (int k = 1; k <= kTileCodes; ++k) names.push_back(TileSpriteName(k));
  return names;
}

// Gives 4 tank states, 25 enemy states ("Enemy1-1" to "Enemy5-5") and 5 effects, 34 names in all.
std::vector<std::string> MakeAnimationNames() {
  std::vector<std::string> names;
  for (int level = 1; level <= 4; ++level) names.push_back("Tank1-" + std::to_string(level));
  for (int n = 1; n <= 5; ++n) {
    for (int look = 1; look <= 5; ++look) {
      names.push_back("Enemy" + std::to_string(n) + "-" + std::to_string(look));
    }
  }
  for (const char* name : {"ExplosionSmall", "ExplosionBig", "SpawnFlash", "Shield", "Water"}) {
    names.emplace_back(name);
  }
  return names;
}

// Magenta and black: impossible to miss, and outside the palette on purpose.
bf::Image PlaceholderImage() {
  bf::Image image(kTileSize, kTileSize);
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      std::uint8_t* p = image.At(x, y);
      // Halving the coordinates makes checks two pixels wide: (0, 0) and (1, 1) give 0 + 0,
      // magenta; (2, 0) gives 1 + 0, black.
      const bool on = ((x / 2) + (y / 2)) % 2 == 0;
      p[0] = on ? 255 : 0;
      p[1] = 0;
      p[2] = on ? 255 : 0;
      p[3] = 255;
    }
  }
  return image;
}

}  // namespace

const std::vector<std::string>& GamePowerUpSprites() {
  // The position in the list is the power-up type. BuildGameScene copies the pictures in this
  // order, so moving a name gives its picture to another type.
  static const std::vector<std::string> names = {
      "PowerUp-Life",   "PowerUp-LevelUp", "PowerUp-Steel", "PowerUp-Gun",
      "PowerUp-Shield", "PowerUp-Freeze",  "PowerUp-Bomb"};
  return names;
}

const std::vector<std::string>& GameSpriteNames() {
  // Built on the first call and kept for the whole run, so callers may hold the reference.
  static const std::vector<std::string> names = MakeSpriteNames();
  return names;
}

const std::vector<std::string>& GameAnimationNames() {
  static const std::vector<std::string> names = MakeAnimationNames();
  return names;
}

std::string TileSpriteName(int code) {
  return "Tile-" + std::to_string(code);
}

// Runs the reader to its end in one go. After a broken file the rest are still read, so on false
// `art` can hold a usable part of the pictures.
bool LoadGameArt(bf::TextArt& art) {
  GameArtReader reader(art);
  while (!reader.Done()) reader.ReadNext();
  return reader.Ok();
}

bf::Image BuildTileset(const bf::TextArt& art) {
  // Rounds up so that a part-filled last row still gets its height: 56 codes in 10 columns would
  // give 65 / 10 = 6 rows.
  const int rows = (kTileCodes + kTilesetColumns - 1) / kTilesetColumns;
  bf::Image tileset(kTilesetColumns * kTileSize, rows * kTileSize);
  for (int code = 1; code <= kTileCodes; ++code) {
    const bf::TextArtImage* tile = art.Find(TileSpriteName(code));
    // The cell's place comes from the code, not from a running count, so an undrawn tile leaves a
    // gap and moves no other tile.
    if (!tile) continue;
    // A 2 x 2 picture's code stands for its top-left quarter; Blit into an 8 x 8 keeps that.
    bf::Image piece(kTileSize, kTileSize);
    art.Blit(*tile, piece, 0, 0);
    // Codes start at 1 and cells at 0: code 1 lands at (0, 0), and code kTilesetColumns + 1 opens
    // the second row at y = 8.
    const int tx = (code - 1) % kTilesetColumns * kTileSize;
    const int ty = (code - 1) / kTilesetColumns * kTileSize;
    for (int y = 0; y < kTileSize; ++y) {
      // A pixel is four bytes, so one row of a tile is 8 * 4 = 32 bytes.
      std::copy_n(piece.At(0, y), kTileSize * 4, tileset.At(tx, ty + y));
    }
  }
  return tileset;
}

// Packs even when the reading failed, so that the atlas still gets its placeholders.
bool BuildGameAtlas(bf::SpriteAtlas& atlas) {
  bf::TextArt art;
  const bool loaded = LoadGameArt(art);
  return BuildGameAtlas(atlas, art, loaded);
}

bool BuildGameAtlas(bf::SpriteAtlas& atlas, const bf::TextArt& art, bool artLoaded) {
  bool ok = artLoaded;
  std::vector<const bf::TextArtImage*> sprites;
  for (const bf::TextArtImage& image : art.Images()) {
    if (!image.sprite) continue;
    // The widest picture taken is 1024 - 2 = 1022 pixels. Pack below relies on this check, and a
    // needed sprite dropped here gets the placeholder later.
    if (image.width + 2 > kAtlasWidth) {
      bf::LogError(kTag, image.file + ":" + std::to_string(image.line) + ": \"" + image.name +
                             "\" is " + std::to_string(image.width) +
                             " pixels wide; the atlas takes " + std::to_string(kAtlasWidth - 2) +
                             " at most; left out");
      ok = false;
      continue;
    }
    sprites.push_back(&image);
  }
  bf::AtlasPacker packer(kAtlasWidth);
  // Places come back in the order of the Add calls, so place i belongs to sprites[i]; the two
  // extra squares must be added after this loop to keep that match.
  for (const bf::TextArtImage* image : sprites) packer.Add(image->width, image->height);
  const int blank = packer.Add(kTileSize, kTileSize);
  const int placeholder = packer.Add(kTileSize, kTileSize);
  packer.Pack();  // cannot fail: every picture fits the width
  // The height is known only after Pack, so the image cannot be made earlier.
  atlas.image = bf::Image(kAtlasWidth, packer.Height());
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const auto& place = packer.Places()[i];
    art.Blit(*sprites[i], atlas.image, place.x, place.y);
    atlas.AddSprite({sprites[i]->name, place.x, place.y, sprites[i]->width, sprites[i]->height,
                     sprites[i]->pivotX, sprites[i]->pivotY});
  }
  const bf::Image marker = PlaceholderImage();
  const auto& mark = packer.Places()[placeholder];
  for (int y = 0; y < kTileSize; ++y) {
    std::copy_n(marker.At(0, y), kTileSize * 4, atlas.image.At(mark.x, mark.y + y));
  }
  const bf::Sprite placeholderSprite =
      atlas.AddSprite({kPlaceholder, mark.x, mark.y, kTileSize, kTileSize, 0.5f, 0.5f});

  // Codes with no picture are empty cells: they share one transparent square.
  const auto& empty = packer.Places()[blank];
  for (int code = 1; code <= kTileCodes; ++code) {
    // Must come before the check of needed names: those include each tile code, and undrawn ones
    // would otherwise count as missing and show as magenta checks.
    if (!atlas.Find(TileSpriteName(code))) {
      atlas.AddSprite({TileSpriteName(code), empty.x, empty.y, kTileSize, kTileSize, 0.5f, 0.5f});
    }
  }

  for (const bf::TextArtAnimation& source : art.Animations()) {
    bf::SpriteAnimation animation;
    animation.name = source.name;
    animation.frameTime = source.frameTime;
    animation.loop = source.loop;
    animation.endEvent = source.endEvent;
    // Names become sprites here, once, which is why the sprites are registered before this loop.
    for (const std::string& frame : source.frames) animation.frames.push_back(atlas.Find(frame));
    atlas.AddAnimation(std::move(animation));
  }

  std::string missing;
  int missingCount = 0;
  for (const std::string& name : GameSpriteNames()) {
    if (atlas.Find(name)) continue;
    atlas.AddSprite({name, mark.x, mark.y, kTileSize, kTileSize, 0.5f, 0.5f});
    // The old count is compared, so the first eight names are listed and later ones only counted;
    // both loops share the count. Ten missing names print eight and then " ...".
    if (missingCount++ < 8) missing += " " + name;
  }
  for (const std::string& name : GameAnimationNames()) {
    if (atlas.FindAnimation(name)) continue;
    // A looping state of one placeholder frame, without an end event.
    atlas.AddAnimation({name, {placeholderSprite}, 0.1f, true, false});
    if (missingCount++ < 8) missing += " " + name;
  }
  if (missingCount > 0) {
    bf::LogError(kTag, std::to_string(missingCount) +
                           " sprites or animations the game needs are not drawn (" +
                           missing.substr(1) + (missingCount > 8 ? " ..." : "") +
                           "); they show a placeholder");
    ok = false;
  }
  return ok;
}
