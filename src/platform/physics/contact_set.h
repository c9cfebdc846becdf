#pragma once
// The pairs of shapes in contact, by their ids (internal to the physics): whether two shapes
// touch costs one probe however many contacts either has, which a crowd of tanks piled on one
// another makes many.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace bf {

/// An open-addressing set of unordered id pairs. Ids are never 0.
class ContactSet {
 public:
  /// Room for `pairs` without growing.
  void Reserve(std::size_t pairs);
  // Inline: the pair search asks it for nearly every pair of a crowd.
  bool Contains(std::uint32_t a, std::uint32_t b) const {
    return size_ != 0 && slots_[Find(Key(a, b))] != kEmpty;
  }
  /// Starts loading the slot the pair's look-up begins at, so a batch of look-ups waits for
  /// memory once rather than once each.
  void Prefetch(std::uint32_t a, std::uint32_t b) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[Home(Key(a, b))]);
  }
  /// Adds the pair; false when it was there already.
  bool Insert(std::uint32_t a, std::uint32_t b);
  /// Removes the pair; false when it was not there.
  bool Erase(std::uint32_t a, std::uint32_t b);
  std::size_t Size() const { return size_; }

 private:
  static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
    // Ordered without a branch: which id is the lower is a coin toss.
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
  }
  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
  }
  std::size_t Find(std::uint64_t key) const {  // its slot, or an empty one
    std::size_t i = Home(key);
    while (slots_[i] != kEmpty && slots_[i] != key) i = (i + 1) & mask_;
    return i;
  }
  void Rehash(std::size_t slots);

  static constexpr std::uint64_t kEmpty = 0;
  std::vector<std::uint64_t> slots_;  // a power of two of them, at most half full
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t size_ = 0;
};

}  // namespace bf
