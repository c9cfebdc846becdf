#pragma once
// An enemy tank's front sensor: feeds the tank's list of obstacles ahead.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/physics/physics_world.h"

namespace bf {

class Enemy;

/// On a child of the tank, with the box that covers the step ahead. For its first 0.3 s in
/// the field only map obstacles count, so a tank entering over another is not stuck on it;
/// a pooled copy sent in again gets its 0.3 s again, measured alike. A tank or the castle
/// still ahead when the grace ends counts from then on.
class EnemyCollition : public Component {
 public:
  static constexpr float kGrace = 0.3f;

  /// The tank whose front this sensor watches: the Enemy of the parent object.
  Enemy* Owner = nullptr;

  void OnCreate() override;
  void OnActivate() override;
  void OnStart() override;
  void MoveOver();
  void OnContactBegin(BoxShape& other) override;
  void OnContactEnd(BoxShape& other) override;

  bool InGrace() const { return _isMoveOver; }
  /// Room for what the sensor may overlap as its grace ends, made with the copy (a pooled
  /// copy's creation step waits for its first spawn, in the middle of a battle).
  void ReserveAhead(std::size_t count) { ahead_.reserve(count); }

 private:
  bool _isMoveOver = true;
  bool started_ = false;
  // The shapes under the sensor as its grace ends; kept, so a pooled copy allocates nothing.
  std::vector<CastHit> ahead_;
  // A tank (not its own) or the castle: what blocks once the grace is over.
  bool BlocksAfterGrace(const Object& o) const;
  Routine GraceAgain();
};

}  // namespace bf
