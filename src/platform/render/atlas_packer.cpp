/*
 * Packs queued rectangles in shelves by sorting their indices, not the sizes, so each place stays
 * under the index that Add returned.
 */
#include "platform/render/atlas_packer.h"

#include <algorithm>
#include <numeric>

namespace bf {

int AtlasPacker::Add(int w, int h) {
  w_.push_back(w);
  h_.push_back(h);
  return static_cast<int>(w_.size()) - 1;
}

bool AtlasPacker::Pack() {
  std::vector<int> order(w_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return h_[a] != h_[b] ? h_[a] > h_[b] : w_[a] > w_[b]; });
  places_.assign(w_.size(), {});
  int x = padding_, y = padding_, shelf = 0;
  for (int i : order) {
    if (w_[i] + 2 * padding_ > width_) return false;
    // With width_ 16 and padding_ 1, boxes 6 wide land at x 1 and 8; a third would need 15 + 6 + 1
    // = 22, so it starts a new shelf.
    if (x + w_[i] + padding_ > width_) {
      y += shelf + padding_;
      x = padding_;
      shelf = 0;
    }
    places_[i] = {x, y};
    x += w_[i] + padding_;
    shelf = std::max(shelf, h_[i]);
  }
  height_ = y + shelf + padding_;
  return true;
}

}  // namespace bf
