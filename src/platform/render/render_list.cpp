#include "platform/render/render_list.h"

#include <algorithm>

namespace bf {

void RenderList::Sort() {
  // Keys are unique (the sequence is part of them), so an unstable sort keeps creation order
  // and, unlike stable_sort, needs no buffer.
  std::sort(items_.begin(), items_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
}

}  // namespace bf
