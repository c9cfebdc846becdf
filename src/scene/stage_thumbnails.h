#pragma once
// A small picture of every stage's map, for the stage buttons of the level page.

#include <string>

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

}  // namespace bf
