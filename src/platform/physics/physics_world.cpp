#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/object.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"
#include "platform/physics/shape_grid.h"

namespace bf {
namespace {

// Two map cells: a shell's or a brick's box meets one to four of them.
constexpr float kCellSize = 0.24f;
// Moving shapes are filed by the box they swept: a cell of one and a half tanks, so they change
// cells seldom; a crowded cell keeps its order between steps, so more in it sort cheaply.
constexpr float kMoverCellSize = 0.72f;

Aabb Union(const Aabb& a, const Aabb& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

Aabb Shifted(const Aabb& a, Vec2 d) {
  return {a.min + d, a.max + d};
}

// When box `a`, moved by t * d, overlaps `b` by more than the slop on both axes: for t in the
// open interval (enter, exit). `speed` is |d| along the axis that decides `enter`.
struct Interval {
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  float speed = 0;
};

bool Overlapping(const Aabb& a, Vec2 d, const Aabb& b, Interval& out) {
  constexpr float slop = PhysicsWorld::kTouchSlop;
  const float amin[2] = {a.min.x, a.min.y}, amax[2] = {a.max.x, a.max.y};
  const float bmin[2] = {b.min.x, b.min.y}, bmax[2] = {b.max.x, b.max.y};
  const float dd[2] = {d.x, d.y};
  Interval r;
  for (int k = 0; k < 2; ++k) {
    if (amax[k] - amin[k] <= slop || bmax[k] - bmin[k] <= slop) return false;
    // Touching on this axis while lo < d * t < hi.
    const float lo = bmin[k] + slop - amax[k];
    const float hi = bmax[k] - slop - amin[k];
    if (dd[k] == 0) {
      if (!(lo < 0 && 0 < hi)) return false;
      continue;
    }
    float t0 = lo / dd[k], t1 = hi / dd[k];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > r.enter) {
      r.enter = t0;
      r.speed = std::fabs(dd[k]);
    }
    r.exit = std::min(r.exit, t1);
  }
  if (!(r.enter < r.exit)) return false;
  out = r;
  return true;
}

}  // namespace

PhysicsWorld* PhysicsWorld::Of(const Object& object) {
  return object.GetScene().Service<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld()
    : statics_(std::make_unique<ShapeGrid>(kCellSize, true, kTouchSlop)),
      movers_(std::make_unique<ShapeGrid>(kMoverCellSize, false)) {}

PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::Touching(const Aabb& a, const Aabb& b) {
  // Both axes without a branch between them: in a crowd either answer is as likely.
  const bool x = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kTouchSlop;
  const bool y = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kTouchSlop;
  return x & y;
}

bool PhysicsWorld::Usable(const BoxShape* s) {
  return s->IsEnabledInTree();
}

void PhysicsWorld::Register(BoxShape& shape) {
  Object& object = shape.GetObject();
  shape.registered_ = true;
  shape.id_ = nextId_++;
  shape.index_ = static_cast<int>(shapes_.size());
  shapes_.push_back(&shape);
  shape.nextOnObject_ = object.firstShape_;
  object.firstShape_ = &shape;
  ++object.shapeCount_;
  hierarchyDirty_ = true;
}

void PhysicsWorld::Unregister(BoxShape& shape) {
  Object& object = shape.GetObject();
  DropContacts(shape);
  if (shape.grid_) shape.grid_->Remove(shape);
  const int i = shape.index_;
  shapes_[i] = shapes_.back();
  shapes_[i]->index_ = i;
  shapes_.pop_back();
  for (BoxShape** link = &object.firstShape_; *link; link = &(*link)->nextOnObject_) {
    if (*link == &shape) {
      *link = shape.nextOnObject_;
      break;
    }
  }
  shape.registered_ = false;
  if (--object.shapeCount_ == 0) std::erase(dirtyObjects_, &object);
  if (shape.body_) std::erase(shape.body_->shapes_, &shape);
  shape.body_ = nullptr;
  std::erase(dirtyShapes_, &shape);
  if (shape.pending_) std::erase(pending_, &shape);
  // Destroyed at once by a handler in the middle of a step: forget it everywhere.
  std::erase_if(candidates_,
                [&shape](const Candidate& c) { return c.own == &shape || c.other == &shape; });
  for (Event& e : events_) {
    if (e.a == &shape || e.b == &shape) e.a = e.b = nullptr;
  }
  hierarchyDirty_ = true;
}

void PhysicsWorld::AddBody(Body& body) {
  body.index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&body);
  hierarchyDirty_ = true;
}

void PhysicsWorld::RemoveBody(Body& body) {
  const int i = body.index_;
  bodies_[i] = bodies_.back();
  bodies_[i]->index_ = i;
  bodies_.pop_back();
  for (Body*& b : flying_) {
    if (b == &body) b = nullptr;
  }
  for (BoxShape* s : body.shapes_) {
    s->body_ = nullptr;
    s->flying_ = false;
  }
  body.shapes_.clear();
  Object& object = body.GetObject();
  if (object.body_ == &body) object.body_ = nullptr;
  hierarchyDirty_ = true;
}

void PhysicsWorld::Link(BoxShape& a, BoxShape& b) {
  if (!linked_.Insert(a.id_, b.id_)) return;
  a.contacts_.push_back(&b);
  b.contacts_.push_back(&a);
  ++contactCount_;
}

void PhysicsWorld::Unlink(BoxShape& a, BoxShape& b) {
  auto drop = [](std::vector<BoxShape*>& list, BoxShape* s) {
    auto it = std::find(list.begin(), list.end(), s);
    if (it == list.end()) return false;
    *it = list.back();
    list.pop_back();
    return true;
  };
  if (drop(a.contacts_, &b) && drop(b.contacts_, &a)) {
    linked_.Erase(a.id_, b.id_);
    --contactCount_;
  }
}

bool PhysicsWorld::Linked(const BoxShape& a, const BoxShape& b) const {
  return linked_.Contains(a.id_, b.id_);
}

void PhysicsWorld::DropContacts(BoxShape& shape) {
  for (BoxShape* other : shape.contacts_) {
    std::erase(other->contacts_, &shape);
    linked_.Erase(shape.id_, other->id_);
  }
  contactCount_ -= static_cast<int>(shape.contacts_.size());
  shape.contacts_.clear();
}

void PhysicsWorld::Pend(BoxShape& shape) {
  if (shape.pending_) return;
  shape.pending_ = true;
  pending_.push_back(&shape);
}

void PhysicsWorld::Refile(BoxShape& shape) {
  shape.box_ = shape.WorldBox();
  if (shape.grid_) shape.grid_->Remove(shape);
  (shape.moving_ ? movers_ : statics_)->Insert(shape, shape.box_);
  Pend(shape);
}

void PhysicsWorld::Refresh(BoxShape& shape) {
  if (!shape.registered_ || !shape.grid_) return;
  shape.box_ = shape.WorldBox();
  shape.grid_->Move(shape, shape.box_);
  shape.recheck_ = true;
  Pend(shape);
}

void PhysicsWorld::Classify() {
  if (!hierarchyDirty_) return;
  hierarchyDirty_ = false;
  for (Body* b : bodies_) {
    b->shapes_.clear();
    b->GetObject().body_ = b;
  }
  for (BoxShape* s : shapes_) {
    Body* body = nullptr;
    for (const Object* o = &s->GetObject(); o && !body; o = o->Parent()) body = o->body_;
    s->body_ = body;
    if (body) body->shapes_.push_back(s);
    const bool moving = body != nullptr;
    if (moving != s->moving_ || !s->grid_) {
      s->moving_ = moving;
      Refile(*s);
    }
  }
}

void PhysicsWorld::FlushDirty() {
  Classify();
  for (Object* o : dirtyObjects_) {
    o->physicsDirty_ = false;
    for (BoxShape* s = o->firstShape_; s; s = s->nextOnObject_) Refresh(*s);
  }
  dirtyObjects_.clear();
  for (BoxShape* s : dirtyShapes_) Refresh(*s);
  dirtyShapes_.clear();
}

void PhysicsWorld::ReserveArea(const Aabb& area, int shapesPerCell, int moversPerCell) {
  // A field full of one-cell bricks, and what moves over it: the lists of a step reach their
  // size once, here, instead of in the middle of a battle.
  constexpr std::size_t kShapes = 4096, kMovers = 256, kEvents = 1024;
  shapesPerCell_ = shapesPerCell;
  moversPerCell_ = moversPerCell;
  statics_->Reserve(area, shapesPerCell, kShapes);
  movers_->Reserve(area, moversPerCell, kShapes);
  shapes_.reserve(std::max(shapes_.capacity(), kShapes));
  bodies_.reserve(std::max(bodies_.capacity(), kMovers));
  flying_.reserve(std::max(flying_.capacity(), kMovers));
  dirtyObjects_.reserve(std::max(dirtyObjects_.capacity(), kShapes));
  dirtyShapes_.reserve(std::max(dirtyShapes_.capacity(), kShapes));
  pending_.reserve(std::max(pending_.capacity(), kEvents));
  events_.reserve(std::max(events_.capacity(), kEvents));
  candidates_.reserve(std::max(candidates_.capacity(), kMovers));
  met_.reserve(kMetBatch);
  linked_.Reserve(kEvents * 4);
}

void PhysicsWorld::KeepRoom() {
  statics_->KeepRoom(shapesPerCell_);
  movers_->KeepRoom(moversPerCell_);
}

void PhysicsWorld::Step(float dt) {
  FlushDirty();
  flying_.clear();
  stillMovers_ = 0;
  for (Body* b : bodies_) {
    if (!b->IsEnabledInTree() || (b->velocity.x == 0 && b->velocity.y == 0)) {
      stillMovers_ += static_cast<int>(b->shapes_.size());
      continue;
    }
    flying_.push_back(b);
    for (BoxShape* s : b->shapes_) {
      s->flying_ = true;
      s->start_ = s->box_;
    }
  }
  // Bodies that a handler removes mid-step read as null.
  for (std::size_t i = 0; i < flying_.size(); ++i) {
    if (!flying_[i]) continue;
    MoveBody(i, dt);
    // Others' sweeps skip flying shapes, so each is filed by its swept box as soon as it lands.
    if (Body* b = flying_[i]) {
      for (BoxShape* s : b->shapes_) {
        if (s->flying_) movers_->Move(*s, Union(s->start_, s->box_));
        Pend(*s);
      }
    }
  }
  CheckPending();
  for (Body* b : flying_) {
    if (!b) continue;
    for (BoxShape* s : b->shapes_) s->flying_ = false;
  }
  flying_.clear();
  Dispatch();
}

void PhysicsWorld::MoveBody(std::size_t index, float dt) {
  Body& body = *flying_[index];
  float left = dt;
  Vec2 swept;  // the velocity the candidates were gathered for
  bool gather = true;
  body.swept_ = true;
  for (int stops = 0; left > 0; ++stops) {
    if (!body.IsEnabledInTree()) return;
    const Vec2 v = body.velocity;
    if (v.x == 0 && v.y == 0) return;
    const Vec2 d = v * left;
    if (stops == kMaxStops) {
      body.swept_ = false;
      Translate(body, d);
      return;
    }
    if (gather || v.x != swept.x || v.y != swept.y) {
      Gather(body, d);
      swept = v;
      gather = false;
    }
    const float stop = FirstStop();
    if (stop >= 1) {
      Translate(body, d);
      return;
    }
    if (stop > 0) Translate(body, d * stop);
    left -= left * stop;
    ReportStop(body, stop);
    if (flying_[index] != &body) return;  // a handler destroyed it
    // The rest of the path, as a fraction of what is left of it.
    const float rest = 1 - stop;
    std::erase_if(candidates_, [stop](const Candidate& c) { return c.exit <= stop; });
    for (Candidate& c : candidates_) {
      c.enter = (c.enter - stop) / rest;
      c.exit = (c.exit - stop) / rest;
    }
  }
}

void PhysicsWorld::Gather(const Body& body, Vec2 d) {
  candidates_.clear();
  for (BoxShape* a : body.shapes_) {
    if (!a->flying_ || !Usable(a)) continue;
    const Aabb box = a->box_;
    const Aabb swept = Union(box, Shifted(box, d));
    auto test = [&](BoxShape* b, const Aabb& now) {
      // The box test first: it needs no load of the shape, Usable reads its object too.
      Interval in;
      if (!Overlapping(box, d, now, in) || in.enter >= 1 || in.exit <= 0) return;
      if (b->flying_ || !Usable(b)) return;
      candidates_.push_back({a, b, in.enter, in.exit, in.speed});
    };
    const std::uint32_t stamp = ++stamp_;
    // A still shape is filed by its box; a moving one by the box it swept.
    statics_->Query(swept, stamp, test);
    if (stillMovers_ > 0) {
      movers_->Query(swept, stamp, [&](BoxShape* b, const Aabb&) { test(b, b->box_); });
    }
  }
}

float PhysicsWorld::FirstStop() const {
  float first = 1;
  for (const Candidate& c : candidates_) {
    if (c.enter >= first || !Usable(c.other) || !Usable(c.own)) continue;
    if (c.enter <= 0) {
      // Touching already, but never reported (new, or placed there by code): report it here.
      if (Touching(c.own->box_, c.other->box_) && !Linked(*c.own, *c.other)) first = 0;
      continue;
    }
    // A hair past the entry, so the boxes overlap by more than the slop where it halts.
    first = std::min(c.enter + 2 * kTouchSlop / c.speed, (c.enter + c.exit) * 0.5f);
  }
  return first;
}

void PhysicsWorld::Translate(Body& body, Vec2 d) {
  Object& o = body.GetObject();
  const std::size_t mark = dirtyObjects_.size();
  // The physics' own move is no news to the dirty list: keep the object from joining it.
  const bool wasDirty = o.physicsDirty_;
  o.physicsDirty_ = true;
  o.SetPosition(o.Position() + Vec3(d));
  o.physicsDirty_ = wasDirty;
  // Its children's marks are news only when they carry another body's shapes.
  std::size_t keep = mark;
  for (std::size_t k = mark; k < dirtyObjects_.size(); ++k) {
    Object* moved = dirtyObjects_[k];
    bool own = true;
    for (BoxShape* s = moved->firstShape_; s && own; s = s->nextOnObject_) own = s->body_ == &body;
    if (own) {
      moved->physicsDirty_ = false;
    } else {
      dirtyObjects_[keep++] = moved;
    }
  }
  dirtyObjects_.resize(keep);
  for (BoxShape* s : body.shapes_) s->box_ = s->WorldBox();
}

void PhysicsWorld::ReportStop(Body& body, float stop) {
  for (const Candidate& c : candidates_) {
    if (c.enter > stop || !Usable(c.other) || !Usable(c.own)) continue;
    if (Touching(c.own->box_, c.other->box_) && !Linked(*c.own, *c.other)) {
      Note(*c.own, *c.other, Kind::Begin);
    }
  }
  for (BoxShape* a : body.shapes_) {
    if (!a->flying_) continue;
    for (BoxShape* b : a->contacts_) {
      if (!b->flying_ && !Touching(a->box_, b->box_)) Note(*a, *b, Kind::End);
    }
  }
  Dispatch();
}

void PhysicsWorld::Note(BoxShape& a, BoxShape& b, Kind kind) {
  BoxShape* lo = &a;
  BoxShape* hi = &b;
  if (lo->id_ > hi->id_) std::swap(lo, hi);
  events_.push_back({(static_cast<std::uint64_t>(lo->id_) << 32) | hi->id_, lo, hi, kind});
}

void PhysicsWorld::CheckPending() {
  // Shapes registered by handlers during the step join here.
  FlushDirty();
  // New contacts between two moving shapes, at least one of them pending; a pair noted twice
  // here or below is reported once (Dispatch drops repeats).
  // Every pair it gives has a pending shape in it.
  // In batches of three passes, so that each waits for memory once for many pairs rather than
  // once per pair: the pairs met; those that touch or both fly, their contact look-ups
  // started; then the look-ups. A batch stays small enough to stay in the nearest cache.
  auto settle = [this] {
    std::size_t kept = 0;
    for (const MetPair& m : met_) {
      BoxShape* a = m.a;
      BoxShape* b = m.b;
      // Most pairs of a crowd neither touch nor both fly.
      const bool touching = Touching(a->box_, b->box_);
      const bool crossing = a->flying_ & b->flying_ & (a->body_ != b->body_);
      linked_.Prefetch(a->id_, b->id_);
      met_[kept] = {a, b, touching};
      kept += static_cast<std::size_t>(touching | crossing);
    }
    for (std::size_t k = 0; k < kept; ++k) {
      BoxShape* a = met_[k].a;
      BoxShape* b = met_[k].b;
      if (Linked(*a, *b) || !Usable(a) || !Usable(b)) continue;
      if (met_[k].touching) {
        Note(*a, *b, Kind::Begin);
      } else {
        // Both moved: did they meet on the way? Relative motion along straight paths.
        const Vec2 d = (a->box_.min - a->start_.min) - (b->box_.min - b->start_.min);
        Interval in;
        if (Overlapping(a->start_, d, b->start_, in) && in.enter < 1 && in.exit > 0) {
          Note(*a, *b, Kind::BeginAndEnd);
        }
      }
    }
    met_.clear();
  };
  met_.clear();
  movers_->ForEachPair(pending_, [this, &settle](BoxShape* a, BoxShape* b) {
    met_.push_back({a, b, false});
    if (met_.size() == kMetBatch) settle();
  });
  settle();
  for (BoxShape* a : pending_) {
    if (!a->grid_ || !Usable(a)) continue;
    // The touch test first: most shapes met do not touch, and it needs no load of them.
    auto begin = [a, this](BoxShape* b, const Aabb& now) {
      if (Touching(a->box_, now) && b != a && Usable(b) && !Linked(*a, *b)) {
        Note(*a, *b, Kind::Begin);
      }
    };
    const std::uint32_t seen = ++stamp_;
    if (!a->moving_) {
      movers_->Query(a->box_, seen, [&](BoxShape* b, const Aabb&) { begin(b, b->box_); });
    } else if (a->recheck_ || !(a->flying_ && a->body_ && a->body_->swept_)) {
      // A body's sweep reported every static shape it entered; one that hit its stop limit, or
      // any shape moved by code, looks again.
      statics_->Query(a->box_, seen, begin);
    }
  }
  for (BoxShape* a : pending_) {
    for (BoxShape* b : a->contacts_) {
      // A contact of two pending shapes is looked at once, from the one with the lower id.
      const bool elsewhere = b->pending_ & (b->id_ < a->id_);
      if (!(elsewhere | Touching(a->box_, b->box_))) Note(*a, *b, Kind::End);
    }
  }
  for (BoxShape* a : pending_) a->pending_ = a->recheck_ = false;
  pending_.clear();
}

void PhysicsWorld::Dispatch() {
  if (events_.empty()) return;
  for (const Event& e : events_) {
    if (e.kind == Kind::Begin) {
      Link(*e.a, *e.b);
    } else if (e.kind == Kind::End) {
      Unlink(*e.a, *e.b);
    }
  }
  // A body's stop mostly brings one event: nothing to order.
  if (events_.size() > 1) {
    std::sort(events_.begin(), events_.end());
    events_.erase(std::unique(events_.begin(), events_.end(),
                              [](const Event& x, const Event& y) { return x.key == y.key; }),
                  events_.end());
  }
  // Read through the list on every call: a shape destroyed by a handler is nulled there.
  auto call = [this](std::size_t k, bool aFirst, bool begin) {
    const Event& e = events_[k];
    if (!e.a) return false;
    if (!Usable(e.a) || !Usable(e.b)) return false;
    Object& object = (aFirst ? e.a : e.b)->GetObject();
    if (object.contactHandlers_ == 0) return true;
    // Past the last component that hears contacts there is nothing to call.
    int heard = 0;
    for (std::size_t c = 0; c < object.Components().size() && heard < object.contactHandlers_;
         ++c) {
      Component* component = object.Components()[c].get();
      if (!component->hearsContacts_) continue;
      ++heard;
      if (!component->Enabled()) continue;
      BoxShape* other = aFirst ? events_[k].b : events_[k].a;
      if (begin) {
        component->OnContactBegin(*other);
      } else {
        component->OnContactEnd(*other);
      }
      // A handler that switches either shape off cancels the rest of this pair's calls; only a
      // handler can, so the shapes are looked at again only after one ran.
      const Event& now = events_[k];
      if (!now.a || !Usable(now.a) || !Usable(now.b)) return false;
    }
    return true;
  };
  for (std::size_t k = 0; k < events_.size(); ++k) {
    const Kind kind = events_[k].kind;
    const bool begin = kind != Kind::End;
    if (call(k, true, begin) && call(k, false, begin) && kind == Kind::BeginAndEnd) {
      call(k, true, false) && call(k, false, false);
    }
  }
  events_.clear();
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
  auto test = [&](BoxShape* s, const Aabb&) {
    if (!Usable(s)) return;
    // Slab test of the centre's path against the target grown by the cast box, shrunk by the
    // slop so that sharing an edge does not count.
    const Aabb& t = s->box_;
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
  const std::uint32_t stamp = ++stamp_;
  statics_->Query(swept, stamp, test);
  movers_->Query(swept, stamp, test);
  std::sort(hits.begin(), hits.end(), [](const CastHit& a, const CastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.shape->Id() < b.shape->Id();
  });
  return static_cast<int>(hits.size());
}

}  // namespace bf
