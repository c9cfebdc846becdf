#pragma once
// A box trigger shape: axis-aligned in world space, reports contacts to its object's components.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class Body;

/// Size and offset are in the object's local units (scaled by its world scale; a quarter-turn
/// rotation swaps the sides). Disabling the component, deactivating or destroying its object
/// drops its contacts silently: no contact end is reported, and overlaps begin anew later.
class BoxShape : public Component {
 public:
  BoxShape() = default;
  explicit BoxShape(Vec2 size, Vec2 offset = {}) : size_(size), offset_(offset) {}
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

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  Vec2 size_{1, 1};
  Vec2 offset_;
  std::uint32_t id_ = 0;
  bool registered_ = false;
  bool moving_ = false;
  bool inGrid_ = false;
  int gridX0_ = 0, gridY0_ = 0, gridX1_ = -1, gridY1_ = -1;
  Aabb box_;                 // world box of a static shape, as of its last grid update
  int index_ = -1;           // in the world's shape list
  std::uint32_t stamp_ = 0;  // query de-duplication
  int contactCount_ = 0;
};

}  // namespace bf
