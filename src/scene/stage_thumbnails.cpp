#include "scene/stage_thumbnails.h"

#include <algorithm>
#include <array>
#include <vector>

#include "battle/game_data.h"
#include "battle/map_file.h"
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
  return {static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
          static_cast<std::uint8_t>(sum[2] / n), 255};
}

}  // namespace

std::string ThumbnailSpriteName(int stage) {
  return "Stage-" + std::to_string(stage);
}

int AddStageThumbnails(SpriteAtlas& atlas) {
  std::array<Rgba, kTileCodes + 1> colours{};
  for (int code = 1; code <= kTileCodes; ++code) {
    colours[static_cast<std::size_t>(code)] = MeanColour(atlas, atlas.Find(TileSpriteName(code)));
  }
  const Rgba floor{0, 0, 0, 255};
  constexpr int kCell = kThumbnailSize + 1;
  const int width = atlas.image.width;
  const int perRow = std::max(1, width / kCell);
  const int stages = GameData::kLastStage;
  const int rows = (stages + perRow - 1) / perRow;
  const int top = atlas.image.height + 1;
  Image grown(width, top + rows * kCell);
  std::copy(atlas.image.rgba.begin(), atlas.image.rgba.end(), grown.rgba.begin());
  int added = 0;
  MapFile map;
  for (int stage = 1; stage <= stages; ++stage) {
    if (!MapFile::Load(MapFile::PathOf(stage), kTileCodes, map)) continue;
    const int ox = (stage - 1) % perRow * kCell;
    const int oy = top + (stage - 1) / perRow * kCell;
    for (int r = 0; r < kThumbnailSize; ++r) {
      for (int c = 0; c < kThumbnailSize; ++c)
        std::copy_n(floor.data(), 4, grown.At(ox + c, oy + r));
    }
    for (const MapLayer& layer : map.layers) {
      if (layer.name == "RockProtect") continue;
      const bool tree = layer.name == "Tree";
      for (int r = 0; r < std::min(map.height, kThumbnailSize); ++r) {
        for (int c = 0; c < std::min(map.width, kThumbnailSize); ++c) {
          const std::uint32_t code = layer.data[static_cast<std::size_t>(c + r * map.width)];
          if (code < 1 || code > static_cast<std::uint32_t>(kTileCodes)) continue;
          const Rgba& colour = colours[code];
          if (colour[3] == 0) continue;
          // A tree's code stands for its whole 2 x 2 square.
          const int span = tree ? 2 : 1;
          for (int dy = 0; dy < span && r + dy < kThumbnailSize; ++dy) {
            for (int dx = 0; dx < span && c + dx < kThumbnailSize; ++dx) {
              std::copy_n(colour.data(), 4, grown.At(ox + c + dx, oy + r + dy));
            }
          }
        }
      }
    }
    atlas.AddSprite(
        {ThumbnailSpriteName(stage), ox, oy, kThumbnailSize, kThumbnailSize, 0.5f, 0.5f});
    ++added;
  }
  atlas.image = std::move(grown);
  return added;
}

}  // namespace bf
