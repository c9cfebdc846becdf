#include "player/bullet.h"

#include "battle/game_config.h"
#include "platform/box_shape.h"
#include "platform/engine.h"

namespace bf {

void Bullet::SetTag(std::string_view t) {
  GetObject().SetTag(t);
  if (Child) Child->SetTag(t);
}

void Bullet::OnStart() {}

void Bullet::OnEnable() {
  _move = true;
  _isEffect = false;
  if (auto* shape = GetObject().GetComponent<BoxShape>()) shape->SetEnabled(true);
  if (Child) Child->SetActive(false);
}

void Bullet::OnDisable() {}

void Bullet::OnContactBegin(BoxShape& other) {
  StartRoutine(HitRoutine(Handle<BoxShape>(&other)));
}

Routine Bullet::HitRoutine(Handle<BoxShape>) {
  co_return;
}

}  // namespace bf
