#pragma once
// Counts heap allocations: include in exactly one file of a benchmark program (it replaces the
// global operator new and delete), then read AllocationCount() around the code measured.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> gAllocations{0};
/// Called on every allocation when set (a bench that wants to know where they come from).
inline void (*gOnAllocation)() = nullptr;
inline long AllocationCount() {
  return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace bench

// The replaced operators pair malloc with free; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (bench::gOnAllocation) bench::gOnAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
