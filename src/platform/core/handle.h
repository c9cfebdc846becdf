#pragma once
// Weak handles: references that read as empty once their target is destroyed.

#include <cstdint>
#include <vector>

#include "platform/core/assert.h"

namespace bf {

class Object;

namespace detail {

/// Process-wide table of live objects. Slots are reused with a new generation, so a handle to
/// a destroyed object never finds its successor.
class HandleRegistry {
 public:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  static std::uint32_t Register(Object* object, std::uint32_t* generation);
  static void Unregister(std::uint32_t index);
  static Object* Resolve(std::uint32_t index, std::uint32_t generation) {
    auto& slots = Slots();
    if (index >= slots.size()) return nullptr;
    const Slot& s = slots[index];
    return s.generation == generation ? s.object : nullptr;
  }

 private:
  static std::vector<Slot>& Slots();
  static std::vector<std::uint32_t>& FreeList();
};

}  // namespace detail

/// A weak handle to an object, or to a component of type T on it. Copyable, 16 bytes, no
/// allocation. Get() returns null once the object is destroyed (components die with it).
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  /// Handle to `target`; null gives an empty handle.
  Handle(T* target);

  /// The target, or null when it was destroyed or the handle is empty.
  T* Get() const {
    if (!target_ || !detail::HandleRegistry::Resolve(index_, generation_)) return nullptr;
    return target_;
  }
  T* operator->() const { return Get(); }
  /// The target; asserts that it is alive (use Get() where it may be gone).
  T& operator*() const {
    T* target = Get();
    BF_ASSERT(target, "Handle: dereferenced an empty or dead handle; check it with Get() first");
    return *target;
  }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const {
    return target_ == o.target_ && index_ == o.index_ && generation_ == o.generation_;
  }
  /// True when both name the same target (an empty and a dead handle also match).
  bool Is(const T* target) const { return Get() == target; }

 private:
  T* target_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace bf
