#pragma once
// Fits the camera and the UI scaler to the screen's shape.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "ui/resolution_infor.h"

namespace bf {

class Camera;
class UiCanvas;

/// On the UI root, next to its scaler. From the ratio of the screen's long side to its short
/// side it interpolates between the two rows of Resolutions that bracket it: the camera's
/// orthographic size and the scaler's width-or-height weight. It fits at creation and again
/// whenever the screen changes size (a window resized, a phone turned).
class CanvasFollowDevice : public Component {
 public:
  float Aspect = 0;
  bool GizmosUpdate = false;
  float CurCamSize = 0;
  /// Sorted by Aspect, ascending.
  std::vector<ResolutionInfor> Resolutions{{1.333984375f, 0}, {1.7777778f, 0}, {2.1662223f, 0}};

 private:
  UiCanvas* _canvasScaler = nullptr;

 public:
  Camera* _cam = nullptr;

  void OnCreate() override;
  void OnUpdate() override;
  void FixCamSizeFollowScreen();
  std::vector<ResolutionInfor> OrderResolutions() const;

 private:
  Vec2 fittedFor_;
};

}  // namespace bf
