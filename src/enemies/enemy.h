#pragma once
// An enemy tank: steps two cells at a time, turns at random or when its front is blocked,
// fires at step boundaries, takes hits by armour level and dies with points.

#include <array>
#include <string>
#include <vector>

#include "battle/move_direction.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace bf {

class BoxShape;

/// The base drives, fires and takes hits; the variants Enemy1..Enemy4 choose directions. The
/// fields of the first group are the template's (set by the scene).
class Enemy : public Component {
 public:
  /// No operation reads or writes it.
  int Score = 0;
  /// Points for destroying the tank.
  int EScore = 0;
  /// Seconds of one step (two map cells).
  float MoveSpeed = 0.21f;
  // Upper bounds of the direction bands of Enemy2..Enemy4, tested up, right, left, down.
  int PercentUp = 10;
  int PercentRight = 35;
  int PercentLeft = 60;
  int PercentDown = 100;

 private:
  bool _isSpecial = false;

 public:
  /// Prefix of the animator states: EnemyName + "-1".."-4" armour, "-5" the special look.
  std::string EnemyName;
  /// Seconds between shots, at most.
  float AttackSpeed = 2;
  /// Hits still needed to destroy the tank.
  int Level = 1;
  /// World units per second of the tank's shells.
  float BulletSpeed = 1.5f;
  MoveDirection Direct = MoveDirection::Up;
  /// Obstacles in front of the tank, kept by its front sensor.
  std::vector<Handle<BoxShape>> _colliders;

 private:
  // Rotations for Up, Down, Right, Left, in this order.
  std::array<float, 4> _directScale{0, 180, -90, 90};
  bool _attack = false;
  // Game time since which every way the tank tried was blocked; below 0 while it drives.
  double _blockedSince = -1;

 public:
  /// The roster kind the tank was spawned as (the index of its template); set by the spawner.
  /// It picks the row of the controller's Scores the tank counts in.
  int Kind = 0;

  Enemy();
  void OnActivate() override;
  void OnDeactivate() override;
  /// Leaves LevelManager's list when a copy is destroyed instead of despawned.
  void OnDestroy() override;

  /// Sets armour, the special flag and the look; called right after the copy is placed.
  void InitEnemy(int level, bool special);
  /// Starts the step routine of `direct`; Stand starts nothing.
  void Move(MoveDirection direct);
  Routine MoveUp();
  Routine MoveDown();
  Routine MoveLeft();
  Routine MoveRight();
  /// End of a step tween.
  void MoveComplete();
  /// Chooses a direction and starts a step; the base keeps Direct.
  virtual void ChangeDirect();
  /// The fire timer's action: a shot is due at the next step boundary.
  void SetAttack();
  /// Fires one shell along Direct.
  void Attack();
  /// One hit by a player shell. A tank already destroyed takes no further hit.
  void Kill();
  void TriggerEnter(BoxShape& shape);
  void TriggerExit(BoxShape& shape);

  bool IsSpecial() const { return _isSpecial; }
  /// True while no listed obstacle in front is active. A tank blocked everywhere for
  /// kGiveUpTime also drives out through the tanks its body already overlaps.
  bool FrontClear();
  static constexpr float kGiveUpTime = 1.0f;

 protected:
  /// Enemy2..Enemy4: the banded direction draw.
  void ChangeDirectByBands();
  /// Enemy2..Enemy4: the bands back to 10, 35, 60, 100.
  void ResetBands();

 private:
  Routine Step(MoveDirection direct);
  void PlayLook(int look);
};

}  // namespace bf
