#pragma once
// What one frame draws: textured quads in screen pixels, sorted back to front.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

/// Which picture a quad samples: the sprite atlas, the pixel font, or none (a filled box).
enum class DrawTexture : std::uint8_t { Atlas, Font, None };

/// One quad. Destinations are whole screen pixels, (0, 0) top-left, y down; the source is a
/// rectangle of the texture in its pixels.
struct DrawItem {
  std::uint64_t key = 0;  ///< draw order: lower first
  DrawTexture texture = DrawTexture::Atlas;
  bool mirrorX = false;
  bool mirrorY = false;
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  float x = 0, y = 0, w = 0, h = 0;
  /// Clockwise degrees about (x + cx, y + cy).
  float angle = 0;
  float cx = 0, cy = 0;
  Color color;
  /// The atlas sprite drawn, when it is one (back ends may know more about it).
  Sprite sprite = nullptr;
  /// From a static-layer sprite: back ends may draw it from a cached picture.
  bool staticLayer = false;
  /// Pixels outside this box are not drawn.
  Aabb clip;
};

/// Reused from frame to frame: once its storage has grown to a frame's size, filling and
/// sorting it allocate nothing.
class RenderList {
 public:
  /// The world's quads draw first, then the screen pass's.
  static constexpr int kWorldLayer = 0;
  static constexpr int kScreenLayer = 1;

  /// World quads first, then each canvas; within them by layer, then creation order.
  static std::uint64_t Key(int layer, int order, std::uint32_t sequence) {
    const std::uint64_t o = static_cast<std::uint16_t>(order + 32768);
    return (static_cast<std::uint64_t>(layer & 0xFF) << 48) | (o << 32) | sequence;
  }

  void Clear() { items_.clear(); }
  void Add(const DrawItem& item) { items_.push_back(item); }
  DrawItem& Back() { return items_.back(); }
  void Sort();
  const std::vector<DrawItem>& Items() const { return items_; }
  std::vector<DrawItem>& Items() { return items_; }
  int Size() const { return static_cast<int>(items_.size()); }
  /// A hash of everything the list draws: two lists with the same fingerprint draw the same
  /// pixels, so a back end may keep the last picture instead of drawing it again.
  std::uint64_t Fingerprint() const;

  /// The screen is cleared with this; outside the world viewport stays black (letterbox).
  Color background{0, 0, 0, 1};
  Aabb viewport;

 private:
  std::vector<DrawItem> items_;
};

}  // namespace bf
