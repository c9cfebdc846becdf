#pragma once
// The floating score label: pops up, shows the points, rises and hides after one second.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

/// On the score-label template, beside a WorldText. Hidden, not despawned: the battle stop
/// empties the pool.
class ScoreView : public Component {
 public:
  static constexpr float kShowTime = 1.0f;

  /// The local scale set in the template, taken at creation.
  Vec3 DefaultScale{1, 1, 1};

  void OnCreate() override;
  void OnStart() override;
  void OnActivate() override;

  /// Shows `score` 0.1 above `pos`.
  void SetInfor(Vec2 pos, int score);
  void Hide();
};

}  // namespace bf
