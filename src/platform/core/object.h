#pragma once
// A scene object: name, tag, active flag, place in the hierarchy, transform and components.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace bf {

class Body;
class BoxShape;
class Component;
class Scene;

/// Scene objects are made and owned by the Scene (Scene::CreateObject) and destroyed through it.
/// Only z rotations in multiples of 90 degrees are expected; any angle works.
class Object {
 public:
  Object(Scene& scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Scene& GetScene() const { return *scene_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_ = tag; }
  bool HasTag(std::string_view tag) const { return tag_ == tag; }

  /// Own flag; the object is active in the tree when it and all its parents are.
  bool IsActive() const { return active_; }
  bool IsActiveInTree() const { return activeInTree_; }
  /// Runs the creation and activation, or deactivation, steps of the components whose state
  /// changes.
  void SetActivated(bool active);
  void Activate() { SetActivated(true); }
  void Deactivate() { SetActivated(false); }

  Object* Parent() const { return parent_; }
  /// Re-parents (null = scene root). Keeps the world position, rotation and scale when asked.
  void SetParent(Object* parent, bool keepWorld = true);
  const std::vector<Object*>& Children() const { return children_; }
  /// Room for `count` children, so an object that gathers many (a map's cells, and the shells
  /// that join them in flight) takes a new one in mid-battle without growing its list.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Object* Child(int index) const { return children_.at(index); }
  /// The first direct child of that name, or null.
  Object* FindChild(std::string_view name) const;
  /// True if `other` is this object or one of its ancestors.
  bool IsSelfOrChildOf(const Object* other) const;

  // Transform. World values follow the parent chain; child positions follow the parent's
  // rotation and scale.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  /// World scale (product of the local scales up the chain).
  Vec2 WorldScale() const;
  /// A point in this object's local space, in world space.
  Vec2 TransformPoint(Vec2 local) const;

  /// Adds a component. On an active object outside a scene load its creation and enable
  /// steps run at once; otherwise they wait for activation (or the end of the load).
  template <class T, class... Args>
  T& Add(Args&&... args);
  /// The first component of type T (or derived), or null.
  template <class T>
  T* Get() const;
  /// The first T on this object or its descendants, depth first.
  template <class T>
  T* FindInChildren(bool includeInactive = false) const;
  template <class T>
  void FindAllInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  Handle<Object> GetHandle() { return Handle<Object>(this); }
  std::uint32_t HandleIndex() const { return handleIndex_; }
  std::uint32_t HandleGeneration() const { return handleGeneration_; }

  /// Marked for destruction at the end of the frame.
  bool IsDestroying() const { return destroying_; }
  /// Persistent objects survive Scene::Load.
  void SetPersistent(bool persistent) { persistent_ = persistent; }
  bool IsPersistent() const { return persistent_; }

 private:
  friend class Scene;
  friend class PhysicsWorld;
  friend class BoxShape;
  friend class RoutineScheduler;

  void AttachComponent(Component* component, bool wantsUpdate, bool wantsPhysicsStep);
  void RefreshActive(bool parentActive);
  void MarkTransformDirty();
  void UpdateWorld() const;
  void DetachFromParent();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool activeInTree_ = false;
  bool destroying_ = false;
  bool persistent_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 localPosition_;
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  mutable bool worldDirty_ = true;
  mutable Vec3 worldPosition_;
  mutable float worldRotation_ = 0;
  mutable Vec2 worldScale_{1, 1};
  mutable float worldCos_ = 1, worldSin_ = 0;
  mutable float cosSinRotation_ = 0;  // the rotation worldCos_ and worldSin_ were made for

  std::uint32_t handleIndex_ = 0;
  std::uint32_t handleGeneration_ = 0;
  int shapeCount_ = 0;              // box shapes on this object, for physics dirty tracking
  BoxShape* firstShape_ = nullptr;  // physics: its shapes, linked through the shapes
  int contactHandlers_ = 0;         // components that override a contact handler
  bool physicsDirty_ = false;
  int routineCount_ = 0;  // routines owned, so deactivation can stop them cheaply
  Body* body_ = nullptr;  // physics: the body on this object (as of the last look)
};

template <class T>
Handle<T>::Handle(T* target) : target_(target) {
  if (!target) return;
  const Object* object;
  if constexpr (std::is_base_of_v<Object, T>) {
    object = target;
  } else {
    object = &target->GetObject();
  }
  index_ = object->HandleIndex();
  generation_ = object->HandleGeneration();
}

}  // namespace bf
