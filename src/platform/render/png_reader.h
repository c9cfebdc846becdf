#pragma once
// Reads back the PNGs the game's tools write (8-bit RGBA, not interlaced), so a committed
// picture can be compared with its sources by pixels rather than by bytes.

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/image.h"

namespace bf {

/// The picture in `bytes`, or nothing with the reason in `error` (a PNG of another colour
/// type or depth, a broken chunk, a short image).
std::optional<Image> DecodePng(std::string_view bytes, std::string* error = nullptr);

}  // namespace bf
