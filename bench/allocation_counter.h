#pragma once
// Counts heap allocations: include in exactly one file of a benchmark program (it replaces the
// global operator new and delete, plain, aligned and nothrow), then read AllocationCount()
// around the code measured. Define BENCH_COUNT_MALLOC before including it to count the C heap
// as well (malloc, calloc, realloc and the aligned forms, whoever calls them: a library, the
// C runtime, operator new itself), so the figure is the whole process's.
//
// BRICKFIRE_ALLOC_TRACE=N prints a backtrace of each of the first N allocations made while
// Watch(true) holds: where a frame that should allocate nothing still does.

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> gAllocations{0};
inline long AllocationCount() {
  return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace bench

namespace bench::detail {
inline std::atomic<bool> gWatching{false};
inline std::atomic<int> gTracesLeft{0};
inline std::atomic<bool> gTraceRead{false};

inline void Trace() {
  // backtrace may allocate on its first call: no watching while it runs.
  gWatching = false;
  void* frames[24];
  const int n = backtrace(frames, 24);
  static const char kRule[] = "---- an allocation in a watched frame:\n";
  (void)!write(2, kRule, sizeof kRule - 1);
  backtrace_symbols_fd(frames, n, 2);
  gWatching = true;
}

inline void Count() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (!gWatching.load(std::memory_order_relaxed)) return;
  if (gTracesLeft.fetch_sub(1) > 0) {
    Trace();
  } else {
    gWatching = false;  // the traces wanted are printed
  }
}
}  // namespace bench::detail

namespace bench {
/// Between Watch(true) and Watch(false) allocations are traced (see above).
inline void Watch(bool on) {
  if (on && !detail::gTraceRead.exchange(true)) {
    const char* n = std::getenv("BRICKFIRE_ALLOC_TRACE");
    detail::gTracesLeft = n ? std::max(0, std::atoi(n)) : 0;
  }
  detail::gWatching = on && detail::gTracesLeft.load() > 0;
}
}  // namespace bench

namespace bench::detail {
#ifdef BENCH_COUNT_MALLOC
// The C heap counts every block, operator new's among them: it does not count twice.
inline void CountNew() {}
#else
inline void CountNew() {
  Count();
}
#endif
}  // namespace bench::detail

#ifdef BENCH_COUNT_MALLOC
// glibc's own entry points, under the names it exports for programs that wrap its heap.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
  bench::detail::Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  bench::detail::Count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  bench::detail::Count();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  bench::detail::Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  bench::detail::Count();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  bench::detail::Count();
  void* p = __libc_memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) {
  __libc_free(p);
}
}
#endif

// The replaced operators pair malloc with free; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  bench::detail::CountNew();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  bench::detail::CountNew();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  bench::detail::CountNew();
  const auto a = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a multiple of the alignment.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return operator new(size, alignment);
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
