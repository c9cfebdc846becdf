#pragma once
// How the camera's view of the world maps to screen pixels.

#include "platform/core/math.h"

namespace bf {

class Camera;

/// Pixel art stays crisp: when a whole number of screen pixels per atlas pixel shows the
/// camera's view in at least kIntegerFill of the screen, that whole number is used; otherwise
/// the exact (fractional) scale, still sampled nearest. Either way the world is drawn over the
/// whole screen: at a whole-number scale the camera sees a little more than it asked for, and
/// the screen has no black bands.
struct WorldView {
  static constexpr float kIntegerFill = 0.85f;

  Vec2 center;
  float pixelsPerUnit = 100;
  /// Screen pixels per atlas pixel.
  float pixelScale = 1.5f;
  /// Where the world is drawn, in screen pixels (y down).
  Aabb viewport;
  Vec2 screen;

  /// The view of `camera` (at `cameraPosition`) on a screen of that size; a missing camera
  /// sees the default orthographic size from the origin.
  static WorldView Compute(const Camera* camera, Vec2 cameraPosition, Vec2 screen);
  /// A world point in screen pixels (y down).
  Vec2 ToScreen(Vec2 world) const {
    return {screen.x * 0.5f + (world.x - center.x) * pixelsPerUnit,
            screen.y * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
  /// A screen pixel (y down) in world units.
  Vec2 ToWorld(Vec2 pixel) const {
    return {center.x + (pixel.x - screen.x * 0.5f) / pixelsPerUnit,
            center.y - (pixel.y - screen.y * 0.5f) / pixelsPerUnit};
  }
};

}  // namespace bf
