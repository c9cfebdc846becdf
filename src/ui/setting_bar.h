#pragma once
// A slider of a few steps: a row of segments that a finger or the mouse sets by pressing or
// dragging along it; the buttons beside it (built by the scene) step it with keys or a pad.

#include <functional>
#include <vector>

#include "platform/ui/ui_pointer.h"

namespace bf {

class UiImage;

class SettingBar : public UiPointerHandler {
 public:
  /// The setting's value from `min` to `max`, read and written through these.
  std::function<int()> get;
  std::function<void(int)> set;
  int min = 0;
  int max = 10;
  int step = 1;
  /// One segment per step above `min`, left to right; lit up to the value.
  std::vector<UiImage*> segments;
  Color lit{1, 0.85f, 0.2f, 1};
  Color unlit{0.3f, 0.32f, 0.4f, 1};

  void OnPointerDown(const PointerEvent& event) override { SetFrom(event); }
  void OnPointerDrag(const PointerEvent& event) override { SetFrom(event); }
  /// One step up or down (the buttons beside the bar).
  void Step(int direction);
  /// The segments as the value stands.
  void Show();
  void OnUpdate() override { Show(); }

 private:
  void SetFrom(const PointerEvent& event);
};

}  // namespace bf
