#pragma once
// Trigger physics: a uniform grid of static shapes, moving shapes checked every physics
// step, contact begin/end dispatch and box casts.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class Body;
class BoxShape;
class Object;

/// One box-cast hit. The pointer is valid until shapes are next added or removed: read it, do
/// not keep it.
struct CastHit {
  BoxShape* shape = nullptr;
  float distance = 0;
};

class PhysicsWorld {
 public:
  /// Boxes must overlap by more than this on both axes to touch; sharing an edge is not touching.
  static constexpr float kTouchSlop = 1e-4f;
  /// A body moves at most this far per sub-step, so nothing passes through a thin shape.
  static constexpr float kMaxSubstepTravel = 0.025f;
  static constexpr int kMaxSubsteps = 16;

  PhysicsWorld();

  /// The grid covers `bounds`; shapes outside it are still found, only more slowly.
  void SetGrid(Aabb bounds, float cellSize);

  /// One physics step of `dt`: bodies move, contacts are found and dispatched (in sub-steps
  /// when something moves fast).
  void Step(float dt);
  /// Every shape that a box of `size` centred on `origin` meets when swept along `direction`
  /// (normalised here) for `distance`, nearest first, including shapes it overlaps at the start.
  /// Only active, enabled shapes. Returns the number of hits written to `hits` (cleared first).
  int SweepBox(Vec2 origin, Vec2 size, Vec2 direction, float distance, std::vector<CastHit>& hits);
  /// Active, enabled shapes overlapping `box`.
  int OverlapBox(Aabb box, std::vector<BoxShape*>& out);

  /// Contacts currently tracked.
  int ContactCount() const { return static_cast<int>(contacts_.size()); }
  /// True when the two shapes are in contact as of the last step.
  bool InContact(const BoxShape& a, const BoxShape& b) const;
  int ShapeCount() const { return static_cast<int>(shapes_.size()); }

  // Called by shapes, bodies and objects.
  void Register(BoxShape& shape);
  void Unregister(BoxShape& shape);
  void DropContacts(BoxShape& shape);
  void MarkMoved(Object* object);
  void MarkShapeDirty(BoxShape& shape);
  void AddBody(Body& body);
  void RemoveBody(Body& body);
  void HierarchyChanged() { hierarchyDirty_ = true; }

 private:
  struct Contact {
    std::uint64_t key;
    BoxShape* a;
    BoxShape* b;
    bool operator<(const Contact& o) const { return key < o.key; }
  };
  struct Event {
    BoxShape* a;
    BoxShape* b;
    bool begin;
  };

  void Classify();
  void FlushDirty();
  void UpdateGrid(BoxShape& shape);
  void RemoveFromGrid(BoxShape& shape);
  template <class F>
  void ForEachCandidate(Aabb box, F&& f);
  void Detect();
  void Dispatch();
  static bool Touching(const Aabb& a, const Aabb& b);
  static bool Usable(const BoxShape* s);

  std::vector<BoxShape*> shapes_;
  std::vector<BoxShape*> moving_;
  std::vector<Body*> bodies_;
  std::vector<Object*> dirtyObjects_;
  std::vector<BoxShape*> dirtyShapes_;
  std::vector<std::vector<BoxShape*>> cells_;
  std::vector<BoxShape*> outside_;
  Aabb bounds_;
  float cellSize_ = 0.24f;
  int columns_ = 0, rows_ = 0;
  std::uint32_t stamp_ = 0;
  std::uint32_t nextId_ = 1;
  bool hierarchyDirty_ = true;
  std::vector<Contact> contacts_;
  std::vector<Contact> found_;
  std::vector<Event> events_;
};

}  // namespace bf
