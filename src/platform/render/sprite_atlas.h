#pragma once
// One texture with every sprite of the game, and the animations made of them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/image.h"

namespace bf {

/// One sprite: a rectangle of the atlas picture and its pivot.
struct SpriteFrame {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  ///< pixels in the atlas, from its top-left
  float pivotX = 0.5f;             ///< pivot as a fraction of w from the left
  float pivotY = 0.5f;             ///< pivot as a fraction of h from the top
};

/// A sprite; null means "no sprite". Points into the atlas, which outlives every user.
using Sprite = const SpriteFrame*;

/// An animation state: frames shown in order, each for frameTime seconds.
struct SpriteAnimation {
  std::string name;
  std::vector<Sprite> frames;
  float frameTime = 0.1f;
  bool loop = true;
  bool endEvent = false;  ///< raise the animator's end event after the last frame (no loop)
};

/// The atlas: built once at start-up, its sprites never changed afterwards, so they stay valid.
/// Only the pixels of a sprite may be drawn anew later (MarkChanged tells the window).
class SpriteAtlas {
 public:
  /// World units per atlas pixel: one 8-pixel map cell is 0.12 units.
  static constexpr float kUnitsPerPixel = 0.015f;

  Image image;

  /// Adds a sprite; the name must be new. Returns the stored sprite.
  Sprite AddSprite(SpriteFrame frame);
  /// Adds an animation state; frames must be sprites of this atlas.
  const SpriteAnimation* AddAnimation(SpriteAnimation animation);
  /// The sprite of that name, or null.
  Sprite Find(std::string_view name) const;
  /// The animation of that name, or null.
  const SpriteAnimation* FindAnimation(std::string_view name) const;
  const std::map<std::string, SpriteFrame, std::less<>>& Sprites() const { return sprites_; }
  /// After pixels of the picture were drawn anew: the window uploads the picture again.
  void MarkChanged() { ++revision_; }
  /// Counts MarkChanged calls.
  int Revision() const { return revision_; }
  const std::map<std::string, SpriteAnimation, std::less<>>& Animations() const {
    return animations_;
  }

 private:
  // std::map keeps element addresses stable, which Sprite relies on.
  std::map<std::string, SpriteFrame, std::less<>> sprites_;
  std::map<std::string, SpriteAnimation, std::less<>> animations_;
  int revision_ = 0;
};

}  // namespace bf
