#pragma once
// Trigger physics: static shapes in a grid, bodies swept to their first new contact, contact
// begin/end dispatch and box casts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/physics/contact_set.h"

namespace bf {

class Body;
class BoxShape;
class Object;
class ShapeGrid;

/// One box-cast hit. The pointer is valid until shapes are next added or removed: read it, do
/// not keep it.
struct CastHit {
  BoxShape* shape = nullptr;
  float distance = 0;
};

class PhysicsWorld : public TransformListener {
 public:
  /// Boxes must overlap by more than this on both axes to touch; sharing an edge is not touching.
  static constexpr float kTouchSlop = 1e-4f;
  /// A body stops at most this many times in one step to report new contacts; for the rest of
  /// the step it moves on, and what it touches at the end is still reported.
  static constexpr int kMaxStops = 16;

  PhysicsWorld();
  ~PhysicsWorld();
  /// The world the scene of `object` was lent, or null (a bare scene in a test).
  static PhysicsWorld* Of(const Object& object);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One physics step of `dt`. Each moving body travels along its velocity and halts wherever
  /// one of its shapes begins touching a shape that is not itself in motion; those contacts are
  /// dispatched there (a handler may change the velocity for the rest of the step). Contacts
  /// between two bodies in motion are found along both straight paths. Everything else is
  /// dispatched at the end of the step, in the order of the shapes' ids.
  void Step(float dt);
  /// Readies the broad phase for a field: its grids cover `area` with room in every cell for
  /// `shapesPerCell` still shapes and `moversPerCell` moving ones, so bodies moving over it
  /// allocate nothing (call it once the field is known; it never shrinks).
  void ReserveArea(const Aabb& area, int shapesPerCell = 8, int moversPerCell = 8);
  /// Gives every grid cell that room again beyond what it holds now. Inactive shapes stay filed
  /// where they were last, so pooled copies parked by earlier battles fill cells a battle needs:
  /// call it as a battle begins, once its field is filed.
  void KeepRoom();
  /// Every shape that a box of `size` centred on `origin` meets when swept along `direction`
  /// (normalised here) for `distance`, nearest first, including shapes it overlaps at the start.
  /// Only active, enabled shapes. Returns the number of hits written to `hits` (cleared first).
  int SweepBox(Vec2 origin, Vec2 size, Vec2 direction, float distance, std::vector<CastHit>& hits);

  /// Contacts currently tracked.
  int ContactCount() const { return contactCount_; }
  int ShapeCount() const { return static_cast<int>(shapes_.size()); }

 private:
  friend class Body;
  friend class BoxShape;

  enum class Kind : std::uint8_t { Begin, End, BeginAndEnd };
  // A shape a moving body's shape may meet on its path: they touch while the path fraction is in
  // (enter, exit); speed is the path's length along the axis that decides the entry.
  struct Candidate {
    BoxShape* own;
    BoxShape* other;
    float enter, exit, speed;
  };
  // A pair of moving shapes the pair search met, and whether their boxes touch.
  struct MetPair {
    BoxShape* a;
    BoxShape* b;
    bool touching;
  };
  struct Event {
    std::uint64_t key;
    BoxShape* a;
    BoxShape* b;
    Kind kind;
    bool operator<(const Event& o) const { return key < o.key; }
  };

  // Reached by shapes, bodies and objects.
  void Register(BoxShape& shape);
  void Unregister(BoxShape& shape);
  void DropContacts(BoxShape& shape);
  void MarkShapeDirty(BoxShape& shape) { dirtyShapes_.push_back(&shape); }
  void AddBody(Body& body);
  void RemoveBody(Body& body);
  // Told by the scene.
  void ObjectMoved(Object& object) override { dirtyObjects_.push_back(&object); }
  void TreeChanged() override { hierarchyDirty_ = true; }

  void Classify();
  void FlushDirty();
  void Refile(BoxShape& shape);
  void Refresh(BoxShape& shape);
  void Pend(BoxShape& shape);
  void MoveBody(std::size_t index, float dt);
  void Gather(const Body& body, Vec2 d);
  float FirstStop() const;
  void Translate(Body& body, Vec2 d);
  void ReportStop(Body& body, float stop);
  void CheckPending();
  void Note(BoxShape& a, BoxShape& b, Kind kind);
  void Dispatch();
  void Link(BoxShape& a, BoxShape& b);  // a pair linked already stays as it is
  void Unlink(BoxShape& a, BoxShape& b);
  bool Linked(const BoxShape& a, const BoxShape& b) const;
  static bool Touching(const Aabb& a, const Aabb& b);
  static bool Usable(const BoxShape* s);

  std::vector<BoxShape*> shapes_;
  std::vector<Body*> bodies_;
  std::vector<Body*> flying_;  // bodies moving in the step under way
  std::vector<Object*> dirtyObjects_;
  std::vector<BoxShape*> dirtyShapes_;
  std::vector<BoxShape*> pending_;  // shapes whose contacts need a look at the end of the step
  std::unique_ptr<ShapeGrid> statics_;
  std::unique_ptr<ShapeGrid> movers_;  // filed by the box they swept in the last step
  std::uint32_t stamp_ = 0;
  std::uint32_t nextId_ = 1;
  bool hierarchyDirty_ = true;
  int shapesPerCell_ = 0, moversPerCell_ = 0;  // the room ReserveArea gave each cell
  int contactCount_ = 0;
  ContactSet linked_;    // every pair in the shapes' contact lists
  int stillMovers_ = 0;  // shapes on bodies that do not move in the step under way
  std::vector<Event> events_;
  std::vector<Candidate> candidates_;  // of the body being moved
  static constexpr std::size_t kMetBatch = 128;
  std::vector<MetPair> met_;  // of the step's pair search, a batch at a time
};

}  // namespace bf
