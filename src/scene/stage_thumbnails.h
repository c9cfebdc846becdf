#pragma once
// A small picture of every stage's map, for the stage buttons of the level page.

#include <string>

#include "battle/map_file.h"
#include "platform/render/image.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

/// One atlas pixel per map cell, coloured like the cell's tile.
constexpr int kThumbnailSize = 56;
/// The committed sheet of every stage's picture, in the assets folder: kThumbnailSheetColumns
/// to a row, each in a cell one pixel wider and taller than the picture. A stage whose map
/// could not be read leaves its cell clear.
constexpr const char* kThumbnailSheetPath = "Maps/thumbnails.png";
constexpr int kThumbnailSheetColumns = 10;
constexpr int kThumbnailCell = kThumbnailSize + 1;

/// "Stage-N", the thumbnail sprite of stage N.
std::string ThumbnailSpriteName(int stage);

/// The sheet drawn from the maps: each map cell takes the mean colour of its tile's sprite in
/// `atlas` (built by BuildGameAtlas). A stage whose map cannot be read is left clear (one log
/// line each). The maps are parsed on a few threads that are joined before it returns.
Image DrawStageThumbnails(const SpriteAtlas& atlas);

/// Adds the thumbnails of stages 1..100 below the atlas picture, from the committed sheet (or,
/// when it is missing or broken, drawn from the maps, with one log line). Call after
/// BuildGameAtlas and before a window uploads the atlas. Returns the number added.
int AddStageThumbnails(SpriteAtlas& atlas);

/// Own stages are drawn into this many thumbnails, reused page by page.
constexpr int kOwnThumbnailSlots = 8;
/// "OwnStage-K", own stage thumbnail slot K (0..kOwnThumbnailSlots - 1).
std::string OwnThumbnailSpriteName(int slot);
/// Adds blank slots for own stages below the atlas picture; call before a window uploads it.
void AddOwnThumbnailSlots(SpriteAtlas& atlas);
/// Draws `map` into slot `slot` while the game runs; the atlas is marked changed so a window
/// uploads it again.
void PaintOwnThumbnail(SpriteAtlas& atlas, int slot, const MapFile& map);

}  // namespace bf
