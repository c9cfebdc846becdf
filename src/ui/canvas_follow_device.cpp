/*
 * Finds the two neighbouring rows of Resolutions around the screen's long-to-short ratio and
 * blends the camera size and the canvas's fitHeight between them. OnUpdate compares the screen
 * with the size last fitted, so the work is repeated only after a change.
 */
#include "ui/canvas_follow_device.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_canvas.h"

namespace bf {

void CanvasFollowDevice::OnCreate() {
  (void)GizmosUpdate;
  _canvasScaler = GetObject().Get<UiCanvas>();
  FixCamSizeFollowScreen();
}

void CanvasFollowDevice::OnUpdate() {
  if (GetApp().ScreenSize() != fittedFor_) FixCamSizeFollowScreen();
}

void CanvasFollowDevice::FixCamSizeFollowScreen() {
  // Leaves before fittedFor_ is recorded, so the fit is still due once the component is enabled.
  if (!Enabled()) return;
  const Vec2 screen = GetApp().ScreenSize();
  fittedFor_ = screen;
  const float longSide = std::max(screen.x, screen.y);
  const float shortSide = std::min(screen.x, screen.y);
  if (shortSide <= 0) return;
  Aspect = longSide / shortSide;
  if (!_cam) _cam = GetScene().FindComponent<Camera>();
  for (std::size_t i = 0; i + 1 < Resolutions.size(); ++i) {
    const ResolutionInfor& a = Resolutions[i];
    const ResolutionInfor& b = Resolutions[i + 1];
    // A ratio equal to a middle row belongs to the pair that row starts, with t = 0. The strict
    // upper bound also keeps the divisor above zero.
    if (a.Aspect <= Aspect && Aspect < b.Aspect) {
      const float t = (Aspect - a.Aspect) / (b.Aspect - a.Aspect);
      if (_canvasScaler) _canvasScaler->fitHeight = t;
      if (_cam) _cam->orthographicSize = a.CamSize + t * (b.CamSize - a.CamSize);
      return;
    }
  }
  if (_cam) CurCamSize = _cam->orthographicSize;
}

std::vector<ResolutionInfor> CanvasFollowDevice::OrderResolutions() const {
  std::vector<ResolutionInfor> rows = Resolutions;
  std::stable_sort(
      rows.begin(), rows.end(),
      [](const ResolutionInfor& a, const ResolutionInfor& b) { return a.Aspect < b.Aspect; });
  return rows;
}

}  // namespace bf
