#pragma once
// The blast of a shell: breaks the bricks (and, for steel-breaking shells, the steel) it covers.

#include "platform/core/component.h"

namespace bf {

class Bullet;

/// On the shell's blast child, which is switched on at the hit point for two frame-times.
class BulletCollider : public Component {
 public:
  /// The parent shell.
  bf::Bullet* Bullet = nullptr;

  void OnContactBegin(BoxShape& other) override;
};

}  // namespace bf
