#pragma once
// A small picture of every stage's map, for the stage buttons of the level page.

#include <string>

#include "battle/map_file.h"

#include "platform/render/sprite_atlas.h"

namespace bf {

/// One atlas pixel per map cell, coloured like the cell's tile.
constexpr int kThumbnailSize = 56;

/// "Stage-N", the thumbnail sprite of stage N.
std::string ThumbnailSpriteName(int stage);

/// Adds the thumbnails of stages 1..100 below the atlas picture: each map cell takes the mean
/// colour of its tile's sprite. Call after BuildGameAtlas and before a window uploads the
/// atlas. A stage whose map cannot be read gets no thumbnail (one log line each). The maps are
/// parsed on a few threads that are joined before it returns.
/// Returns the number of thumbnails added.
int AddStageThumbnails(SpriteAtlas& atlas);

/// Own stages are drawn into this many thumbnails, reused page by page.
constexpr int kOwnThumbnailSlots = 8;
/// "OwnStage-K", own stage thumbnail slot K (0..kOwnThumbnailSlots - 1).
std::string OwnThumbnailSpriteName(int slot);
/// Adds the blank own stage slots below the atlas picture; call with AddStageThumbnails.
void AddOwnThumbnailSlots(SpriteAtlas& atlas);
/// Draws `map` into slot `slot` while the game runs; the atlas is marked changed so a window
/// uploads it again.
void PaintOwnThumbnail(SpriteAtlas& atlas, int slot, const MapFile& map);

}  // namespace bf
