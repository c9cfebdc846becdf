/*
 * Stores sprites and animations in maps keyed by name and hands out pointers to the stored
 * elements, which stay valid as more are added. Adding a name that is already present logs a
 * warning and returns the first entry.
 */
#include "platform/render/sprite_atlas.h"

#include "platform/core/log.h"

namespace bf {

Sprite SpriteAtlas::AddSprite(SpriteFrame frame) {
  // Copied beforehand, because the emplace may move the frame away, its name included, before the
  // warning needs it.
  std::string name = frame.name;
  auto [it, added] = sprites_.emplace(name, std::move(frame));
  if (!added) LogWarning("atlas", "sprite \"" + name + "\" added twice; keeping the first");
  return &it->second;
}

const SpriteAnimation* SpriteAtlas::AddAnimation(SpriteAnimation animation) {
  std::string name = animation.name;
  auto [it, added] = animations_.emplace(name, std::move(animation));
  if (!added) LogWarning("atlas", "animation \"" + name + "\" added twice; keeping the first");
  return &it->second;
}

Sprite SpriteAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

const SpriteAnimation* SpriteAtlas::FindAnimation(std::string_view name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : &it->second;
}

}  // namespace bf
