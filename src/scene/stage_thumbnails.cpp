/*
 * Builds the stage pictures and packs them into the game atlas below what it already holds. Pixels
 * come from the ready-made sheet or, failing that, from the maps, where each tile code is painted
 * in the mean colour of its sprite. Both Add functions allocate a taller image of the same width,
 * copy the old pixels to its start, register sprites by name and swap the image in.
 * PaintOwnThumbnail draws into slots that AddOwnThumbnailSlots registered, so those must be added
 * first.
 */
#include "scene/stage_thumbnails.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "battle/game_data.h"
#include "battle/map_file.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/png_reader.h"
#include "scene/game_art.h"

namespace bf {

namespace {

using Rgba = std::array<std::uint8_t, 4>;

// The mean opaque colour of a sprite; clear when it has no opaque pixel.
Rgba MeanColour(const SpriteAtlas& atlas, Sprite sprite) {
  if (!sprite) return {0, 0, 0, 0};
  unsigned long sum[3] = {0, 0, 0}, n = 0;
  for (int y = sprite->y; y < sprite->y + sprite->h; ++y) {
    for (int x = sprite->x; x < sprite->x + sprite->w; ++x) {
      const std::uint8_t* p = atlas.image.At(x, y);
      if (p[3] < 128) continue;
      sum[0] += p[0];
      sum[1] += p[1];
      sum[2] += p[2];
      ++n;
    }
  }
  if (n == 0) return {0, 0, 0, 0};
  // Integer division drops the fraction: reds of 100 and 201 sum to 301 and give 150. Alpha
  // becomes 255 whatever the source pixels had, so an alpha of 0 can only mean "no colour".
  return {static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
          static_cast<std::uint8_t>(sum[2] / n), 255};
}

// The table is indexed by tile code, hence the extra element: entry 0 stays clear, as does a code
// whose sprite is missing. DrawThumbnail skips clear entries.
std::array<Rgba, kTileCodes + 1> TileColours(const SpriteAtlas& atlas) {
  std::array<Rgba, kTileCodes + 1> colours{};
  for (int code = 1; code <= kTileCodes; ++code) {
    colours[static_cast<std::size_t>(code)] = MeanColour(atlas, atlas.Find(TileSpriteName(code)));
  }
  return colours;
}

// One map cell a pixel at (ox, oy) of `sheet`, on a black floor.
void DrawThumbnail(Image& sheet, int ox, int oy, const MapFile& map,
                   const std::array<Rgba, kTileCodes + 1>& colours) {
  const Rgba floor{0, 0, 0, 255};
  // The whole square is filled first, so a small map is padded with black and a reused slot loses
  // its previous picture.
  for (int r = 0; r < kThumbnailSize; ++r) {
    for (int c = 0; c < kThumbnailSize; ++c) std::copy_n(floor.data(), 4, sheet.At(ox + c, oy + r));
  }
  // Layers are painted in the map's order: where two have a tile in the same cell, the later one
  // covers the earlier.
  for (const MapLayer& layer : map.layers) {
    if (layer.name == "RockProtect") continue;
    const bool tree = layer.name == "Tree";
    for (int r = 0; r < std::min(map.height, kThumbnailSize); ++r) {
      for (int c = 0; c < std::min(map.width, kThumbnailSize); ++c) {
        // Cells lie row by row: in a map 56 wide, column 3 of row 2 is element 3 + 2 * 56 = 115. A
        // larger map is cut at the picture's edge but still steps by its own width.
        const std::uint32_t code = layer.data[static_cast<std::size_t>(c + r * map.width)];
        if (code < 1 || code > static_cast<std::uint32_t>(kTileCodes)) continue;
        const Rgba& colour = colours[code];
        if (colour[3] == 0) continue;
        // A tree's code stands for its whole 2 x 2 square.
        const int span = tree ? 2 : 1;
        // The square grows right and down and is clipped: a tree in column 55 paints only that
        // column, so it stays out of the neighbouring cell.
        for (int dy = 0; dy < span && r + dy < kThumbnailSize; ++dy) {
          for (int dx = 0; dx < span && c + dx < kThumbnailSize; ++dx) {
            std::copy_n(colour.data(), 4, sheet.At(ox + c + dx, oy + r + dy));
          }
        }
      }
    }
  }
}

// Reading is cheap and stays here; parsing a hundred maps is most of the cost, so it is shared
// out over a few threads, each on its own maps, all joined before this returns.
std::vector<char> ReadMaps(std::vector<MapFile>& maps) {
  const std::size_t n = maps.size();
  // The workers take an empty fault to mean that the text was read.
  std::vector<std::string> texts(n), faults(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string path = MapFile::PathOf(static_cast<int>(i) + 1);
    if (auto file = AssetPath(path + ".json")) {
      std::string error;
      if (auto text = ReadFileText(*file, MapFile::kMaxBytes, &error)) {
        texts[i] = std::move(*text);
      } else {
        faults[i] = error;
      }
    } else {
      faults[i] = "not a path inside the assets folder";
    }
  }
  // These are chars because the threads write neighbouring elements at once; vector<bool> packs
  // its elements together, which would make those writes a data race.
  std::vector<char> ok(n, 0);
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
  // worker.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  auto work = [&](unsigned w) {
    // Each worker strides over the list: with 4 workers, worker 1 takes indexes 1, 5, 9 and so on,
    // so no two write the same element.
    for (std::size_t i = w; i < n; i += workers) {
      if (faults[i].empty()) ok[i] = MapFile::Parse(texts[i], kTileCodes, maps[i], faults[i]);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work, w);
  // The calling thread does share 0 itself, so a single worker starts no thread.
  work(0);
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < n; ++i) {
    if (!ok[i]) {
      LogError("map", MapFile::PathOf(static_cast<int>(i) + 1) + ": " + faults[i] +
                          "; its stage button shows no picture");
    }
  }
  return ok;
}

}  // namespace

std::string ThumbnailSpriteName(int stage) {
  return "Stage-" + std::to_string(stage);
}

Image DrawStageThumbnails(const SpriteAtlas& atlas) {
  const std::array<Rgba, kTileCodes + 1> colours = TileColours(atlas);
  constexpr int stages = GameData::kLastStage;
  Image sheet(kThumbnailSheetColumns * kThumbnailCell,
              (stages + kThumbnailSheetColumns - 1) / kThumbnailSheetColumns * kThumbnailCell);
  std::vector<MapFile> maps(static_cast<std::size_t>(stages));
  const std::vector<char> read = ReadMaps(maps);
  for (int stage = 1; stage <= stages; ++stage) {
    if (!read[static_cast<std::size_t>(stage - 1)]) continue;
    // Stage 37 goes to column 36 % 10 = 6 and row 36 / 10 = 3, which is pixel (342, 171) with
    // cells of 57.
    DrawThumbnail(sheet, (stage - 1) % kThumbnailSheetColumns * kThumbnailCell,
                  (stage - 1) / kThumbnailSheetColumns * kThumbnailCell,
                  maps[static_cast<std::size_t>(stage - 1)], colours);
  }
  return sheet;
}

int AddStageThumbnails(SpriteAtlas& atlas) {
  // The committed sheet costs one small PNG; drawing it parses all hundred maps, which is
  // most of a start's work, so that is only the fallback.
  std::optional<Image> sheet;
  // This text stands when AssetPath gives nothing; the later steps put their own reason in its
  // place.
  std::string error = "not a path inside the assets folder";
  if (auto path = AssetPath(kThumbnailSheetPath)) {
    if (auto bytes = ReadFileText(*path, std::size_t{1} << 22, &error))
      sheet = DecodePng(*bytes, &error);
  }
  const Image expected = [] {
    Image size;
    size.width = kThumbnailSheetColumns * kThumbnailCell;
    size.height = (GameData::kLastStage + kThumbnailSheetColumns - 1) / kThumbnailSheetColumns *
                  kThumbnailCell;
    return size;
  }();
  // The copy loop below works out positions from the constants alone, so a sheet of another size
  // would be read at the wrong places or past its end.
  if (sheet && (sheet->width != expected.width || sheet->height != expected.height)) {
    error = "a picture of the wrong size";
    sheet.reset();
  }
  if (!sheet) {
    LogWarning("map", std::string(kThumbnailSheetPath) + ": " + error +
                          "; drawing the stage pictures from the maps instead");
    sheet = DrawStageThumbnails(atlas);
  }

  constexpr int kCell = kThumbnailCell;
  const int width = atlas.image.width;
  const int perRow = std::max(1, width / kCell);
  const int stages = GameData::kLastStage;
  const int rows = (stages + perRow - 1) / perRow;
  const int top = atlas.image.height + 1;
  Image grown(width, top + rows * kCell);
  // One plain copy is enough because the width is unchanged: old rows keep their offsets, and
  // sprites already registered keep their coordinates.
  std::copy(atlas.image.rgba.begin(), atlas.image.rgba.end(), grown.rgba.begin());
  int added = 0;
  for (int stage = 1; stage <= stages; ++stage) {
    const int sx = (stage - 1) % kThumbnailSheetColumns * kCell;
    const int sy = (stage - 1) / kThumbnailSheetColumns * kCell;
    // DrawThumbnail makes each pixel of a picture opaque, so one clear corner is enough to tell an
    // empty cell.
    if (sheet->At(sx, sy)[3] == 0) continue;  // its map could not be read
    // The atlas has its own number of columns: at a width of 1024 there are 1024 / 57 = 17, so
    // stage 20 lands in column 19 % 17 = 2 of row 1.
    const int ox = (stage - 1) % perRow * kCell;
    const int oy = top + (stage - 1) / perRow * kCell;
    for (int r = 0; r < kThumbnailSize; ++r) {
      std::copy_n(sheet->At(sx, sy + r), std::size_t{4} * kThumbnailSize, grown.At(ox, oy + r));
    }
    atlas.AddSprite(
        {ThumbnailSpriteName(stage), ox, oy, kThumbnailSize, kThumbnailSize, 0.5f, 0.5f});
    ++added;
  }
  atlas.image = std::move(grown);
  return added;
}

std::string OwnThumbnailSpriteName(int slot) {
  return "OwnStage-" + std::to_string(slot);
}

void AddOwnThumbnailSlots(SpriteAtlas& atlas) {
  const int perRow = std::max(1, atlas.image.width / kThumbnailCell);
  const int rows = (kOwnThumbnailSlots + perRow - 1) / perRow;
  const int top = atlas.image.height + 1;
  Image grown(atlas.image.width, top + rows * kThumbnailCell);
  std::copy(atlas.image.rgba.begin(), atlas.image.rgba.end(), grown.rgba.begin());
  for (int slot = 0; slot < kOwnThumbnailSlots; ++slot) {
    atlas.AddSprite({OwnThumbnailSpriteName(slot), slot % perRow * kThumbnailCell,
                     top + slot / perRow * kThumbnailCell, kThumbnailSize, kThumbnailSize, 0.5f,
                     0.5f});
  }
  atlas.image = std::move(grown);
}

void PaintOwnThumbnail(SpriteAtlas& atlas, int slot, const MapFile& map) {
  Sprite sprite = atlas.Find(OwnThumbnailSpriteName(slot));
  if (!sprite) return;
  // The tile colours are averaged afresh on each call, from the sprites as the atlas holds them
  // now.
  DrawThumbnail(atlas.image, sprite->x, sprite->y, map, TileColours(atlas));
  atlas.MarkChanged();
}

}  // namespace bf
