#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/object.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"

namespace bf {

PhysicsWorld::PhysicsWorld() {
  SetGrid({{-4.8f, -4.8f}, {4.8f, 4.8f}}, 0.24f);
}

void PhysicsWorld::SetGrid(Aabb bounds, float cellSize) {
  for (BoxShape* s : shapes_) RemoveFromGrid(*s);
  bounds_ = bounds;
  cellSize_ = cellSize;
  columns_ = std::max(1, static_cast<int>(std::ceil((bounds.max.x - bounds.min.x) / cellSize)));
  rows_ = std::max(1, static_cast<int>(std::ceil((bounds.max.y - bounds.min.y) / cellSize)));
  cells_.assign(static_cast<std::size_t>(columns_) * rows_, {});
  hierarchyDirty_ = true;
}

bool PhysicsWorld::Touching(const Aabb& a, const Aabb& b) {
  return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kTouchSlop &&
         std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kTouchSlop;
}

bool PhysicsWorld::Usable(const BoxShape* s) {
  return s->IsActiveAndEnabled();
}

void PhysicsWorld::Register(BoxShape& shape) {
  shape.registered_ = true;
  shape.id_ = nextId_++;
  shape.index_ = static_cast<int>(shapes_.size());
  shapes_.push_back(&shape);
  ++shape.GetObject().shapeCount_;
  hierarchyDirty_ = true;
}

void PhysicsWorld::Unregister(BoxShape& shape) {
  DropContacts(shape);
  RemoveFromGrid(shape);
  const int i = shape.index_;
  shapes_[i] = shapes_.back();
  shapes_[i]->index_ = i;
  shapes_.pop_back();
  shape.registered_ = false;
  --shape.GetObject().shapeCount_;
  std::erase(moving_, &shape);
  std::erase(outside_, &shape);
  std::erase(dirtyShapes_, &shape);
  std::erase(dirtyObjects_, &shape.GetObject());
  hierarchyDirty_ = true;
}

void PhysicsWorld::AddBody(Body& body) {
  bodies_.push_back(&body);
  hierarchyDirty_ = true;
}

void PhysicsWorld::RemoveBody(Body& body) {
  std::erase(bodies_, &body);
  hierarchyDirty_ = true;
}

void PhysicsWorld::DropContacts(BoxShape& shape) {
  if (shape.contactCount_ == 0) return;
  std::erase_if(contacts_, [&shape](const Contact& c) {
    if (c.a != &shape && c.b != &shape) return false;
    --c.a->contactCount_;
    --c.b->contactCount_;
    return true;
  });
}

bool PhysicsWorld::InContact(const BoxShape& a, const BoxShape& b) const {
  for (const Contact& c : contacts_) {
    if ((c.a == &a && c.b == &b) || (c.a == &b && c.b == &a)) return true;
  }
  return false;
}

void PhysicsWorld::MarkMoved(Object* object) {
  dirtyObjects_.push_back(object);
}

void PhysicsWorld::MarkShapeDirty(BoxShape& shape) {
  dirtyShapes_.push_back(&shape);
}

void PhysicsWorld::RemoveFromGrid(BoxShape& shape) {
  if (!shape.inGrid_) return;
  shape.inGrid_ = false;
  if (shape.gridX1_ < 0) {
    std::erase(outside_, &shape);
    return;
  }
  for (int y = shape.gridY0_; y <= shape.gridY1_; ++y) {
    for (int x = shape.gridX0_; x <= shape.gridX1_; ++x) {
      auto& cell = cells_[static_cast<std::size_t>(y) * columns_ + x];
      auto it = std::find(cell.begin(), cell.end(), &shape);
      if (it != cell.end()) {
        *it = cell.back();
        cell.pop_back();
      }
    }
  }
}

void PhysicsWorld::UpdateGrid(BoxShape& shape) {
  RemoveFromGrid(shape);
  if (shape.moving_) return;
  const Aabb box = shape.WorldBox();
  shape.box_ = box;
  shape.inGrid_ = true;
  if (box.min.x < bounds_.min.x || box.min.y < bounds_.min.y || box.max.x > bounds_.max.x ||
      box.max.y > bounds_.max.y) {
    shape.gridX1_ = -1;
    outside_.push_back(&shape);
    return;
  }
  shape.gridX0_ =
      std::clamp(static_cast<int>((box.min.x - bounds_.min.x) / cellSize_), 0, columns_ - 1);
  shape.gridX1_ = std::clamp(static_cast<int>((box.max.x - kTouchSlop - bounds_.min.x) / cellSize_),
                             0, columns_ - 1);
  shape.gridY0_ =
      std::clamp(static_cast<int>((box.min.y - bounds_.min.y) / cellSize_), 0, rows_ - 1);
  shape.gridY1_ = std::clamp(static_cast<int>((box.max.y - kTouchSlop - bounds_.min.y) / cellSize_),
                             0, rows_ - 1);
  for (int y = shape.gridY0_; y <= shape.gridY1_; ++y) {
    for (int x = shape.gridX0_; x <= shape.gridX1_; ++x) {
      cells_[static_cast<std::size_t>(y) * columns_ + x].push_back(&shape);
    }
  }
}

void PhysicsWorld::Classify() {
  if (!hierarchyDirty_) return;
  hierarchyDirty_ = false;
  moving_.clear();
  const std::uint32_t mark = ++stamp_;
  for (Body* b : bodies_) b->GetObject().bodyMark_ = mark;
  for (BoxShape* s : shapes_) {
    bool moving = false;
    for (const Object* o = &s->GetObject(); o && !moving; o = o->Parent()) {
      moving = o->bodyMark_ == mark;
    }
    if (moving != s->moving_ || (!moving && !s->inGrid_)) {
      s->moving_ = moving;
      UpdateGrid(*s);
    }
    if (moving) moving_.push_back(s);
  }
  std::sort(moving_.begin(), moving_.end(),
            [](const BoxShape* a, const BoxShape* b) { return a->id_ < b->id_; });
}

void PhysicsWorld::FlushDirty() {
  Classify();
  for (Object* o : dirtyObjects_) {
    o->physicsDirty_ = false;
    for (const auto& c : o->Components()) {
      if (auto* s = dynamic_cast<BoxShape*>(c.get()); s && s->registered_ && !s->moving_) {
        UpdateGrid(*s);
      }
    }
  }
  dirtyObjects_.clear();
  for (BoxShape* s : dirtyShapes_) {
    if (s->registered_ && !s->moving_) UpdateGrid(*s);
  }
  dirtyShapes_.clear();
}

template <class F>
void PhysicsWorld::ForEachCandidate(Aabb box, F&& f) {
  ++stamp_;
  const int x0 = std::clamp(static_cast<int>(std::floor((box.min.x - bounds_.min.x) / cellSize_)),
                            0, columns_ - 1);
  const int x1 = std::clamp(static_cast<int>(std::floor((box.max.x - bounds_.min.x) / cellSize_)),
                            0, columns_ - 1);
  const int y0 = std::clamp(static_cast<int>(std::floor((box.min.y - bounds_.min.y) / cellSize_)),
                            0, rows_ - 1);
  const int y1 = std::clamp(static_cast<int>(std::floor((box.max.y - bounds_.min.y) / cellSize_)),
                            0, rows_ - 1);
  const bool inside = box.max.x >= bounds_.min.x && box.min.x <= bounds_.max.x &&
                      box.max.y >= bounds_.min.y && box.min.y <= bounds_.max.y;
  if (inside) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        for (BoxShape* s : cells_[static_cast<std::size_t>(y) * columns_ + x]) {
          if (s->stamp_ == stamp_) continue;
          s->stamp_ = stamp_;
          f(s);
        }
      }
    }
  }
  for (BoxShape* s : outside_) {
    if (s->stamp_ == stamp_) continue;
    s->stamp_ = stamp_;
    f(s);
  }
}

void PhysicsWorld::Detect() {
  FlushDirty();
  found_.clear();
  const std::size_t n = moving_.size();
  for (std::size_t i = 0; i < n; ++i) {
    BoxShape* a = moving_[i];
    if (!Usable(a)) continue;
    const Aabb box = a->WorldBox();
    ForEachCandidate(box, [&](BoxShape* b) {
      if (Usable(b) && Touching(box, b->box_)) found_.push_back({0, a, b});
    });
    for (std::size_t j = i + 1; j < n; ++j) {
      BoxShape* b = moving_[j];
      if (Usable(b) && Touching(box, b->WorldBox())) found_.push_back({0, a, b});
    }
  }
  for (Contact& c : found_) {
    if (c.a->id_ > c.b->id_) std::swap(c.a, c.b);
    c.key = (static_cast<std::uint64_t>(c.a->id_) << 32) | c.b->id_;
  }
  std::sort(found_.begin(), found_.end());
  // Merge the sorted lists: new pairs begin, missing pairs end.
  events_.clear();
  std::size_t i = 0, j = 0;
  while (i < found_.size() || j < contacts_.size()) {
    if (j == contacts_.size() || (i < found_.size() && found_[i].key < contacts_[j].key)) {
      events_.push_back({found_[i].a, found_[i].b, true});
      ++found_[i].a->contactCount_;
      ++found_[i].b->contactCount_;
      ++i;
    } else if (i == found_.size() || contacts_[j].key < found_[i].key) {
      events_.push_back({contacts_[j].a, contacts_[j].b, false});
      --contacts_[j].a->contactCount_;
      --contacts_[j].b->contactCount_;
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  contacts_.swap(found_);
}

void PhysicsWorld::Dispatch() {
  // Events are copied out: handlers may start new steps of physics state (casts, drops).
  for (std::size_t k = 0; k < events_.size(); ++k) {
    const Event e = events_[k];
    for (int side = 0; side < 2; ++side) {
      BoxShape* self = side == 0 ? e.a : e.b;
      BoxShape* other = side == 0 ? e.b : e.a;
      Object& object = self->GetObject();
      for (std::size_t c = 0; c < object.Components().size(); ++c) {
        // A handler that switches either shape off cancels the rest of this pair's calls.
        if (!Usable(e.a) || !Usable(e.b)) break;
        Component* component = object.Components()[c].get();
        if (!component->Enabled()) continue;
        if (e.begin) {
          component->OnContactBegin(*other);
        } else {
          component->OnContactEnd(*other);
        }
      }
    }
  }
  events_.clear();
}

void PhysicsWorld::Step(float dt) {
  FlushDirty();
  float fastest = 0;
  for (Body* b : bodies_) {
    if (b->IsActiveAndEnabled()) fastest = std::max(fastest, b->velocity.Length());
  }
  const int substeps =
      std::clamp(static_cast<int>(std::ceil(fastest * dt / kMaxSubstepTravel)), 1, kMaxSubsteps);
  const float h = dt / substeps;
  for (int s = 0; s < substeps; ++s) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      Body* b = bodies_[i];
      if (!b->IsActiveAndEnabled() || (b->velocity.x == 0 && b->velocity.y == 0)) continue;
      Object& o = b->GetObject();
      o.SetPosition(o.Position() + Vec3(b->velocity * h));
    }
    Detect();
    Dispatch();
  }
}

int PhysicsWorld::OverlapBox(Aabb box, std::vector<BoxShape*>& out) {
  FlushDirty();
  out.clear();
  ForEachCandidate(box, [&](BoxShape* s) {
    if (Usable(s) && Touching(box, s->box_)) out.push_back(s);
  });
  for (BoxShape* s : moving_) {
    if (Usable(s) && Touching(box, s->WorldBox())) out.push_back(s);
  }
  return static_cast<int>(out.size());
}

int PhysicsWorld::SweepBox(Vec2 origin, Vec2 size, Vec2 direction, float distance,
                           std::vector<CastHit>& hits) {
  FlushDirty();
  hits.clear();
  const float len = direction.Length();
  if (len <= 0) return 0;
  const Vec2 d = direction / len;
  const Vec2 half = size * 0.5f;
  const Vec2 end = origin + d * distance;
  const Aabb swept{{std::min(origin.x, end.x) - half.x, std::min(origin.y, end.y) - half.y},
                   {std::max(origin.x, end.x) + half.x, std::max(origin.y, end.y) + half.y}};
  auto test = [&](BoxShape* s) {
    if (!Usable(s)) return;
    // Slab test of the centre's path against the target grown by the cast box, shrunk by the
    // slop so that sharing an edge does not count.
    const Aabb t = s->moving_ ? s->WorldBox() : s->box_;
    const float minX = t.min.x - half.x + kTouchSlop, maxX = t.max.x + half.x - kTouchSlop;
    const float minY = t.min.y - half.y + kTouchSlop, maxY = t.max.y + half.y - kTouchSlop;
    float enter = 0, exit = distance;
    const float axisO[2] = {origin.x, origin.y}, axisD[2] = {d.x, d.y};
    const float lo[2] = {minX, minY}, hi[2] = {maxX, maxY};
    for (int k = 0; k < 2; ++k) {
      if (std::fabs(axisD[k]) < 1e-9f) {
        if (axisO[k] <= lo[k] || axisO[k] >= hi[k]) return;
        continue;
      }
      float t0 = (lo[k] - axisO[k]) / axisD[k];
      float t1 = (hi[k] - axisO[k]) / axisD[k];
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      exit = std::min(exit, t1);
      if (enter > exit) return;
    }
    if (exit <= 0) return;
    hits.push_back({s, enter});
  };
  ForEachCandidate(swept, test);
  for (BoxShape* s : moving_) {
    if (s->stamp_ != stamp_) test(s);
  }
  std::sort(hits.begin(), hits.end(), [](const CastHit& a, const CastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.shape->Id() < b.shape->Id();
  });
  return static_cast<int>(hits.size());
}

}  // namespace bf
