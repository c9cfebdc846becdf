#pragma once
// A uniform grid of box shapes that grows to cover whatever it holds (internal to the physics).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/box_shape.h"

namespace bf {

/// Files shapes by a box the caller gives; a shape sits in at most one grid at a time. The grid
/// widens itself when a box lands outside it, so no field is too large; a box too far out for
/// any sane grid (or not finite) is kept in a short list that every query visits.
class ShapeGrid {
 public:
  /// `stillBoxes`: the filed boxes rarely change, so cells keep copies of them (a query then
  /// rejects most entries without touching the shapes); otherwise a move costs nothing while the
  /// box stays in the same cells. `slop`: callers only want boxes that overlap by more than this,
  /// so a box is filed in the cells of its box shrunk by it; a box whose edge lies on a cell
  /// line then stays out of the cell beyond.
  ShapeGrid(float cellSize, bool stillBoxes, float slop = 0)
      : cell_(cellSize), inv_(1.0f / cellSize), slop_(slop), stillBoxes_(stillBoxes) {}

  /// Makes the grid cover `area` and gives each cell room for `entries` boxes and the grid room
  /// for `members` shapes, so filing and moving shapes inside it allocates nothing until a cell
  /// or the grid holds more.
  void Reserve(const Aabb& area, int entries, std::size_t members = 0);
  /// Gives each cell room for `entries` boxes beyond those it holds.
  void KeepRoom(int entries);
  void Insert(BoxShape& shape, const Aabb& box);
  void Remove(BoxShape& shape);
  /// Files the shape under a new box; free when the box covers the same cells.
  void Move(BoxShape& shape, const Aabb& box);
  /// Calls `f(shape, filedBox)` once for every shape whose filed box, shrunk by the slop, meets
  /// `box` (edges included), and perhaps for some others whose filed box meets it. `stamp` tells
  /// apart the shapes outside the cells, which every query visits; it must be new for each query.
  template <class F>
  void Query(const Aabb& box, std::uint32_t stamp, F&& f);
  /// Calls `f(a, b)` once for every pair of shapes whose filed boxes meet, one of them at least
  /// a shape of `near` (in this grid); a shape too far out for the cells pairs with all. Puts
  /// the entries of the cells it visits in order of their left edges.
  template <class F>
  void ForEachPair(const std::vector<BoxShape*>& near, F&& f);

 private:
  struct Range {
    int x0, y0, x1, y1;
  };
  // Still boxes are copied into the entry so a query rejects most entries without touching
  // them; moving ones are read from the grid's own array of boxes, a few cache lines for a whole
  // crowd. A shape in several cells is reported from the first of them the query meets: no
  // stamp to read, so a rejected entry costs no load of its shape.
  struct Entry {
    Aabb box;    // still boxes only
    int slot;    // the shape's place among the members
    int x0, y0;  // the first cell of the shape's filed box
  };
  const Aabb& BoxOf(const Entry& e) const { return stillBoxes_ ? e.box : boxes_[e.slot]; }
  bool RangeOf(const Aabb& box, Range& r) const;
  // The cell a grid coordinate falls in, clamped to the grid; truncation is floor once the
  // coordinate is not negative (and NaN lands on 0).
  static int CellIndex(float f, int count) {
    if (!(f >= 0)) return 0;
    if (!(f < static_cast<float>(count - 1))) return count - 1;
    return static_cast<int>(f);
  }
  bool Grow(const Aabb& box);
  void File(BoxShape& shape, bool grow);
  void Unfile(BoxShape& shape);
  std::vector<Entry>& Cell(int x, int y) {
    return cells_[static_cast<std::size_t>(y) * columns_ + x];
  }

  static constexpr long kMaxCells = 1L << 18;
  static constexpr int kUnfiled = -2;  // gridX1_ of a shape in no cell and not outside
  float cell_, inv_, slop_;
  bool stillBoxes_;
  Vec2 origin_;
  int columns_ = 0, rows_ = 0;
  std::vector<std::vector<Entry>> cells_;
  // By member slot: the shape, its filed box and its pair-search mark, side by side so that the
  // sweeps read them from contiguous memory rather than from the shapes.
  std::vector<BoxShape*> members_;
  std::vector<Aabb> boxes_;
  std::vector<std::uint32_t> pairMarks_;
  std::vector<BoxShape*> outside_;
  std::vector<std::uint32_t> cellMarks_;  // cells ForEachPair has visited, by mark
  std::uint32_t mark_ = 0;
  // A cell's entries copied for its pairs, with their place in the cell.
  struct Copy {
    Aabb box;
    int slot;
    int order;
    bool near;
    std::uint8_t home;  // bit 0: the shape's first column, bit 1: its first row
  };
  std::vector<Copy> scratch_;
  std::vector<Entry> entryScratch_;  // a cell's entries while they are put in order
  std::vector<std::size_t> nearAt_;  // the places of `near` shapes among the sorted copies
  static constexpr std::size_t kPairBatch = 128;
  static constexpr std::size_t kQueryBatch = 32;
  std::pair<int, int> pairs_[kPairBatch];  // a cell's pairs found, as member slots, in order
};

template <class F>
void ShapeGrid::Query(const Aabb& box, std::uint32_t stamp, F&& f) {
  if (columns_ > 0) {
    const int x0 = CellIndex((box.min.x - origin_.x) * inv_, columns_);
    const int y0 = CellIndex((box.min.y - origin_.y) * inv_, rows_);
    const int x1 = CellIndex((box.max.x - origin_.x) * inv_, columns_);
    const int y1 = CellIndex((box.max.y - origin_.y) * inv_, rows_);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        // The entries met are written down without a branch (whether one is met is a coin
        // toss to the processor), then handed out.
        const std::vector<Entry>& cell = Cell(x, y);
        std::size_t k = 0;
        while (k < cell.size()) {
          const Entry* met[kQueryBatch];
          std::size_t found = 0;
          for (const std::size_t end = std::min(cell.size(), k + kQueryBatch); k < end; ++k) {
            const Entry& e = cell[k];
            const Aabb& b = BoxOf(e);
            const bool homeX = x == std::max(x0, e.x0), homeY = y == std::max(y0, e.y0);
            const bool home = homeX & homeY;
            const bool meets = (b.max.x >= box.min.x) & (b.min.x <= box.max.x) &
                               (b.max.y >= box.min.y) & (b.min.y <= box.max.y);
            met[found] = &e;
            found += static_cast<std::size_t>(home & meets);
          }
          for (std::size_t m = 0; m < found; ++m) f(members_[met[m]->slot], BoxOf(*met[m]));
        }
      }
    }
  }
  for (BoxShape* s : outside_) {
    if (s->stamp_ == stamp) continue;
    s->stamp_ = stamp;
    f(s, boxes_[static_cast<std::size_t>(s->gridSlot_)]);
  }
}

}  // namespace bf

namespace bf {

template <class F>
void ShapeGrid::ForEachPair(const std::vector<BoxShape*>& near, F&& f) {
  auto meet = [](const Aabb& a, const Aabb& b) {
    return a.max.x >= b.min.x && a.min.x <= b.max.x && a.max.y >= b.min.y && a.min.y <= b.max.y;
  };
  if (++mark_ == 0) {
    std::fill(cellMarks_.begin(), cellMarks_.end(), 0);
    std::fill(pairMarks_.begin(), pairMarks_.end(), 0);
    mark_ = 1;
  }
  for (BoxShape* s : near) {
    if (s->grid_ == this) pairMarks_[s->gridSlot_] = mark_;
  }
  for (const BoxShape* s : near) {
    if (s->grid_ != this || s->gridX1_ < 0) continue;
    for (int y = s->gridY0_; y <= s->gridY1_; ++y) {
      for (int x = s->gridX0_; x <= s->gridX1_; ++x) {
        const std::size_t index = static_cast<std::size_t>(y) * columns_ + x;
        if (cellMarks_[index] == mark_) continue;
        cellMarks_[index] = mark_;
        // Each box read once, then swept along x from the copies: a crowded cell compares
        // only the boxes whose x ranges meet, and of those only the pairs with a shape of
        // `near` in them.
        nearAt_.clear();
        auto& cell = cells_[index];
        scratch_.resize(cell.size());
        Copy* copies = scratch_.data();
        for (std::size_t k = 0; k < cell.size(); ++k) {
          const Entry& e = cell[k];
          // Which of the shape's first column and row this cell is: a pair meets first where
          // one of them starts on each axis.
          const auto home = static_cast<std::uint8_t>((e.x0 == x ? 1 : 0) | (e.y0 == y ? 2 : 0));
          copies[k] = {BoxOf(e), e.slot, static_cast<int>(k), pairMarks_[e.slot] == mark_, home};
        }
        // Sorted by insertion, and the cell kept in that order: boxes move little between
        // steps, so the next sort of this cell finds it nearly in order.
        bool reordered = false;
        for (std::size_t i = 1; i < cell.size(); ++i) {
          if (!(copies[i].box.min.x < copies[i - 1].box.min.x)) continue;
          const Copy moving = copies[i];
          std::size_t j = i;
          do {
            copies[j] = copies[j - 1];
            --j;
          } while (j > 0 && moving.box.min.x < copies[j - 1].box.min.x);
          copies[j] = moving;
          reordered = true;
        }
        if (reordered) {
          entryScratch_.assign(cell.begin(), cell.end());
          for (std::size_t i = 0; i < cell.size(); ++i) {
            cell[i] = entryScratch_[static_cast<std::size_t>(copies[i].order)];
            copies[i].order = static_cast<int>(i);
          }
        }
        for (std::size_t i = 0; i < cell.size(); ++i) {
          if (copies[i].near) nearAt_.push_back(i);
        }
        if (nearAt_.empty()) continue;
        // The pairs found are written down without a branch (whether a pair of a crowd counts
        // is a coin toss to the processor) and handed out in batches.
        std::size_t found = 0;
        auto flush = [&] {
          for (std::size_t k = 0; k < found; ++k) {
            f(members_[static_cast<std::size_t>(pairs_[k].first)],
              members_[static_cast<std::size_t>(pairs_[k].second)]);
          }
          found = 0;
        };
        auto pair = [&](const Copy& a, const Copy& b) {
          // A pair that shares several cells is met in the first of them.
          const bool first = (a.home | b.home) == 3;
          const bool meetY = (a.box.max.y >= b.box.min.y) & (a.box.min.y <= b.box.max.y);
          // In the cell's order, as before the sweep.
          const bool aFirst = a.order < b.order;
          pairs_[found] = {aFirst ? a.slot : b.slot, aFirst ? b.slot : a.slot};
          found += static_cast<std::size_t>(first & meetY);
          if (found == kPairBatch) flush();
        };
        std::size_t nextNear = 0;  // the first of nearAt_ after i
        for (std::size_t i = 0; i + 1 < scratch_.size(); ++i) {
          while (nextNear < nearAt_.size() && nearAt_[nextNear] <= i) ++nextNear;
          const Copy& a = scratch_[i];
          if (a.near) {
            for (std::size_t j = i + 1; j < scratch_.size(); ++j) {
              if (scratch_[j].box.min.x > a.box.max.x) break;
              pair(a, scratch_[j]);
            }
          } else {
            for (std::size_t q = nextNear; q < nearAt_.size(); ++q) {
              const Copy& b = scratch_[nearAt_[q]];
              if (b.box.min.x > a.box.max.x) break;
              pair(a, b);
            }
          }
        }
        flush();
      }
    }
  }
  // Shapes too far out for the cells pair with every other shape.
  for (std::size_t i = 0; i < outside_.size(); ++i) {
    BoxShape* o = outside_[i];
    const auto os = static_cast<std::size_t>(o->gridSlot_);
    for (std::size_t ms = 0; ms < members_.size(); ++ms) {
      BoxShape* m = members_[ms];
      if (m == o || (m->gridX1_ == -1 && m < o)) continue;
      if (pairMarks_[os] != mark_ && pairMarks_[ms] != mark_) continue;
      if (meet(boxes_[os], boxes_[ms])) f(o, m);
    }
  }
}

}  // namespace bf
