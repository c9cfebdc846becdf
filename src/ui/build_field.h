#pragma once
// The construction page's field under a pointer: a press paints a block, a drag paints on.

#include "platform/ui/ui_pointer.h"

namespace bf {

class BuildPage;

/// On the field's rectangle, whose top-left is cell (2, 2) and which is 26 blocks a side.
class BuildField : public UiPointerHandler {
 public:
  BuildPage* Page = nullptr;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  void Paint(const PointerEvent& event, bool first);
  int lastRow_ = -1, lastCol_ = -1;
};

}  // namespace bf
