/*
 * Finds or builds four pools on child objects and publishes them through static handles, so
 * DespawnAll works without an instance.
 */
#include "battle/game_pool.h"

#include <string>

#include "battle/game_helper.h"
#include "platform/core/scene.h"

namespace bf {

void GamePool::OnCreate() {
  Tank = CreatePool("Tank");
  Bullet = CreatePool("Bullet");
  Effect = CreatePool("Effect");
  Item = CreatePool("Item");
}

bf::Pool* GamePool::CreatePool(std::string_view poolName) {
  Object& self = GetObject();
  if (Object* child = self.FindChild(poolName)) {
    if (auto* pool = child->Get<bf::Pool>()) return pool;
    return &child->Add<bf::Pool>();
  }
  Object& object = self.GetScene().CreateObject(std::string(poolName), &self);
  return &object.Add<bf::Pool>();
}

void GamePool::InitPools() {
  // The children must be gone at once: CreatePool looks them up by name and would otherwise pick
  // up an old pool.
  GameHelper::DeleteDestroyImmediateAllChilds(GetObject());
  Tank = CreatePool("Tank");
  Bullet = CreatePool("Bullet");
  Effect = CreatePool("Effect");
  Item = CreatePool("Item");
}

void GamePool::DespawnAll() {
  for (const Handle<bf::Pool>* pool : {&Item, &Effect, &Tank, &Bullet}) {
    // An empty handle is skipped, so this may run before the pools exist.
    if (bf::Pool* p = pool->Get()) p->DespawnAll();
  }
}

}  // namespace bf
