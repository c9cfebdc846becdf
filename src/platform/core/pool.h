#pragma once
// The pools kit: a pool hands out copies of templates and takes them back for reuse.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_template.h"

namespace bf {

/// A component on the pool's own object; new copies become its children.
class Pool : public Component {
 public:
  /// An active copy of `tmpl`: one given back earlier when there is one, else a new copy.
  /// Its enable step has run when this returns; the caller then places it.
  Object& Spawn(const ObjectTemplate& tmpl);
  /// Spawn, then the first T on the copy (null when the template has none).
  template <class T>
  T* Spawn(const ObjectTemplate& tmpl) {
    return Spawn(tmpl).FindInChildren<T>();
  }
  /// Makes copies of `tmpl` until the pool holds `count` of them, the new ones parked
  /// inactive (their creation and enable steps wait for their first Spawn), so a battle that
  /// needs that many spawns them without building one.
  void Reserve(const ObjectTemplate& tmpl, int count);
  /// Deactivates the copy and keeps it for reuse. Copies of other pools are left alone.
  void Despawn(Object& copy);
  /// Despawns every copy handed out and not given back, including ones only deactivated.
  void DespawnAll();
  /// True when `copy` came from this pool and has not been given back.
  bool IsSpawned(const Object& copy) const;
  int SpawnedCount() const;
  int FreeCount() const;
  /// Copies made so far (live ones).
  int CopyCount() const;

 private:
  struct Entry {
    Handle<Object> object;
    const ObjectTemplate* tmpl;
    bool spawned;
  };
  static std::uint64_t Key(const Object& o) {
    return (static_cast<std::uint64_t>(o.HandleIndex()) << 32) | o.HandleGeneration();
  }
  std::vector<int>& FreeList(const ObjectTemplate* tmpl);

  std::vector<Entry> entries_;
  std::unordered_map<std::uint64_t, int> index_;
  std::vector<std::pair<const ObjectTemplate*, std::vector<int>>> free_;
};

}  // namespace bf
