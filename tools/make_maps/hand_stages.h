#pragma once
// The first stages, drawn by hand: open, brick-heavy, each with its own idea.

#include "picture_grid.h"

namespace bf::maps {

inline constexpr int kHandStageCount = 10;

/// Stage `stage` (1 to kHandStageCount) as drawn, with the shared places stamped on.
PictureGrid HandStage(int stage);

}  // namespace bf::maps
