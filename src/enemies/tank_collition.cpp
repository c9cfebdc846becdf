/*
 * Mirrors what the player's sensor touches into the player's _collitions: the start of a contact
 * adds a shape whose tag counts, its end removes it. Both look the player up through
 * GameController and do nothing while there is none.
 */
#include "enemies/tank_collition.h"

#include <algorithm>

#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "platform/physics/box_shape.h"
#include "player/player.h"

namespace bf {

namespace {

bool Counts(const Object& o) {
  return o.HasTag(GameConfig::BrickTag) || o.HasTag(GameConfig::BorderTag) ||
         o.HasTag(GameConfig::WaterTag) || o.HasTag(GameConfig::StoneTag) ||
         o.HasTag(GameConfig::CastleTag) || o.HasTag(GameConfig::EnemyTag);
}

Player* ThePlayer() {
  GameController* gc = GameController::Instance.Get();
  return gc ? gc->Player1 : nullptr;
}

}  // namespace

void TankCollition::OnContactBegin(BoxShape& other) {
  Player* player = ThePlayer();
  if (!player || !Counts(other.GetObject())) return;
  auto& list = player->_collitions;
  // Keeps one entry per shape.
  if (std::none_of(list.begin(), list.end(),
                   [&](const Handle<BoxShape>& h) { return h.Is(&other); })) {
    list.emplace_back(&other);
  }
}

void TankCollition::OnContactEnd(BoxShape& other) {
  if (Player* player = ThePlayer()) {
    // No tag test here: removing an unlisted shape changes nothing.
    std::erase_if(player->_collitions, [&](const Handle<BoxShape>& h) { return h.Is(&other); });
  }
}

}  // namespace bf
