#pragma once
// A component: one behaviour of a scene object, called by the engine in the frame's phases.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace bf {

class BoxShape;
class Routine;

namespace detail {
// What lookups learnt about one concrete component type: whether it is a given type. Asked once
// per pair of types (by dynamic_cast), then read from here on every frame.
struct ComponentType {
  // Room for every type the game asks about, so a question first asked late in a battle does
  // not allocate in its frame.
  ComponentType() { isA.reserve(64); }
  std::vector<std::pair<const void*, bool>> isA;
};
template <class T>
inline constexpr char kTypeTag = 0;  // its address names T
template <class T>
const void* TypeTag() {
  return &kTypeTag<T>;
}
template <class T>
ComponentType& TypeOf() {
  static ComponentType type;
  return type;
}
}  // namespace detail

/// Base of every behaviour. The engine calls the On* steps (see frame_order.h for when);
/// a component lives exactly as long as its object and is owned by it.
class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& GetObject() const { return *object_; }
  bool Enabled() const { return enabled_; }
  /// Enabling on an active object runs the enable step; disabling runs the disable step.
  void SetEnabled(bool enabled);
  bool IsEnabledInTree() const { return enabled_ && object_->IsActiveInTree(); }
  /// This component as a T (or a type derived from T), or null; cheap enough for every frame.
  template <class T>
  T* As();
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<T>();
  }

  // Engine steps; override what the behaviour needs. Public so the scene can tell which
  // steps a type overrides and skip the rest.
  /// Once, at the object's first activation (after the whole scene load, for loaded objects).
  virtual void OnCreate() {}
  /// Each time the component becomes active and enabled.
  virtual void OnActivate() {}
  /// Once in the component's life, before its first per-frame step.
  virtual void OnStart() {}
  /// Every frame while active and enabled.
  virtual void OnUpdate() {}
  /// Every fixed physics step while active and enabled.
  virtual void OnPhysicsStep() {}
  /// When the object goes inactive or the component is disabled.
  virtual void OnDeactivate() {}
  /// Once, before the object is deleted.
  virtual void OnDestroy() {}
  /// A shape of this object began touching `other` (dispatched after the physics update).
  virtual void OnContactBegin(BoxShape& /*other*/) {}
  /// A shape of this object stopped touching `other`. Never sent for silently dropped contacts.
  virtual void OnContactEnd(BoxShape& /*other*/) {}

  // Named timers (game time). They fire on inactive objects too; cancelled when it is destroyed.
  /// Runs `action` once after `delay` seconds.
  void Schedule(std::string_view name, float delay, std::function<void()> action);
  /// Runs `action` after `delay`, then every `interval` seconds.
  void ScheduleRepeating(std::string_view name, float delay, float interval,
                         std::function<void()> action);
  void Cancel(std::string_view name);
  /// Cancels every named timer of this component.
  void CancelAllTimers();
  bool IsScheduled(std::string_view name) const;

  // Routines: this component's object owns them; they stop when it goes inactive.
  /// Starts a routine owned by this component's object; runs to its first wait at once.
  void StartRoutine(Routine routine);
  /// Stops every routine owned by this component's object.
  void StopAllRoutines();

 protected:
  Component() = default;
  /// Once, as the component joins its object and before any other step: the first moment it
  /// can reach its scene. Rooms above core hook in here (a body joins its physics world).
  virtual void OnAttach() {}

 private:
  friend class Object;
  friend class PhysicsWorld;
  friend class Scene;
  Object* object_ = nullptr;
  bool hearsContacts_ = true;      // overrides a contact handler: the physics skips the rest
  const void* typeTag_ = nullptr;  // its concrete type (set by Object::Add)
  detail::ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // the enable step ran and no disable step since
  bool startQueued_ = false;
};

namespace detail {
template <class T>
constexpr bool OverridesUpdate = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
template <class T>
constexpr bool OverridesPhysicsStep =
    !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
template <class T>
constexpr bool OverridesContacts =
    !std::is_same_v<decltype(&T::OnContactBegin), void (Component::*)(BoxShape&)> ||
    !std::is_same_v<decltype(&T::OnContactEnd), void (Component::*)(BoxShape&)>;
}  // namespace detail

template <class T, class... Args>
T& Object::Add(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "Add needs a Component type");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& component = *owned;
  component.hearsContacts_ = detail::OverridesContacts<T>;
  if (component.hearsContacts_) ++contactHandlers_;
  component.typeTag_ = detail::TypeTag<T>();
  component.type_ = &detail::TypeOf<T>();
  components_.push_back(std::move(owned));
  AttachComponent(&component, detail::OverridesUpdate<T>, detail::OverridesPhysicsStep<T>);
  return component;
}

template <class T>
T* Component::As() {
  static_assert(std::is_base_of_v<Component, T>, "As needs a Component type");
  const void* want = detail::TypeTag<T>();
  if (typeTag_ == want) return static_cast<T*>(this);
  if (!type_) return dynamic_cast<T*>(this);
  for (const auto& [tag, is] : type_->isA) {
    if (tag == want) return is ? static_cast<T*>(this) : nullptr;
  }
  T* t = dynamic_cast<T*>(this);
  type_->isA.emplace_back(want, t != nullptr);
  return t;
}

template <class T>
T* Object::Get() const {
  for (const auto& c : components_) {
    if (T* t = c->template As<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Object::FindInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInTree_) return nullptr;
  if (T* t = Get<T>()) return t;
  for (Object* child : children_) {
    if (T* t = child->FindInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void Object::FindAllInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInTree_) return;
  for (const auto& c : components_) {
    if (T* t = c->template As<T>()) out.push_back(t);
  }
  for (Object* child : children_) child->FindAllInChildren(out, includeInactive);
}

}  // namespace bf
