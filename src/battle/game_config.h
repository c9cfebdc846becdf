#pragma once
// Object tags: contact code decides what it touched by these.

#include <string_view>

namespace bf {

struct GameConfig {
  static constexpr std::string_view EnemyTag = "Enemy";
  static constexpr std::string_view BrickTag = "Brick";
  static constexpr std::string_view BorderTag = "Border";
  static constexpr std::string_view StoneTag = "Stone";
  static constexpr std::string_view WaterTag = "Water";
  static constexpr std::string_view CastleTag = "Castle";
  static constexpr std::string_view PlayerTag = "Player";
  static constexpr std::string_view PlayerBulletTag = "PlayerBullet";
  static constexpr std::string_view EnemyBulletTag = "EnemyBullet";
  static constexpr std::string_view UntaggedTag = "Untagged";
  static constexpr std::string_view GiftTag = "Gift";
  /// Map cells of trees; not one of the constants above, but every tree carries it.
  static constexpr std::string_view TreeTag = "Tree";
};

}  // namespace bf
