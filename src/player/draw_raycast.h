#pragma once
// One obstacle probe of the player's tank: sweeps a thin box outwards from one side.

#include <vector>

#include "battle/move_direction.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace bf {

class BasicPlayerMove;

/// Sits on its own child of the tank's root (not of the turning body), so its offset stays
/// axis-aligned. Only the probes facing the mover's current direction sweep.
class DrawRaycast : public Component {
 public:
  // A thin probe along a tank's side meets a few cells and the tank's own shapes; room for
  // them from the start, so the first sweeps of a battle do not grow the list.
  DrawRaycast() { _hits.reserve(kUsualHits); }

  MoveDirection Direction = MoveDirection::Up;
  /// Which half of the side it covers; only in the probe's name.
  MoveDirection DirectionPredict = MoveDirection::Up;
  bool Hit = false;
  /// Kept for the record; no operation reads it.
  CastHit HitObj;
  BasicPlayerMove* Actor = nullptr;
  float _distance = 0.04f;
  Vec2 BoxSize{0, 0};

  /// Refreshes Hit and hitObj when this probe faces the mover's direction.
  void CheckCollition();
  /// What a tank cannot drive through within reach of this probe, whichever way the mover
  /// faces now (the computer player asks before it turns); null when the way is free.
  Object* FindBlock();
  Vec3 GetDircetionVector(MoveDirection direction) const;
  /// The object of the blocking hit of the last sweep, or empty.
  Object* HitObject() const { return hitObj.Get(); }

 private:
  static constexpr std::size_t kUsualHits = 32;
  std::vector<CastHit> _hits;  // reused by every sweep

 public:
  Handle<Object> hitObj;
};

}  // namespace bf
