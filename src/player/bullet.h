#pragma once
// A shell: flies until its own shape touches something, then resolves the hit.

#include <string_view>

#include "battle/move_direction.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace bf {

class BoxShape;

/// One template serves both sides; the shooter sets the side by tag ("PlayerBullet" or
/// "EnemyBullet") right after placing it.
class Bullet : public Component {
 public:
  /// The blast: a child with the blast shape and a BulletCollider, off in flight.
  Object* Child = nullptr;
  MoveDirection Direct = MoveDirection::Up;
  /// True until the first counted hit of this flight stopped the shell.
  bool _move = true;
  /// The blast breaks steel (a level-4 player tank's shells only).
  bool CanDestroyStone = false;
  bool _isEffect = false;

  /// Tags the shell and its blast.
  void SetTag(std::string_view t);

  void OnStart() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnContactBegin(BoxShape& other) override;

 private:
  Routine HitRoutine(Handle<BoxShape> other);
};

}  // namespace bf
