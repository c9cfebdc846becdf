#pragma once
// A physics body: moves its object by a velocity in each physics step, and makes the shapes on
// it and its children "moving", so their contacts are tracked.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class BoxShape;
class PhysicsWorld;

class Body : public Component {
 public:
  Body() { shapes_.reserve(2); }  // a tank's hull and its sensors' few
  ~Body() override;
  /// World units per second.
  Vec2 velocity;

 private:
  friend class PhysicsWorld;
  void OnAttach() override;
  PhysicsWorld* world_ = nullptr;  // the world it joined, which outlives it
  std::vector<BoxShape*> shapes_;  // the shapes it carries (as of the last hierarchy change)
  int index_ = -1;                 // in the world's body list
  bool swept_ = false;             // every static contact of this step's path was reported
};

}  // namespace bf
