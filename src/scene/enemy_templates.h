#pragma once
// The five enemy kinds as the roster indexes them (0..4), each a template for the pool "Tank".

#include <array>

namespace bf {

struct ObjectTemplate;

/// What sets one kind apart; the scene's values, exposed so tests can check the kinds differ.
struct EnemyKind {
  const char* name;   ///< EnemyName: prefix of the animator states
  int variant;        ///< 1..4: Enemy1..Enemy4
  int points;         ///< EScore
  float moveSpeed;    ///< seconds per two-cell step
  float attackSpeed;  ///< seconds between shots, at most
  float bulletSpeed;  ///< world units per second
};

constexpr int kEnemyKinds = 5;

/// Kinds 0..4, in roster order.
const std::array<EnemyKind, kEnemyKinds>& EnemyKinds();
/// The template of kind `kind` (0..4): a 0.48 body tagged "Enemy" with its variant, the
/// animated look, a physics body and the front sensor over the two cells ahead.
const ObjectTemplate& EnemyTemplate(int kind);

}  // namespace bf
