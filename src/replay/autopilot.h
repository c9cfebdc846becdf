#pragma once
// A computer player for the player's tank. It sees what a person sees (the field, the tanks,
// the shells, the power-up) and answers through the same named inputs a person uses.

#include <cstdint>
#include <vector>

#include "battle/move_direction.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "replay/replay_file.h"

namespace bf {

class Enemy;
class GameController;
class Input;
class Object;

/// Hunts enemy tanks, shoots down shells coming at it or steps aside a little, turns back
/// when a tank nears the castle, and fetches power-ups. Its draws come from its own seeded
/// generator, so the game's generator runs exactly as it would under a person.
class Autopilot {
 public:
  /// Tanks closer than this to the castle are hunted first.
  static constexpr float kCastleAlarm = 2.4f;
  /// Enemy shells nearer than this, coming down the tank's lane, are answered.
  static constexpr float kShellAlarm = 1.5f;
  /// A shell this near a tank's lane hits it (half a tank and half a shell).
  static constexpr float kShellHits = 0.29f;
  /// Two shells this near one lane meet (a shell's width, less a little).
  static constexpr float kShellsMeet = 0.05f;
  /// A lane is this wide: offsets below it count as lined up.
  static constexpr float kLane = 0.2f;
  /// Seconds without moving before the tank tries another way.
  static constexpr float kStuckTime = 0.35f;
  /// The same, facing brick the way goes through (two shells break a block).
  static constexpr float kShootThroughTime = 2.0f;
  static constexpr float kDetourTime = 0.6f;
  /// Seconds without a tank destroyed before the hunt goes by the map's ways instead of
  /// straight at the nearest tank (which a maze of water can keep out of reach for ever).
  static constexpr float kStallTime = 30.0f;

  /// The longest reaction delay a computer player takes.
  static constexpr float kMaxDelay = 2.0f;

  /// `delay` seconds (0 to kMaxDelay) pass between what it sees and what it does, as for a
  /// person: each frame's inputs are the ones it chose that long ago.
  /// An `idle` one only declines the revive offer: a player who walked away.
  explicit Autopilot(std::uint32_t seed, float delay = 0, bool idle = false);

  /// This frame's inputs, chosen from the scene as it stands (or as it stood `delay` seconds
  /// ago); `dt` is the last frame's time.
  ReplayInputs Decide(float dt);
  /// Feeds `inputs` to the game as the script source.
  static void Feed(Input& input, const ReplayInputs& inputs, const ReplayInputs& last);

 private:
  struct Plan {
    MoveDirection move = MoveDirection::Stand;
    bool fire = false;
    bool turnOnly = false;         ///< facing a shell: turning is the point, not getting anywhere
    bool shootingThrough = false;  ///< facing brick on its way: standing to shoot is no stall
    int straight = 0;  ///< corners the way runs on as `move` before it turns (Route only)
  };
  /// The revive offer is not for a computer player: it moves to "NO" and presses it.
  bool DeclineRevive(ReplayInputs& out);
  bool AnswerShell(const GameController& gc, Vec2 me, Plan& plan);
  bool Chase(const GameController& gc, Vec2 me, Vec2 target, bool shootAlong, Plan& plan);
  /// The first step of the quickest way a tank can drive from `ahead` (where it will be when
  /// the step is acted on; `me` when that is no place for it) to the enemy tank nearest by
  /// that way, shooting through brick where it must; false when none is reachable or one is
  /// in a clear line of fire already, where Chase takes over. `target` is the tank chosen.
  bool Route(const GameController& gc, Vec2 me, Vec2 ahead, float dt, const Enemy*& target,
             Plan& plan);
  /// A late player's drive along a routed way: a held drive lands `delay_` seconds on, so
  /// where the way turns within that reach it would carry the tank past the turn and back for
  /// ever. Past the turn it lets go; standing short of it, it taps a step at a time and waits
  /// to see each one land. `moving` is where the tank is seen going (Stand: at rest).
  void Steady(MoveDirection moving, Plan& plan);
  /// Where the tank's footprint fits at each corner of the grid, as the map stands: open,
  /// behind brick, or walled off.
  void MarkWays(const GameController& gc);
  bool FiringSafe(const GameController& gc, Vec2 me, MoveDirection facing) const;
  /// Whether the player's tank can step toward `d` from where it stands, as its own
  /// movement would answer (steel and water of every size, brick, the border, tanks).
  static bool Free(const GameController& gc, MoveDirection d);
  static Vec2 Unit(MoveDirection d);
  /// The inputs chosen now, without the delay.
  ReplayInputs DecideNow(float dt);
  /// Queues `now` and returns the inputs chosen `delay_` seconds ago (none before that).
  ReplayInputs Delayed(const ReplayInputs& now, float dt);

  struct Chosen {
    double at = 0;
    ReplayInputs inputs;
  };

  Random random_;
  Vec2 lastPosition_;
  float still_ = 0;
  float detour_ = 0;
  MoveDirection detourDirection_ = MoveDirection::Up;
  bool fireHeld_ = false;
  bool alignRow_ = false;
  float delay_ = 0;
  bool idle_ = false;
  double clock_ = 0;
  // A ring of the choices still waiting out the delay, sized once so no frame allocates.
  std::vector<Chosen> waiting_;
  std::size_t first_ = 0, count_ = 0;
  ReplayInputs acting_;
  // The hunt's progress: tanks destroyed so far, and the seconds since the last one.
  int destroyed_ = 0;
  float stalled_ = 0;
  // Seconds since the ways were marked: bricks fall slowly, so twice a second is enough.
  float waysAge_ = 1e9f;
  // Seconds before a late player taps the next single step.
  float tapWait_ = 0;
  // One entry per grid corner, sized once: whether the tank fits there, and the search's
  // arrival direction (kNotReached, or 4 at the start) and queue.
  static constexpr std::uint8_t kNotReached = 0xFF;
  static constexpr std::uint8_t kWall = 0, kOpen = 1, kBrick = 2;
  /// A step into brick costs this many steps more: the shells that clear it.
  static constexpr std::uint32_t kBrickCost = 6;
  static constexpr std::uint32_t kUnreached = 0xFFFFFFFF;
  // The search's heap holds cost << kNodeBits | corner.
  static constexpr int kNodeBits = 12;
  static constexpr std::uint32_t kNodeMask = (1u << kNodeBits) - 1;
  std::vector<std::uint8_t> fits_;
  std::vector<std::uint8_t> cameBy_;
  std::vector<std::uint32_t> cost_;
  std::vector<std::uint32_t> heap_;
  std::vector<std::uint16_t> queue_;
};

}  // namespace bf
