#pragma once
// A box trigger shape: axis-aligned in world space, reports contacts to its object's components.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class Body;
class PhysicsWorld;
class ShapeGrid;

/// Size and offset are in the object's local units (scaled by its world scale; a quarter-turn
/// rotation swaps the sides). Disabling the component, deactivating or destroying its object
/// drops its contacts silently: no contact end is reported, and overlaps begin anew later.
class BoxShape : public Component {
 public:
  // Room for the usual few contacts from the start, so a pooled copy's first hit, however late
  // in a battle, does not allocate.
  BoxShape() { contacts_.reserve(kUsualContacts); }
  explicit BoxShape(Vec2 size, Vec2 offset = {}) : size_(size), offset_(offset) {
    contacts_.reserve(kUsualContacts);
  }
  ~BoxShape() override;

  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  /// The box in world space, as of now.
  Aabb WorldBox() const;
  /// Creation order of shapes; contacts are dispatched in this order.
  std::uint32_t Id() const { return id_; }
  /// True when a physics body sits on this object or one of its parents.
  bool IsMoving() const { return moving_; }
  /// Room for `count` contacts at once: a sensor sweeping a field of bricks touches many, and
  /// a list that grows mid-battle allocates in a frame.
  void ReserveContacts(std::size_t count) { contacts_.reserve(count); }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class PhysicsWorld;
  friend class ShapeGrid;
  // What the pair search and the sweeps read of every shape they meet comes first, so a shape
  // met costs as few cache lines as can be.
  Aabb box_;  // world box as of the last update
  std::uint32_t id_ = 0;
  bool moving_ = false;      // carried by a body
  bool flying_ = false;      // its body moves in the step under way
  bool pending_ = false;     // waits in the world's list of shapes whose contacts need a look
  bool recheck_ = false;     // changed by code since the last look: look everywhere
  Body* body_ = nullptr;     // the nearest body at or above its object
  std::uint32_t stamp_ = 0;  // query de-duplication
  std::vector<BoxShape*> contacts_;  // shapes touching this one, as last reported
  Aabb start_;                       // world box at the start of the step under way (flying shapes)
  ShapeGrid* grid_ = nullptr;
  int gridSlot_ = -1;
  int gridX0_ = 0, gridY0_ = 0, gridX1_ = -2, gridY1_ = 0;
  Vec2 size_{1, 1};
  Vec2 offset_;
  bool registered_ = false;
  PhysicsWorld* world_ = nullptr;  // the world it is registered with, which outlives it
  BoxShape* nextOnObject_ = nullptr;
  int index_ = -1;  // in the world's shape list
  static constexpr std::size_t kUsualContacts = 4;
};

}  // namespace bf
