/*
 * Turns pointer positions on the field into block coordinates for the page to paint. A press
 * begins a stroke, drags extend it from the last block, and lifting the pointer ends it and
 * forgets that block.
 */
#include "ui/build_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ui/ui_layout.h"
#include "ui/build_page.h"

namespace bf {

void BuildField::OnPointerDown(const PointerEvent& event) {
  Paint(event, true);
}

void BuildField::OnPointerDrag(const PointerEvent& event) {
  Paint(event, false);
}

void BuildField::OnPointerUp(const PointerEvent& /*event*/) {
  lastRow_ = lastCol_ = -1;
  if (Page) Page->PointerUp();
}

void BuildField::Paint(const PointerEvent& event, bool first) {
  UiNode node;
  if (!Page) return;
  // Begun before the position is tested, so the EndStroke that follows on release has its match
  // even if the press paints nothing.
  if (first) Page->Editor().BeginStroke();
  if (!FindUiNode(GetObject(), event.screen, node)) return;
  const float w = node.screen.max.x - node.screen.min.x;
  const float h = node.screen.max.y - node.screen.min.y;
  if (w <= 0 || h <= 0) return;
  constexpr int kBlocks = maps::StageEditor::kBlocks;
  // On a field 260 wide with 26 blocks, 55 from the left is 5.5, column 5. Just outside, -0.3 must
  // floor to -1 to be rejected; a bare cast would make it 0.
  const int col =
      static_cast<int>(std::floor((event.position.x - node.screen.min.x) / w * kBlocks));
  const int row =
      static_cast<int>(std::floor((event.position.y - node.screen.min.y) / h * kBlocks));
  // A drag that leaves the field paints nothing until it comes back.
  if (row < 0 || col < 0 || row >= kBlocks || col >= kBlocks) return;
  if (!first && row == lastRow_ && col == lastCol_) return;
  // A quick finger skips blocks between two events: the line between them is painted too.
  if (!first && lastRow_ >= 0) {
    // From (2, 3) to (4, 7) there are 4 steps: the loop paints (3, 4), (3, 5) and (4, 6), and the
    // call at the end paints (4, 7).
    const int steps = std::max(std::abs(row - lastRow_), std::abs(col - lastCol_));
    for (int i = 1; i < steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      Page->PointerOnBlock(lastRow_ + static_cast<int>(std::lround(t * (row - lastRow_))),
                           lastCol_ + static_cast<int>(std::lround(t * (col - lastCol_))), false);
    }
  }
  lastRow_ = row;
  lastCol_ = col;
  Page->PointerOnBlock(row, col, first);
}

}  // namespace bf
