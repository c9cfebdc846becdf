/*
 * Builds object copies from templates and recycles them. Each copy has one slot in entries_;
 * index_ finds the slot from the object, and a free list per template holds the slots ready for
 * reuse. Spawn takes the slot given back last, or builds a copy; Despawn returns it.
 */
#include "platform/core/pool.h"

#include "platform/core/scene.h"

namespace bf {

Object& MakeFromTemplate(Scene& scene, const ObjectTemplate& tmpl, Object* parent) {
  scene.BeginLoad();
  Object& root = tmpl.build(scene);
  // Parenting happens inside the load, so the steps that wait for EndLoad run with the copy in its
  // place.
  if (parent) root.SetParent(parent, false);
  scene.EndLoad();
  return root;
}

std::vector<int>& Pool::FreeList(const ObjectTemplate* tmpl) {
  for (auto& [t, list] : free_) {
    if (t == tmpl) return list;
  }
  // Growing free_ can move its elements, so a list reference obtained earlier may dangle after a
  // call for a new template.
  free_.emplace_back(tmpl, std::vector<int>{});
  return free_.back().second;
}

Object& Pool::Spawn(const ObjectTemplate& tmpl) {
  std::vector<int>& free = FreeList(&tmpl);
  while (!free.empty()) {
    const int i = free.back();
    free.pop_back();
    Object* copy = entries_[i].object.Get();
    if (!copy || copy->IsDestroying()) continue;  // destroyed instead of despawned: skip it
    // Set before Activate, so an enable step that gives the copy back finds it spawned.
    entries_[i].spawned = true;
    // A copy parked under an inactive parent could not run its enable step.
    Object* parent = copy->Parent();
    if (parent && !parent->IsActiveInTree()) copy->SetParent(&GetObject(), false);
    copy->Activate();
    return *copy;
  }
  Scene& scene = GetObject().GetScene();
  scene.BeginLoad();
  Object& copy = tmpl.build(scene);
  copy.SetParent(&GetObject(), false);
  copy.Activate();
  // The copy is registered before EndLoad, so the waiting steps can already look it up.
  const int i = static_cast<int>(entries_.size());
  entries_.push_back({Handle<Object>(&copy), &tmpl, true});
  index_[Key(copy)] = i;
  scene.EndLoad();
  return copy;
}

void Pool::Reserve(const ObjectTemplate& tmpl, int count) {
  // Copies handed out count too: with 3 live and a count of 5, two are built.
  int have = 0;
  for (const Entry& e : entries_) have += (e.tmpl == &tmpl && e.object) ? 1 : 0;
  if (have >= count) return;
  entries_.reserve(entries_.size() + static_cast<std::size_t>(count - have));
  index_.reserve(entries_.size() + static_cast<std::size_t>(count - have));
  FreeList(&tmpl).reserve(static_cast<std::size_t>(count));
  Scene& scene = GetObject().GetScene();
  for (; have < count; ++have) {
    scene.BeginLoad();
    Object& copy = tmpl.build(scene);
    copy.SetParent(&GetObject(), false);
    copy.Deactivate();
    const int i = static_cast<int>(entries_.size());
    entries_.push_back({Handle<Object>(&copy), &tmpl, false});
    index_[Key(copy)] = i;
    FreeList(&tmpl).push_back(i);
    scene.EndLoad();
  }
}

// A disable step may spawn from this pool, so no reference into its tables is held across
// SetActivated.
void Pool::Despawn(Object& copy) {
  auto it = index_.find(Key(copy));
  if (it == index_.end()) return;
  const int i = it->second;
  // A second call ends here; otherwise the slot would be listed twice and two Spawns could return
  // one copy.
  if (!entries_[i].spawned) return;
  entries_[i].spawned = false;
  const ObjectTemplate* tmpl = entries_[i].tmpl;
  FreeList(tmpl).push_back(i);
  copy.Deactivate();
}

void Pool::DespawnAll() {
  // Goes by index and re-reads the size, since a disable step may spawn and grow entries_.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].spawned) continue;
    entries_[i].spawned = false;
    Object* copy = entries_[i].object.Get();
    if (!copy) continue;
    FreeList(entries_[i].tmpl).push_back(static_cast<int>(i));
    copy->Deactivate();
  }
}

bool Pool::IsSpawned(const Object& copy) const {
  auto it = index_.find(Key(copy));
  return it != index_.end() && entries_[it->second].spawned && entries_[it->second].object;
}

int Pool::SpawnedCount() const {
  int n = 0;
  for (const Entry& e : entries_) n += (e.spawned && e.object) ? 1 : 0;
  return n;
}

int Pool::FreeCount() const {
  int n = 0;
  for (const Entry& e : entries_) n += (!e.spawned && e.object) ? 1 : 0;
  return n;
}

int Pool::CopyCount() const {
  int n = 0;
  for (const Entry& e : entries_) n += e.object ? 1 : 0;
  return n;
}

}  // namespace bf
