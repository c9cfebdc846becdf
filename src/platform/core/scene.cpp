/*
 * Owns the objects and takes their components through creation, activation, start, updates and
 * destruction. An attached component is activated at once, or held back while a load is open;
 * activation queues it for RunStarts, and the physics and update walks skip it until it has
 * started. Destroy only marks and queues; RunEndOfFrame deletes, compacts the lists and then
 * carries out a requested load. Deletion blanks a component's slots in the shared lists instead of
 * erasing them, so walks by index keep their place until CompactLists.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/assert.h"

namespace bf {

Scene::~Scene() {
  // Children die with their parents; delete from the roots without running game steps.
  tearingDown_ = true;
  while (!roots_.empty()) {
    Object* root = roots_.back();
    DeleteTree(root);
  }
}

Clock& Scene::GetClock() const {
  BF_ASSERT(services_.clock, "Scene::GetClock: no clock lent; run the scene in an engine");
  return *services_.clock;
}

TimerScheduler& Scene::GetTimers() const {
  BF_ASSERT(services_.timers, "Scene::GetTimers: no timers lent; run the scene in an engine");
  return *services_.timers;
}

RoutineScheduler& Scene::GetRoutines() const {
  BF_ASSERT(services_.routines, "Scene::GetRoutines: no routines lent; run the scene in an engine");
  return *services_.routines;
}

TweenManager& Scene::GetTweens() const {
  BF_ASSERT(services_.tweens, "Scene::GetTweens: no tweens lent; run the scene in an engine");
  return *services_.tweens;
}

void Scene::ProvideByType(const void* type, void* service) {
  // One entry per type: providing again replaces the pointer in place, and a null stored here
  // reads back as no service.
  for (auto& [t, s] : provided_) {
    if (t == type) {
      s = service;
      return;
    }
  }
  provided_.emplace_back(type, service);
}

void* Scene::ServiceByType(const void* type) const {
  for (const auto& [t, s] : provided_) {
    if (t == type) return s;
  }
  return nullptr;
}

Object& Scene::CreateObject(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object& object = *objects_.back();
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
    // An object made under an inactive parent starts inactive in the tree, so its components wait
    // for activation.
    object.activeInTree_ = parent->activeInTree_;
  } else {
    roots_.push_back(&object);
    object.activeInTree_ = true;
  }
  return object;
}

Scene::Scene() {
  // A battle destroys a few objects at once (a bomb takes every enemy on the field) and builds
  // a copy or two mid-battle: room for them from the start.
  constexpr std::size_t kUsualBatch = 64;
  destroyQueue_.reserve(kUsualBatch);
  loadPending_.reserve(kUsualBatch);
}

void Scene::BeginLoad() {
  ++loadDepth_;
}

void Scene::EndLoad() {
  if (--loadDepth_ > 0) return;
  std::vector<Component*> pending;
  // Taken out before the walk, so a load opened by one of these steps collects into a list of its
  // own.
  pending.swap(loadPending_);
  for (Component* c : pending) {
    if (c->object_->IsActiveInTree()) ActivateComponent(c);
  }
  // Hand the room back, so the next copy built mid-battle does not allocate the list anew.
  pending.clear();
  if (loadPending_.empty()) loadPending_.swap(pending);
}

void Scene::OnComponentAttached(Component* c, bool wantsUpdate, bool wantsPhysicsStep) {
  // Listed even while inactive or disabled; the walks check that on each pass.
  if (wantsUpdate) updateList_.push_back(c);
  if (wantsPhysicsStep) physicsList_.push_back(c);
  if (IsLoading()) {
    loadPending_.push_back(c);
  } else if (c->object_->IsActiveInTree()) {
    ActivateComponent(c);
  }
}

void Scene::ActivateComponent(Component* c) {
  if (IsLoading()) return;  // EndLoad runs the steps
  Object& object = *c->object_;
  if (!c->created_) {
    // Set before the call, so that activation reached again from inside OnCreate does not run it
    // twice.
    c->created_ = true;
    c->OnCreate();
    // OnCreate may have switched its own object off; activation then waits until the object is
    // active again.
    if (!object.IsActiveInTree()) return;
  }
  if (c->enabled_ && !c->enableCalled_) {
    c->enableCalled_ = true;
    c->OnActivate();
    QueueStart(c);
  }
}

void Scene::DeactivateComponent(Component* c) {
  // Pairs the calls: OnDeactivate runs only after an OnActivate that has not yet been undone.
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDeactivate();
}

void Scene::QueueStart(Component* c) {
  // Switching a component off and on again must not queue a second OnStart.
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void Scene::OnRootChanged(Object* object, bool isRoot) {
  if (isRoot) {
    roots_.push_back(object);
  } else {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (it != roots_.end()) roots_.erase(it);
  }
}

void Scene::Destroy(Object& object) {
  if (object.destroying_) return;
  // Queued as a handle, since the object may be deleted some other way before the sweep reaches
  // it.
  destroyQueue_.push_back(object.GetHandle());
  MarkDestroying(object);
}

void Scene::MarkDestroying(Object& object) {
  // So nothing hands the subtree out again before the sweep.
  object.destroying_ = true;
  for (Object* child : object.children_) MarkDestroying(*child);
}

void Scene::DestroyNow(Object& object) {
  // Deactivation comes while the subtree is still whole; DeleteTree then takes it apart from the
  // leaves up.
  if (object.active_) object.Deactivate();
  DeleteTree(&object);
}

void Scene::DeleteTree(Object* object) {
  while (!object->children_.empty()) DeleteTree(object->children_.back());
  if (!tearingDown_) {
    for (auto& c : object->components_) {
      // A component that never had its OnCreate, such as one on an object that was never active,
      // gets no OnDestroy either.
      if (c->created_) c->OnDestroy();
    }
  }
  // The object has to leave its list here: the loop over children above and the one over roots in
  // the destructor run until those lists are empty.
  object->DetachFromParent();
  // Lifecycle lists must never see a deleted component.
  auto purge = [object](std::vector<Component*>& list) {
    for (Component*& c : list) {
      if (c && c->object_ == object) c = nullptr;
    }
  };
  purge(updateList_);
  purge(physicsList_);
  purge(startQueue_);
  purge(loadPending_);
  listsDirty_ = true;
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [object](const auto& p) { return p.get() == object; });
  if (it != objects_.end()) {
    // Swapping with the last entry avoids shifting the rest, so `objects_` does not keep creation
    // order. The pop deletes the object, and `object` must not be used after it.
    std::swap(*it, objects_.back());
    objects_.pop_back();
  }
}

void Scene::CompactLists() {
  if (!listsDirty_) return;
  auto compact = [](std::vector<Component*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  };
  compact(updateList_);
  compact(physicsList_);
  compact(startQueue_);
  compact(loadPending_);
  listsDirty_ = false;
}

void Scene::RunPhysicsStepCallbacks() {
  // The length is fixed first: components attached by a callback wait for the next step.
  const std::size_t n = physicsList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = physicsList_[i];
    if (c && c->started_ && c->IsEnabledInTree()) c->OnPhysicsStep();
  }
}

void Scene::RunStarts() {
  // Starts may enable more components; they join the same walk.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    // Cleared before the checks, so a component skipped here because it is disabled can be queued
    // again when it is next activated.
    c->startQueued_ = false;
    startQueue_[i] = nullptr;
    if (c->started_ || !c->IsEnabledInTree()) continue;
    c->started_ = true;
    c->OnStart();
  }
  startQueue_.clear();
}

void Scene::RunUpdates() {
  // As in the physics walk, components added during the updates get their first one on a later
  // pass.
  const std::size_t n = updateList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (c && c->started_ && c->IsEnabledInTree()) c->OnUpdate();
  }
}

void Scene::RunEndOfFrame() {
  if (!destroyQueue_.empty()) {
    std::vector<Handle<Object>> queue;
    // An OnDestroy that calls Destroy adds to the emptied queue, which is swept at the end of the
    // next frame.
    queue.swap(destroyQueue_);
    for (const Handle<Object>& h : queue) {
      if (Object* o = h.Get()) DestroyNow(*o);
    }
    queue.clear();
    // Returns the reserved room, unless new entries have arrived that must not be lost.
    if (destroyQueue_.empty()) destroyQueue_.swap(queue);
  }
  CompactLists();
  if (!pendingLoad_.empty()) {
    std::string name;
    // Emptied before loading, so a RequestLoad made by the builder is kept for the next end of
    // frame.
    name.swap(pendingLoad_);
    Load(name);
  }
}

void Scene::RegisterScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

void Scene::RequestLoad(std::string name) {
  // Several requests in one frame leave just the last.
  pendingLoad_ = std::move(name);
}

void Scene::RemoveNonPersistent() {
  // Collected first, because destroying a root changes `roots_`.
  std::vector<Object*> doomed;
  for (Object* root : roots_) {
    if (!root->persistent_) doomed.push_back(root);
  }
  for (Object* o : doomed) DestroyNow(*o);
  CompactLists();
}

bool Scene::Load(const std::string& name) {
  auto it = builders_.find(name);
  BF_ASSERT(it != builders_.end(),
            "no scene named \"" + name + "\"; register it with RegisterScene first");
  RemoveNonPersistent();
  // Set before the builder runs, so the new objects already see the new scene's name.
  currentScene_ = name;
  BeginLoad();
  // Run inside a load, so no OnCreate sees a half-built scene.
  it->second(*this);
  EndLoad();
  return true;
}

Object* Scene::Find(std::string_view name) const {
  // Pushed in reverse so that the first is popped first: with roots A and B, and C under A, the
  // order is A, C, B.
  std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->Name() == name) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

}  // namespace bf
