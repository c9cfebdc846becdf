#pragma once
// The scene: owns every object, runs their lifecycle steps and the end-of-frame destruction.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Clock;
class RoutineScheduler;
class TimerScheduler;
class TweenManager;

/// Hears when a shape-carrying object moves and when the object tree changes shape: the
/// physics world, which stands above core and so is told through this.
class TransformListener {
 public:
  virtual void ObjectMoved(Object& object) = 0;
  virtual void TreeChanged() = 0;

 protected:
  ~TransformListener() = default;
};

/// The core services a scene's objects reach through it. Whoever runs the scene lends them and
/// keeps them alive until the scene is gone.
struct SceneServices {
  Clock* clock = nullptr;
  TimerScheduler* timers = nullptr;
  RoutineScheduler* routines = nullptr;
  TweenManager* tweens = nullptr;
};

/// Builds the objects of one scene; registered by name and run by Load.
using SceneBuilder = std::function<void(Scene&)>;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// A new active object at the root, or under `parent` (local position at the origin).
  Object& CreateObject(std::string name, Object* parent = nullptr);

  /// Between BeginLoad and EndLoad no creation or enable step runs; EndLoad runs them, in
  /// creation order, for every active object made meanwhile. Nests; the outermost EndLoad runs.
  void BeginLoad();
  void EndLoad();
  bool IsLoading() const { return loadDepth_ > 0; }

  /// Marks the object and its descendants for destruction at the end of the frame.
  void Destroy(Object& object);
  /// Destroys at once: for set-up code, never from inside a walk over the same objects.
  void DestroyNow(Object& object);

  /// Registers a scene builder under a name for Load.
  void RegisterScene(std::string name, SceneBuilder builder);
  /// Asks to load a scene anew at the end of the frame: every non-persistent object goes,
  /// then the builder runs inside a load.
  void RequestLoad(std::string name);
  /// Loads at once (start-up and tests). Returns false (logged) for an unknown name.
  bool Load(const std::string& name);
  const std::string& CurrentSceneName() const { return currentScene_; }

  /// Root objects in creation order.
  const std::vector<Object*>& Roots() const { return roots_; }
  /// Any object of that name (depth first over the roots), or null.
  Object* Find(std::string_view name) const;
  /// The first component of type T on any object, active or not, or null.
  template <class T>
  T* FindComponent() const {
    for (Object* root : roots_) {
      if (T* t = root->FindInChildren<T>(true)) return t;
    }
    return nullptr;
  }
  int ObjectCount() const { return static_cast<int>(objects_.size()); }

  // What the scene's objects reach through it, as a node reaches its tree. The getters assert
  // when nothing was lent (a bare scene in a test).
  void Lend(const SceneServices& services) { services_ = services; }
  Clock& GetClock() const;
  TimerScheduler& GetTimers() const;
  RoutineScheduler& GetRoutines() const;
  TweenManager& GetTweens() const;
  bool HasRoutines() const { return services_.routines != nullptr; }
  void SetTransformListener(TransformListener* listener) { listener_ = listener; }
  /// Lends a service of a room above core (the physics world, sound card, atlas, input), found
  /// by its type, so core names none of them. Null takes it back.
  template <class T>
  void Provide(T* service) {
    ProvideByType(detail::TypeTag<T>(), service);
  }
  /// The service of type T lent to this scene, or null.
  template <class T>
  T* Service() const {
    return static_cast<T*>(ServiceByType(detail::TypeTag<T>()));
  }

  // Frame phases, called by the engine in the order of frame_order.h.
  void RunPhysicsStepCallbacks();
  void RunStarts();
  void RunUpdates();
  void RunEndOfFrame();

 private:
  friend class Object;
  friend class Component;

  void OnComponentAttached(Component* c, bool wantsUpdate, bool wantsPhysicsStep);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void QueueStart(Component* c);
  void OnRootChanged(Object* object, bool isRoot);
  void DeleteTree(Object* object);
  void MarkDestroying(Object& object);
  void CompactLists();
  void RemoveNonPersistent();
  void ProvideByType(const void* type, void* service);
  void* ServiceByType(const void* type) const;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  std::vector<Component*> updateList_;
  std::vector<Component*> physicsList_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> loadPending_;
  std::vector<Handle<Object>> destroyQueue_;
  int loadDepth_ = 0;
  bool listsDirty_ = false;
  bool tearingDown_ = false;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::string pendingLoad_;
  std::string currentScene_;
  SceneServices services_;
  TransformListener* listener_ = nullptr;
  std::vector<std::pair<const void*, void*>> provided_;
};

}  // namespace bf
