/*
 * Keeps a node of the scene tree: its activation, its parent link and a world transform computed
 * on demand. Setters store local values and mark the node and its subtree dirty; getters call
 * UpdateWorld, which refreshes the parents first and caches the result. SetPosition and
 * SetRotation turn world values into local ones through the parent. RefreshActive combines a
 * node's own flag with its parent's state, steps the components, then goes on to the children.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"

namespace bf {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Quarter turns are exact, so grid positions do not drift through a rotated parent.
void CosSin(float degrees, float* c, float* s) {
  const float turns = degrees / 90.0f;
  const float rounded = std::round(turns);
  if (std::fabs(turns - rounded) < 1e-6f) {
    // The remainder keeps the sign of the dividend, so 4 is added to bring negative turns into 0
    // to 3. For -90 degrees, rounded is -1, the first remainder is -1 and q is 3, which picks cos
    // 0 and sin -1.
    const int q = ((static_cast<int>(rounded) % 4) + 4) % 4;
    static constexpr float kCos[] = {1, 0, -1, 0};
    static constexpr float kSin[] = {0, 1, 0, -1};
    *c = kCos[q];
    *s = kSin[q];
    return;
  }
  *c = std::cos(degrees * kDegToRad);
  *s = std::sin(degrees * kDegToRad);
}

}  // namespace

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  handleIndex_ = detail::HandleRegistry::Register(this, &handleGeneration_);
}

Object::~Object() {
  // Components first: their destructors may still look at the object.
  components_.clear();
  detail::HandleRegistry::Unregister(handleIndex_);
}

void Object::SetActivated(bool active) {
  if (active_ == active) return;
  active_ = active;
  // A root has no parent to hold it back, so it counts as standing under an active one.
  RefreshActive(parent_ ? parent_->activeInTree_ : true);
}

void Object::RefreshActive(bool parentActive) {
  const bool now = parentActive && active_;
  if (now == activeInTree_) return;
  activeInTree_ = now;
  if (now) {
    // A component's step may change the list or switch this object off again, so the loop goes by
    // index, re-reads the size and stops once the state has flipped.
    for (std::size_t i = 0; i < components_.size() && activeInTree_; ++i) {
      scene_->ActivateComponent(components_[i].get());
    }
  } else {
    // Routines stop before the components are deactivated; the count spares the scheduler a call
    // when the object owns none.
    if (routineCount_ > 0 && scene_->HasRoutines()) scene_->GetRoutines().StopAll(this);
    for (std::size_t i = 0; i < components_.size() && !activeInTree_; ++i) {
      scene_->DeactivateComponent(components_[i].get());
    }
  }
  // A step above may have re-parented or toggled things; children follow the current state.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInTree_);
}

void Object::AttachComponent(Component* component, bool wantsUpdate, bool wantsPhysicsStep) {
  component->object_ = this;
  component->OnAttach();
  scene_->OnComponentAttached(component, wantsUpdate, wantsPhysicsStep);
}

void Object::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
  } else {
    scene_->OnRootChanged(this, false);
  }
}

void Object::SetParent(Object* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->IsSelfOrChildOf(this)) return;  // would make a cycle
  // World values are read before the links change, because afterwards they would be computed
  // through the new parent.
  const Vec3 worldPos = Position();
  const float worldRot = Rotation();
  const Vec2 worldScale = WorldScale();
  DetachFromParent();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
  } else {
    scene_->OnRootChanged(this, true);
  }
  if (keepWorld) {
    if (parent) {
      const Vec2 ps = parent->WorldScale();
      // Dividing by the parent's scale undoes the product in UpdateWorld: world scale 6 under a
      // parent of scale 2 gives local 3. A parent scale of 0 cannot be undone, so the local scale
      // becomes 0.
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     localScale_.z};
      localRotation_ = worldRot - parent->Rotation();
    } else {
      localScale_ = {worldScale.x, worldScale.y, localScale_.z};
      localRotation_ = worldRot;
    }
    worldDirty_ = false;  // forces SetPosition to see a fresh parent
    MarkTransformDirty();
    SetPosition(worldPos);
  } else {
    MarkTransformDirty();
  }
  if (scene_->listener_) scene_->listener_->TreeChanged();
  // Activation comes last, so component steps see the new parent and the final transform.
  RefreshActive(parent ? parent->activeInTree_ : true);
}

Object* Object::FindChild(std::string_view name) const {
  for (Object* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

bool Object::IsSelfOrChildOf(const Object* other) const {
  for (const Object* o = this; o; o = o->parent_) {
    if (o == other) return true;
  }
  return false;
}

void Object::MarkTransformDirty() {
  // This stands before the early return because the two flags are separate: an object whose world
  // values are already stale may still owe the listener a notice. While physicsDirty_ is set,
  // further moves send no more.
  if (shapeCount_ > 0 && !physicsDirty_ && scene_->listener_) {
    physicsDirty_ = true;
    scene_->listener_->ObjectMoved(*this);
  }
  if (worldDirty_) return;  // a dirty object's subtree is dirty already
  worldDirty_ = true;
  for (Object* child : children_) child->MarkTransformDirty();
}

void Object::UpdateWorld() const {
  if (!worldDirty_) return;
  if (!parent_) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = {localScale_.x, localScale_.y};
  } else {
    // Refreshing parents first keeps the rule MarkTransformDirty relies on: a clean object has
    // clean ancestors.
    parent_->UpdateWorld();
    const Vec2 p = parent_->TransformPoint({localPosition_.x, localPosition_.y});
    worldPosition_ = {p.x, p.y, parent_->worldPosition_.z + localPosition_.z};
    worldRotation_ = parent_->worldRotation_ + localRotation_;
    worldScale_ = {parent_->worldScale_.x * localScale_.x, parent_->worldScale_.y * localScale_.y};
  }
  // Most moves leave the rotation alone; cos and sin are the dear part of the update.
  if (worldRotation_ != cosSinRotation_) {
    CosSin(worldRotation_, &worldCos_, &worldSin_);
    cosSinRotation_ = worldRotation_;
  }
  worldDirty_ = false;
}

void Object::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkTransformDirty();
}

Vec3 Object::Position() const {
  UpdateWorld();
  return worldPosition_;
}

void Object::SetPosition(Vec3 world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  parent_->UpdateWorld();
  // Inverse of TransformPoint: undo translation, rotation, then scale.
  const float dx = world.x - parent_->worldPosition_.x;
  const float dy = world.y - parent_->worldPosition_.y;
  const float c = parent_->worldCos_, s = parent_->worldSin_;
  // With the parent at (10, 0), turned 90 degrees and scaled by 2, world (10, 4) gives dx 0 and dy
  // 4, then rx 4 and ry 0, so local (2, 0).
  const float rx = c * dx + s * dy;
  const float ry = -s * dx + c * dy;
  const Vec2 ps = parent_->worldScale_;
  SetLocalPosition(
      {ps.x != 0 ? rx / ps.x : 0, ps.y != 0 ? ry / ps.y : 0, world.z - parent_->worldPosition_.z});
}

void Object::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkTransformDirty();
}

float Object::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Object::SetRotation(float worldDegrees) {
  SetLocalRotation(parent_ ? worldDegrees - parent_->Rotation() : worldDegrees);
}

void Object::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkTransformDirty();
}

Vec2 Object::WorldScale() const {
  UpdateWorld();
  return worldScale_;
}

Vec2 Object::TransformPoint(Vec2 local) const {
  UpdateWorld();
  const float sx = local.x * worldScale_.x;
  const float sy = local.y * worldScale_.y;
  return {worldPosition_.x + worldCos_ * sx - worldSin_ * sy,
          worldPosition_.y + worldSin_ * sx + worldCos_ * sy};
}

}  // namespace bf
