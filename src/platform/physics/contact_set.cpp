#include "platform/physics/contact_set.h"

namespace bf {

void ContactSet::Reserve(std::size_t pairs) {
  std::size_t slots = 16;
  while (slots < 2 * pairs) slots *= 2;
  if (slots > slots_.size()) Rehash(slots);
}

bool ContactSet::Insert(std::uint32_t a, std::uint32_t b) {
  const std::uint64_t key = Key(a, b);
  if (!slots_.empty() && slots_[Find(key)] == key) return false;
  if (2 * (size_ + 1) > slots_.size()) Rehash(slots_.empty() ? 16 : 2 * slots_.size());
  slots_[Find(key)] = key;
  ++size_;
  return true;
}

bool ContactSet::Erase(std::uint32_t a, std::uint32_t b) {
  if (size_ == 0) return false;
  std::size_t hole = Find(Key(a, b));
  if (slots_[hole] == kEmpty) return false;
  slots_[hole] = kEmpty;
  --size_;
  // Close the gap: a key further along its run moves back into the hole unless its home lies
  // after the hole (then the hole does not sit between its home and its slot).
  for (std::size_t j = (hole + 1) & mask_; slots_[j] != kEmpty; j = (j + 1) & mask_) {
    const std::size_t home = Home(slots_[j]);
    if (((j - home) & mask_) >= ((j - hole) & mask_)) {
      slots_[hole] = slots_[j];
      slots_[j] = kEmpty;
      hole = j;
    }
  }
  return true;
}

void ContactSet::Rehash(std::size_t slots) {
  std::vector<std::uint64_t> old(slots, kEmpty);
  old.swap(slots_);
  mask_ = slots - 1;
  shift_ = 64;
  for (std::size_t s = slots; s > 1; s /= 2) --shift_;
  for (std::uint64_t key : old) {
    if (key != kEmpty) slots_[Find(key)] = key;
  }
}

}  // namespace bf
