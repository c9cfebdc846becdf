#pragma once
// The one power-up on the map: shown, moved and retyped by the controller, taken by the
// player's tank, gone by itself 20 seconds after it appeared.

#include "platform/core/component.h"

namespace bf {

class SpriteView;

/// On the controller's GiftPrefab, beside its sprite renderer and trigger shape (tag "Gift").
class Gift : public Component {
 public:
  /// Seconds a power-up stays after it appeared.
  static constexpr float kShowTime = 20;
  /// It blinks during its last seconds so the player knows it is about to go.
  static constexpr float kBlinkTime = 3;
  static constexpr float kBlinkPeriod = 0.15f;
  static constexpr int kTypeCount = 7;

  /// 0 extra life, 1 level up, 2 castle steel, 3 gun, 4 shield, 5 freeze, 6 bomb.
  int IdGift = 0;

  void OnCreate() override;
  /// Starts the 20 seconds anew; a retype while shown does not come here.
  void OnActivate() override;
  /// Sets the type and shows its picture, entry `type` of the controller's ImgsGift.
  void SetType(int type);
  void UnActive();

  /// The type of a draw r, 0 <= r < 700.
  static int TypeOfDraw(int r);

 private:
  void Blink();
  void ShowPicture(bool shown);
  SpriteView* renderer_ = nullptr;
};

}  // namespace bf
