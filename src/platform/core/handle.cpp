#include "platform/core/handle.h"

namespace bf::detail {

std::vector<HandleRegistry::Slot>& HandleRegistry::Slots() {
  static std::vector<Slot> slots;
  return slots;
}

std::vector<std::uint32_t>& HandleRegistry::FreeList() {
  // Room for a battle's worth of destroyed objects (a bomb takes every enemy on the field), so
  // the first ones of a run do not grow the list in their frame.
  static std::vector<std::uint32_t> free = [] {
    std::vector<std::uint32_t> room;
    room.reserve(4096);
    return room;
  }();
  return free;
}

std::uint32_t HandleRegistry::Register(Object* object, std::uint32_t* generation) {
  auto& slots = Slots();
  auto& free = FreeList();
  std::uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = object;
  *generation = slots[index].generation;
  return index;
}

void HandleRegistry::Unregister(std::uint32_t index) {
  auto& slots = Slots();
  slots[index].object = nullptr;
  ++slots[index].generation;
  FreeList().push_back(index);
}

}  // namespace bf::detail
