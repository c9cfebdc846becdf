/*
 * Keeps shapes in per-cell lists and refiles them as their boxes change. Each member has a slot
 * shared by three parallel arrays (shape, box, pair mark), and cell entries name shapes by that
 * slot. The shape itself remembers its cell range; gridX1_ doubles as its state: zero or more
 * means filed in cells, -1 listed in outside_, kUnfiled neither. Insert and Move store the box
 * first, then File turns it into a cell range, growing the grid if needed.
 */
#include "platform/physics/shape_grid.h"

#include <algorithm>
#include <cmath>

namespace bf {

// Gives the inclusive range of cells the box covers, or false with `r` untouched if any part lies
// off the grid. With cells of size 2 and origin 0, x from 3 to 7.9 scales to 1.5 and 3.95, so
// columns 1 to 3.
bool ShapeGrid::RangeOf(const Aabb& box, Range& r) const {
  Aabb b = box;
  if (slop_ > 0) {
    // An axis too thin to shrink keeps its whole extent.
    if (b.max.x - b.min.x > 2 * slop_) b = {{b.min.x + slop_, b.min.y}, {b.max.x - slop_, b.max.y}};
    if (b.max.y - b.min.y > 2 * slop_) b = {{b.min.x, b.min.y + slop_}, {b.max.x, b.max.y - slop_}};
  }
  const float fx0 = (b.min.x - origin_.x) * inv_;
  const float fy0 = (b.min.y - origin_.y) * inv_;
  const float fx1 = (b.max.x - origin_.x) * inv_;
  const float fy1 = (b.max.y - origin_.y) * inv_;
  // Written so that NaN fails too; inside the grid truncation is floor.
  if (!(fx0 >= 0 && fy0 >= 0 && fx1 < columns_ && fy1 < rows_)) return false;
  r = {static_cast<int>(fx0), static_cast<int>(fy0), static_cast<int>(fx1), static_cast<int>(fy1)};
  return true;
}

void ShapeGrid::Reserve(const Aabb& area, int entries, std::size_t members) {
  members_.reserve(members);
  boxes_.reserve(members);
  pairMarks_.reserve(members);
  Range r;
  if (!RangeOf(area, r) && !Grow(area)) return;
  for (auto& c : cells_) c.reserve(static_cast<std::size_t>(entries));
  scratch_.reserve(static_cast<std::size_t>(entries) * 4);
  entryScratch_.reserve(static_cast<std::size_t>(entries) * 4);
  nearAt_.reserve(static_cast<std::size_t>(entries) * 4);
}

void ShapeGrid::KeepRoom(int entries) {
  std::size_t most = 0;
  for (auto& c : cells_) {
    const std::size_t wanted = c.size() + static_cast<std::size_t>(entries);
    if (c.capacity() < wanted) c.reserve(wanted);
    most = std::max(most, c.capacity());
  }
  // A pair search copies a whole cell.
  scratch_.reserve(most);
  entryScratch_.reserve(most);
  nearAt_.reserve(most);
}

// Both refusals come before any member changes, so a failed call leaves the grid as it was.
bool ShapeGrid::Grow(const Aabb& box) {
  if (!std::isfinite(box.min.x) || !std::isfinite(box.min.y) || !std::isfinite(box.max.x) ||
      !std::isfinite(box.max.y)) {
    return false;
  }
  Vec2 lo = box.min, hi = box.max;
  if (columns_ > 0) {
    // Double the side that must grow, so a map laid out cell by cell re-files few times.
    const Vec2 oldLo = origin_, oldHi = origin_ + Vec2(columns_ * cell_, rows_ * cell_);
    const Vec2 extent = oldHi - oldLo;
    lo = {box.min.x < oldLo.x ? std::min(box.min.x, oldLo.x - extent.x) : oldLo.x,
          box.min.y < oldLo.y ? std::min(box.min.y, oldLo.y - extent.y) : oldLo.y};
    // The far edge counts as outside, matching RangeOf, hence >=. With unit cells, a grid spanning
    // 0 to 10 and a box reaching 12, hi becomes 20; a box reaching 50 makes it 50.
    hi = {box.max.x >= oldHi.x ? std::max(box.max.x, oldHi.x + extent.x) : oldHi.x,
          box.max.y >= oldHi.y ? std::max(box.max.y, oldHi.y + extent.y) : oldHi.y};
  } else {
    lo = lo - Vec2(4 * cell_, 4 * cell_);
    hi = hi + Vec2(4 * cell_, 4 * cell_);
  }
  const double columns = std::ceil((hi.x - lo.x) * inv_) + 1;
  const double rows = std::ceil((hi.y - lo.y) * inv_) + 1;
  // Compared as doubles before the casts, so a huge extent cannot overflow an int.
  if (columns * rows > static_cast<double>(kMaxCells)) return false;
  origin_ = lo;
  columns_ = static_cast<int>(columns);
  rows_ = static_cast<int>(rows);
  for (auto& c : cells_) c.clear();
  cells_.resize(static_cast<std::size_t>(columns_) * rows_);
  cellMarks_.assign(cells_.size(), 0);
  std::vector<BoxShape*> filed;
  filed.swap(outside_);
  // Cell members go first: a shape from the outside list gets gridX1_ >= 0 once it fits, and this
  // loop would then file it twice. A shape still marked kUnfiled is skipped, since the File call
  // that led here will file it.
  for (BoxShape* s : members_) {
    if (s->gridX1_ >= 0) File(*s, false);
  }
  for (BoxShape* s : filed) File(*s, false);
  return true;
}

void ShapeGrid::File(BoxShape& shape, bool grow) {
  Range r;
  const int slot = shape.gridSlot_;
  const Aabb box = boxes_[static_cast<std::size_t>(slot)];
  if (!RangeOf(box, r) && !(grow && Grow(box) && RangeOf(box, r))) {
    shape.gridX1_ = -1;
    outside_.push_back(&shape);
    return;
  }
  shape.gridX0_ = r.x0;
  shape.gridY0_ = r.y0;
  shape.gridX1_ = r.x1;
  shape.gridY1_ = r.y1;
  for (int y = r.y0; y <= r.y1; ++y) {
    for (int x = r.x0; x <= r.x1; ++x) Cell(x, y).push_back({box, slot, r.x0, r.y0});
  }
}

// Finds entries by slot, so it must run while gridSlot_ and the stored range still match the
// cells.
void ShapeGrid::Unfile(BoxShape& shape) {
  if (shape.gridX1_ == -1) {
    std::erase(outside_, &shape);
    shape.gridX1_ = kUnfiled;
  }
  if (shape.gridX1_ < 0) return;
  for (int y = shape.gridY0_; y <= shape.gridY1_; ++y) {
    for (int x = shape.gridX0_; x <= shape.gridX1_; ++x) {
      auto& cell = Cell(x, y);
      const int slot = shape.gridSlot_;
      auto it =
          std::find_if(cell.begin(), cell.end(), [&](const Entry& e) { return e.slot == slot; });
      if (it != cell.end()) {
        *it = cell.back();
        cell.pop_back();
      }
    }
  }
  shape.gridX1_ = kUnfiled;
}

void ShapeGrid::Insert(BoxShape& shape, const Aabb& box) {
  shape.grid_ = this;
  shape.gridSlot_ = static_cast<int>(members_.size());
  members_.push_back(&shape);
  boxes_.push_back(box);
  pairMarks_.push_back(0);
  // Must be set before File, which may grow the grid and refile every member that looks filed.
  shape.gridX1_ = kUnfiled;
  File(shape, true);
}

void ShapeGrid::Remove(BoxShape& shape) {
  if (shape.grid_ != this) return;
  Unfile(shape);
  // The last member takes the slot, and its entries say so.
  const int i = shape.gridSlot_;
  const int last = static_cast<int>(members_.size()) - 1;
  BoxShape& moved = *members_[static_cast<std::size_t>(last)];
  // Removing slot 1 of 5 relabels the entries of slot 4 as 1. A shape in outside_ is held by
  // pointer and needs no relabelling.
  if (i != last && moved.gridX1_ >= 0) {
    for (int y = moved.gridY0_; y <= moved.gridY1_; ++y) {
      for (int x = moved.gridX0_; x <= moved.gridX1_; ++x) {
        for (Entry& e : Cell(x, y)) {
          if (e.slot == last) e.slot = i;
        }
      }
    }
  }
  members_[static_cast<std::size_t>(i)] = &moved;
  boxes_[static_cast<std::size_t>(i)] = boxes_.back();
  pairMarks_[static_cast<std::size_t>(i)] = pairMarks_.back();
  moved.gridSlot_ = i;
  members_.pop_back();
  boxes_.pop_back();
  pairMarks_.pop_back();
  shape.grid_ = nullptr;
  // Comes after the slot update above, because `moved` is this very shape when it held the last
  // slot.
  shape.gridSlot_ = -1;
}

void ShapeGrid::Move(BoxShape& shape, const Aabb& box) {
  const int slot = shape.gridSlot_;
  boxes_[static_cast<std::size_t>(slot)] = box;
  Range r;
  // A shape in outside_ never takes this shortcut, so each move gives it another chance to fit.
  if (shape.gridX1_ >= 0 && RangeOf(box, r) && r.x0 == shape.gridX0_ && r.y0 == shape.gridY0_ &&
      r.x1 == shape.gridX1_ && r.y1 == shape.gridY1_) {
    if (!stillBoxes_) return;
    for (int y = r.y0; y <= r.y1; ++y) {
      for (int x = r.x0; x <= r.x1; ++x) {
        for (Entry& e : Cell(x, y)) {
          if (e.slot == slot) e.box = box;
        }
      }
    }
    return;
  }
  Unfile(shape);
  File(shape, true);
}

}  // namespace bf
