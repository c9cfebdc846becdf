#include "platform/render/render_list.h"

#include <algorithm>
#include <cstring>

namespace bf {

void RenderList::Sort() {
  // Keys are unique (the sequence is part of them), so an unstable sort keeps creation order
  // and, unlike stable_sort, needs no buffer.
  std::sort(items_.begin(), items_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
}

namespace {

// FNV-1a over whole words: each field is mixed by value, so padding never counts.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Add(std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  }
  void Add(float v) {
    std::uint32_t bits = 0;  // the browser build's library has no std::bit_cast
    std::memcpy(&bits, &v, sizeof bits);
    Add(static_cast<std::uint64_t>(bits));
  }
  void Add(Vec2 v) {
    Add(v.x);
    Add(v.y);
  }
  void Add(Color c) {
    Add(c.r);
    Add(c.g);
    Add(c.b);
    Add(c.a);
  }
};

}  // namespace

std::uint64_t RenderList::Fingerprint() const {
  Fnv f;
  f.Add(background);
  f.Add(viewport.min);
  f.Add(viewport.max);
  for (const DrawItem& item : items_) {
    f.Add(item.key);
    f.Add(static_cast<std::uint64_t>(item.texture) | (std::uint64_t{item.mirrorX} << 8) |
          (std::uint64_t{item.mirrorY} << 9) | (std::uint64_t{item.staticLayer} << 10));
    f.Add((static_cast<std::uint64_t>(static_cast<std::uint32_t>(item.srcX)) << 32) |
          static_cast<std::uint32_t>(item.srcY));
    f.Add((static_cast<std::uint64_t>(static_cast<std::uint32_t>(item.srcW)) << 32) |
          static_cast<std::uint32_t>(item.srcH));
    f.Add(item.x);
    f.Add(item.y);
    f.Add(item.w);
    f.Add(item.h);
    f.Add(item.angle);
    f.Add(item.cx);
    f.Add(item.cy);
    f.Add(item.color);
    f.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item.sprite)));
    f.Add(item.clip.min);
    f.Add(item.clip.max);
  }
  return f.h;
}

}  // namespace bf
