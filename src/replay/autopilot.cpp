#include "replay/autopilot.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "battle/block.h"
#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "battle/game_pool.h"
#include "enemies/enemy.h"
#include "enemies/level_manager.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/body.h"
#include "player/bullet.h"
#include "player/player.h"
#include "scene/battle_layout.h"
#include "ui/popup_page.h"
#include "ui/ui_focus.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

// Half the castle's width and a shell's, so a shot beside the castle misses it.
constexpr float kCastleHalf = 0.42f;
// Nearer than this the tank's body overlaps the castle, and its shells start inside it.
constexpr float kCastleKeepOut = 0.5f;
// Higher than this over the castle (and as far beside it) the tank clears its walls.
constexpr float kOverCastle = 0.9f;

float Length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

MoveDirection Toward(float delta, MoveDirection plus, MoveDirection minus) {
  return delta >= 0 ? plus : minus;
}

MoveDirection Opposite(MoveDirection d) {
  switch (d) {
    case MoveDirection::Up:
      return MoveDirection::Down;
    case MoveDirection::Down:
      return MoveDirection::Up;
    case MoveDirection::Left:
      return MoveDirection::Right;
    case MoveDirection::Right:
      return MoveDirection::Left;
    default:
      return MoveDirection::Stand;
  }
}

MoveDirection DirectionOf(Vec2 v) {
  if (std::fabs(v.x) > std::fabs(v.y))
    return Toward(v.x, MoveDirection::Right, MoveDirection::Left);
  if (v.y != 0) return Toward(v.y, MoveDirection::Up, MoveDirection::Down);
  return MoveDirection::Stand;
}

}  // namespace

Vec2 Autopilot::Unit(MoveDirection d) {
  return DirectionVector(d);
}

bool Autopilot::FiringSafe(const GameController&, Vec2 me, MoveDirection facing) const {
  const Vec2 castle = layout::kCastlePos.xy();
  const Vec2 toCastle = castle - me;
  if (std::fabs(toCastle.x) < kCastleKeepOut && std::fabs(toCastle.y) < kCastleKeepOut)
    return false;
  if (facing == MoveDirection::Down) return std::fabs(toCastle.x) > kCastleHalf || toCastle.y > 0;
  if (facing == MoveDirection::Left || facing == MoveDirection::Right) {
    const bool ahead = (facing == MoveDirection::Left) == (toCastle.x < 0);
    return !ahead || std::fabs(toCastle.y) > kCastleHalf;
  }
  return true;
}

bool Autopilot::Free(const GameController& gc, MoveDirection d) {
  return gc.Player1 && !gc.Player1->WayBlocked(d);
}

bool Autopilot::AnswerShell(const GameController& gc, Vec2 me, Plan& plan) {
  // Shells in flight sit on the map, among its cells.
  if (!gc.GameMap) return false;
  const Object* nearest = nullptr;
  float nearestAlong = kShellAlarm, nearestAcross = 0;
  Vec2 nearestHeading;
  for (const Object* shell : gc.GameMap->Children()) {
    if (!shell->IsActive() || !shell->HasTag(GameConfig::EnemyBulletTag)) continue;
    const Body* body = shell->Get<Body>();
    const Bullet* bullet = shell->Get<Bullet>();
    if (!body || !bullet || !bullet->_move) continue;
    const float speed = Length(body->velocity);
    if (speed <= 0) continue;
    const Vec2 heading = body->velocity / speed;
    const Vec2 rel = me - shell->Position().xy();
    const float along = rel.x * heading.x + rel.y * heading.y;
    // Signed: which side of the shell's line the tank is on.
    const float across = rel.x * heading.y - rel.y * heading.x;
    // Headed for the castle: into its way, between it and the castle.
    const Vec2 toCastle = layout::kCastlePos.xy() - shell->Position().xy();
    const float castleAlong = toCastle.x * heading.x + toCastle.y * heading.y;
    const float castleAcross = std::fabs(toCastle.x * heading.y - toCastle.y * heading.x);
    if (castleAlong > 0 && castleAcross < kCastleHalf &&
        (along <= 0 || std::fabs(across) > kShellHits)) {
      const Vec2 cut = layout::kCastlePos.xy() - heading * std::min(castleAlong, 0.8f);
      if (Chase(gc, me, cut, false, plan)) return true;
    }
    if (along <= 0 || along >= nearestAlong || std::fabs(across) > kShellHits) continue;
    nearest = shell, nearestAlong = along, nearestAcross = across, nearestHeading = heading;
  }
  if (!nearest) return false;
  const MoveDirection coming = DirectionOf(nearestHeading);
  const MoveDirection face = Opposite(coming);
  // Two shells meet only in one lane: there, shoot it down; off it, step out of its way, or
  // into the lane when that is nearer or the only way.
  if (std::fabs(nearestAcross) < kShellsMeet) {
    plan.move = face;
    plan.fire = FiringSafe(gc, me, face);
    plan.turnOnly = true;
    return true;
  }
  const bool vertical = coming == MoveDirection::Up || coming == MoveDirection::Down;
  // Positive across: the tank is right of an upward shell's line, and so on round.
  const float side = nearestAcross * (vertical ? nearestHeading.y : -nearestHeading.x);
  const MoveDirection out = vertical ? Toward(side, MoveDirection::Right, MoveDirection::Left)
                                     : Toward(side, MoveDirection::Up, MoveDirection::Down);
  const MoveDirection in = Opposite(out);
  const float off = std::fabs(nearestAcross);
  const int stepsOut = static_cast<int>(std::ceil((kShellHits - off) / BasicPlayerMove::kStep));
  const int stepsIn = static_cast<int>(std::lround(off / BasicPlayerMove::kStep));
  const bool outFree = Free(gc, out), inFree = Free(gc, in);
  if (outFree && (stepsOut <= stepsIn || !inFree)) {
    plan.move = out;
  } else if (inFree) {
    plan.move = in;
  } else {
    plan.move = face;
    plan.turnOnly = true;
  }
  plan.fire = FiringSafe(gc, me, plan.move);
  return true;
}

bool Autopilot::Chase(const GameController& gc, Vec2 me, Vec2 target, bool shoot, Plan& plan) {
  // Low on the other side of the castle: up over its walls first, then across.
  const Vec2 castle = layout::kCastlePos.xy();
  const bool otherSide = (target.x - castle.x) * (me.x - castle.x) < 0;
  if (otherSide && std::fabs(target.y - castle.y) < kOverCastle) {
    const float side = target.x < castle.x ? -1.0f : 1.0f;
    if (me.y - castle.y < kOverCastle) {
      target = {me.x, castle.y + kOverCastle + kLane};
    } else {
      target = {castle.x + side * kOverCastle, me.y};
    }
    shoot = false;
  }
  const Vec2 d = target - me;
  if (std::fabs(d.x) < kLane && std::fabs(d.y) < kLane) return false;
  // Several reasons give the same move; they are tried in this order.
  // NOLINTBEGIN(bugprone-branch-clone)
  if (shoot && std::fabs(d.x) < kLane) {
    plan.move = Toward(d.y, MoveDirection::Up, MoveDirection::Down);
  } else if (shoot && std::fabs(d.y) < kLane) {
    plan.move = Toward(d.x, MoveDirection::Right, MoveDirection::Left);
  } else if (alignRow_ && std::fabs(d.y) >= kLane / 2) {
    plan.move = Toward(d.y, MoveDirection::Up, MoveDirection::Down);
  } else if (std::fabs(d.x) < std::fabs(d.y) && std::fabs(d.x) >= kLane / 2) {
    plan.move = Toward(d.x, MoveDirection::Right, MoveDirection::Left);
  } else if (std::fabs(d.y) >= kLane / 2) {
    plan.move = Toward(d.y, MoveDirection::Up, MoveDirection::Down);
  } else {
    plan.move = Toward(d.x, MoveDirection::Right, MoveDirection::Left);
  }
  // NOLINTEND(bugprone-branch-clone)
  // Never into the castle: along the other axis instead.
  const Vec2 next = me + Unit(plan.move) * BasicPlayerMove::kStep - layout::kCastlePos.xy();
  if (std::fabs(next.x) < kCastleKeepOut + 0.1f && std::fabs(next.y) < kCastleKeepOut + 0.1f) {
    const bool vertical = plan.move == MoveDirection::Up || plan.move == MoveDirection::Down;
    plan.move =
        vertical ? Toward(d.x, MoveDirection::Right, MoveDirection::Left) : MoveDirection::Up;
  }
  plan.fire = FiringSafe(gc, me, plan.move);
  return true;
}

bool Autopilot::DeclineRevive(ReplayInputs& out) {
  const UiManager* ui = UiManager::Instance.Get();
  const PopupPage* popups = ui ? ui->PopupPage : nullptr;
  if (!popups || !popups->VideoAdsPopup || !popups->VideoAdsPopup->IsActiveInTree()) return false;
  // Like a person with a keyboard: over to "NO", then press it.
  const UiFocus* focus = ui->GetObject().Get<UiFocus>();
  const Object* focused = focus ? focus->Focused() : nullptr;
  fireHeld_ = !fireHeld_;
  if (focused && focused->Name() == "NO") {
    out.fire = fireHeld_ ? ReplayInputs::kHeld : ReplayInputs::kReleased;
  } else {
    out.horizontal = fireHeld_ ? 1.0f : 0.0f;
  }
  return true;
}

namespace {

// Whether cell (r, c) is under a steel block (or, `orWater`, a water block). Both are 2 x 2
// cells, filed under their top left cell.
bool Under(const GameController& gc, int r, int c, bool orWater) {
  for (int dr = 0; dr < 2; ++dr)
    for (int dc = 0; dc < 2; ++dc) {
      const Block* block = gc.BlockAt(r - dr, c - dc);
      if (!block || !block->GetObject().IsActiveInTree()) continue;
      const Object& o = block->GetObject();
      if (o.HasTag(GameConfig::StoneTag) || (orWater && o.HasTag(GameConfig::WaterTag)))
        return true;
    }
  return false;
}

}  // namespace

void Autopilot::MarkWays(const GameController& gc) {
  constexpr int kSide = GameController::kGridColumns;
  // What no shell clears: the border, steel and water. Trees let a tank through.
  const auto hard = [&](int r, int c) {
    return r < 2 || c < 2 || r > 53 || c > 53 || Under(gc, r, c, true);
  };
  const auto brick = [&](int r, int c) {
    const Block* block = gc.BlockAt(r, c);
    return block && block->GetObject().IsActiveInTree() &&
           block->GetObject().HasTag(GameConfig::BrickTag);
  };
  // Corner (row m, column k) is the tank's centre over cells m - 1 .. m + 2, k - 1 .. k + 2.
  for (int m = 0; m < kSide; ++m)
    for (int k = 0; k < kSide; ++k) {
      std::uint8_t way = kOpen;
      for (int r = m - 1; r <= m + 2 && way != kWall; ++r)
        for (int c = k - 1; c <= k + 2 && way != kWall; ++c) {
          if (hard(r, c)) {
            way = kWall;
          } else if (brick(r, c)) {
            way = kBrick;
          }
        }
      fits_[static_cast<std::size_t>(m * kSide + k)] = way;
    }
}

bool Autopilot::Route(const GameController& gc, Vec2 me, Vec2 ahead, float dt, const Enemy*& target,
                      Plan& plan) {
  const LevelManager* levels = LevelManager::Instance.Get();
  const float b = gc.BlockSize;
  if (!levels || b <= 0) return false;
  constexpr int kSide = GameController::kGridColumns;
  static_assert(GameController::kGridRows * kSide <= kNodeMask + 1, "a corner fits the heap");
  const auto corner = [&](Vec2 at, int& m, int& k) {
    k = static_cast<int>(std::lround((at.x + gc.Margin.x) / b - 0.5f));
    m = static_cast<int>(std::lround(-(at.y + gc.Margin.y) / b - 0.5f));
    return m >= 0 && k >= 0 && m < kSide && k < kSide;
  };
  const auto centre = [&](int n) {
    const int row = n / kSide, column = n % kSide;
    return Vec2((static_cast<float>(column) + 0.5f) * b - gc.Margin.x,
                -(static_cast<float>(row) + 0.5f) * b - gc.Margin.y);
  };
  waysAge_ += dt;
  if (waysAge_ > 0.5f) MarkWays(gc), waysAge_ = 0;
  int m0 = 0, k0 = 0;
  const bool fitsAhead =
      corner(ahead, m0, k0) && fits_[static_cast<std::size_t>(m0 * kSide + k0)] == kOpen;
  if (!fitsAhead && !corner(me, m0, k0)) return false;
  // Up, Down, Left, Right as row and column steps.
  constexpr int kRow[4] = {-1, 1, 0, 0}, kColumn[4] = {0, 0, -1, 1};
  constexpr MoveDirection kWay[4] = {MoveDirection::Up, MoveDirection::Down, MoveDirection::Left,
                                     MoveDirection::Right};
  // Cheapest first: a step costs 1, a step into brick the shells that clear it as well. The
  // corners are settled into queue_ in the order of their cost.
  std::fill(cameBy_.begin(), cameBy_.end(), kNotReached);
  std::fill(cost_.begin(), cost_.end(), kUnreached);
  const int start = m0 * kSide + k0;
  cameBy_[static_cast<std::size_t>(start)] = 4;
  cost_[static_cast<std::size_t>(start)] = 0;
  heap_.clear();
  heap_.push_back(static_cast<std::uint32_t>(start));
  std::size_t tail = 0;
  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
    const std::uint32_t top = heap_.back();
    heap_.pop_back();
    const int n = static_cast<int>(top & kNodeMask);
    const std::uint32_t at = top >> kNodeBits;
    if (at > cost_[static_cast<std::size_t>(n)]) continue;  // a dearer way, found earlier
    queue_[tail++] = static_cast<std::uint16_t>(n);
    for (int d = 0; d < 4; ++d) {
      const int m = n / kSide + kRow[d], k = n % kSide + kColumn[d];
      if (m < 0 || k < 0 || m >= kSide || k >= kSide) continue;
      const auto next = static_cast<std::size_t>(m * kSide + k);
      if (fits_[next] == kWall) continue;
      // Brick is shot away only where a shell may fly: never toward the castle.
      if (fits_[next] == kBrick && !FiringSafe(gc, centre(n), kWay[d])) continue;
      const std::uint32_t step = fits_[next] == kBrick ? 1 + kBrickCost : 1;
      if (at + step >= cost_[next]) continue;
      cost_[next] = at + step;
      cameBy_[next] = static_cast<std::uint8_t>(d);
      heap_.push_back(((at + step) << kNodeBits) | static_cast<std::uint32_t>(next));
      std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    }
  }
  // The first tank met in the queue is the nearest by the ways.
  target = nullptr;
  int goal = -1;
  for (std::size_t i = 0; i < tail && !target; ++i)
    for (const Enemy* enemy : levels->Enemys) {
      int m = 0, k = 0;
      if (!enemy || !enemy->GetObject().IsActiveInTree() ||
          !corner(enemy->GetObject().Position().xy(), m, k) || m * kSide + k != queue_[i])
        continue;
      target = enemy, goal = queue_[i];
      break;
    }
  if (!target || goal == start) return false;
  // In line with no steel between, the shot is there: Chase lines it up and fires.
  const Vec2 d = target->GetObject().Position().xy() - me;
  const bool column = std::fabs(d.x) < kLane, row = std::fabs(d.y) < kLane;
  if (column || row) {
    const int gm = goal / kSide, gk = goal % kSide;
    bool clear = true;
    for (int m = std::min(m0, gm); m <= std::max(m0, gm) && clear; ++m)
      for (int k = std::min(k0, gk); k <= std::max(k0, gk) && clear; ++k)
        for (int c = 0; c < 2 && clear; ++c) {
          // The shell's path: the middle two cells of the tank's lane.
          clear = column ? !Under(gc, m, k + c, false) : !Under(gc, m + c, k, false);
        }
    if (clear) return false;
  }
  int n = goal, first = -1, firstCorner = goal, straight = 0;
  while (n != start) {
    const int d = cameBy_[static_cast<std::size_t>(n)];
    straight = d == first ? straight + 1 : 1;
    first = d;
    firstCorner = n;
    n -= kRow[first] * kSide + kColumn[first];
  }
  plan.move = kWay[first];
  plan.straight = straight;
  plan.fire = FiringSafe(gc, me, plan.move);
  // Facing the brick it shoots through, standing still is the way on.
  plan.shootingThrough = fits_[static_cast<std::size_t>(firstCorner)] == kBrick;
  return true;
}

void Autopilot::Steady(MoveDirection moving, Plan& plan) {
  if (moving != MoveDirection::Stand) {
    if (plan.move == Opposite(moving)) plan.move = MoveDirection::Stand;
    return;
  }
  // Steps the tank takes while a drive is on its way: a longer run is held as ever.
  const float lag = delay_ / BasicPlayerMove::kStepTime;
  if (static_cast<float>(plan.straight) > lag + 0.5f) return;
  if (tapWait_ > 0) {
    plan.move = MoveDirection::Stand;
    return;
  }
  // One frame's press is one whole step; the next is due once this one is seen done.
  tapWait_ = delay_ + BasicPlayerMove::kStepTime + 0.05f;
}

Autopilot::Autopilot(std::uint32_t seed, float delay, bool idle)
    : random_(seed), delay_(std::clamp(delay, 0.0f, kMaxDelay)), idle_(idle) {
  // Frames are never shorter than half a millisecond.
  if (delay_ > 0) waiting_.resize(static_cast<std::size_t>(delay_ / 0.0005f) + 2);
  constexpr std::size_t kCorners =
      static_cast<std::size_t>(GameController::kGridRows) * GameController::kGridColumns;
  fits_.resize(kCorners);
  cameBy_.resize(kCorners);
  cost_.resize(kCorners);
  queue_.resize(kCorners);
  // Each corner enters the heap at most once for each of its four neighbours, and the start.
  heap_.reserve(4 * kCorners + 1);
}

ReplayInputs Autopilot::Decide(float dt) {
  const ReplayInputs now = DecideNow(dt);
  return delay_ > 0 ? Delayed(now, dt) : now;
}

ReplayInputs Autopilot::Delayed(const ReplayInputs& now, float dt) {
  clock_ += dt;
  if (count_ == waiting_.size()) {
    first_ = (first_ + 1) % waiting_.size();
    --count_;
  }
  waiting_[(first_ + count_) % waiting_.size()] = Chosen{clock_, now};
  ++count_;
  while (count_ > 0 && waiting_[first_].at <= clock_ - delay_ + 1e-9) {
    acting_ = waiting_[first_].inputs;
    first_ = (first_ + 1) % waiting_.size();
    --count_;
  }
  ReplayInputs out = acting_;
  out.frameTime = dt;
  return out;
}

ReplayInputs Autopilot::DecideNow(float dt) {
  ReplayInputs out;
  out.frameTime = dt;
  if (DeclineRevive(out) || idle_) return out;
  // A paused battle waits for a person; any other popup ends the battle.
  const UiManager* ui = UiManager::Instance.Get();
  if (ui && ui->PopupPage && ui->PopupPage->Shown()) {
    fireHeld_ = false;
    return out;
  }
  const GameController* gc = GameController::Instance.Get();
  const Player* player = gc ? gc->Player1 : nullptr;
  if (!gc || !player || !player->GetObject().IsActiveInTree() || gc->GameState != 0) {
    fireHeld_ = false;
    still_ = 0;
    return out;
  }
  const Vec2 me = player->GetObject().Position().xy();
  if (const LevelManager* levels = LevelManager::Instance.Get()) {
    const int destroyed = levels->Count - static_cast<int>(levels->Enemys.size());
    stalled_ = destroyed == destroyed_ ? stalled_ + dt : 0;
    if (destroyed != destroyed_) waysAge_ = 1e9f;  // a later stall marks the map anew
    destroyed_ = destroyed;
  }
  tapWait_ = std::max(tapWait_ - dt, 0.0f);
  const Vec2 motion = me - lastPosition_;
  const bool moved = Length(motion) > 0.005f;
  lastPosition_ = me;
  still_ = moved ? 0 : still_ + dt;

  Plan plan;
  if (detour_ > 0) {
    detour_ -= dt;
    plan.move = detourDirection_;
    plan.fire = FiringSafe(*gc, me, plan.move);
  } else if (!AnswerShell(*gc, me, plan)) {
    const LevelManager* levels = LevelManager::Instance.Get();
    const Enemy* nearest = nullptr;
    const Enemy* raider = nullptr;
    float nearestDistance = 1e9f, raiderDistance = kCastleAlarm;
    const Vec2 castle = layout::kCastlePos.xy();
    if (levels) {
      for (const Enemy* enemy : levels->Enemys) {
        if (!enemy || !enemy->GetObject().IsActiveInTree()) continue;
        const Vec2 at = enemy->GetObject().Position().xy();
        const float toMe = Length(at - me), toCastle = Length(at - castle);
        if (toMe < nearestDistance) nearestDistance = toMe, nearest = enemy;
        // Lined up with the castle and facing it counts as near, wherever it is.
        const Vec2 gap = castle - at;
        const bool aiming = DirectionOf(gap) == enemy->Direct &&
                            std::min(std::fabs(gap.x), std::fabs(gap.y)) < kCastleHalf;
        const float threat = aiming ? toCastle / 8 : toCastle;
        if (threat < raiderDistance) raiderDistance = threat, raider = enemy;
      }
    }
    const Object* gift = gc->GiftPrefab;
    const bool giftShown = gift && gift->IsActive();
    const float giftDistance = giftShown ? Length(gift->Position().xy() - me) : 1e9f;
    bool planned = false;
    alignRow_ = false;
    if (raider) {
      // Between it and the castle: in its row when it shoots along the castle's row.
      // (Not through the castle: from the other side the way is over it, down its column.)
      const Vec2 at = raider->GetObject().Position().xy();
      alignRow_ =
          std::fabs(at.y - castle.y) < kCastleHalf && (at.x - castle.x) * (me.x - castle.x) > 0;
      planned = Chase(*gc, me, raider->GetObject().Position().xy(), true, plan);
    } else if (giftShown && giftDistance < nearestDistance * 1.5f) {
      planned = Chase(*gc, me, gift->Position().xy(), false, plan);
    } else if (nearest) {
      // Long without a tank destroyed: the straight way is not getting there.
      const Enemy* routed = nullptr;
      // A late player turns where the tank will be when the turn is acted on, or it drives
      // past every corner and back.
      const Vec2 from =
          moved ? me + DirectionVector(DirectionOf(motion)) *
                           (delay_ * BasicPlayerMove::kStep / BasicPlayerMove::kStepTime)
                : me;
      planned = stalled_ > kStallTime && Route(*gc, me, from, dt, routed, plan);
      if (planned && delay_ > 0) Steady(moved ? DirectionOf(motion) : MoveDirection::Stand, plan);
      if (!planned) {
        if (routed) nearest = routed;
        planned = Chase(*gc, me, nearest->GetObject().Position().xy(), true, plan);
      }
    }
    // Nothing to hunt: back to the start, beside the castle, until the next tank enters.
    if (!planned) Chase(*gc, me, gc->PlayerPos, false, plan);
  }
  // Standing by choice (nothing to hunt) is no sign of being stuck: a tank that waited at its
  // start must not turn aside at once when the next tank enters.
  if (plan.move == MoveDirection::Stand) still_ = 0;
  const float patience = plan.shootingThrough ? kShootThroughTime : kStuckTime;
  if (still_ > patience && plan.move != MoveDirection::Stand && !plan.turnOnly) {
    // Blocked by steel, water or a tank: another way for a moment, shooting ahead.
    const bool vertical = plan.move == MoveDirection::Up || plan.move == MoveDirection::Down;
    const int side = random_.Range(0, 3);
    detourDirection_ = side == 2  ? Opposite(plan.move)
                       : vertical ? (side ? MoveDirection::Left : MoveDirection::Right)
                                  : (side ? MoveDirection::Up : MoveDirection::Down);
    detour_ = kDetourTime;
    still_ = 0;
  }
  // A shot asked for during a step leaves when the step ends, facing whatever way the tank
  // faces then: turn toward the castle only between steps, and shoot only where it faces.
  if (!FiringSafe(*gc, me, plan.move) && !player->moving) plan.move = MoveDirection::Stand;
  plan.fire = plan.fire && FiringSafe(*gc, me, player->CurrentDirection);
  const Vec2 axis = Unit(plan.move);
  out.horizontal = axis.x;
  out.vertical = axis.y;
  // Pressed on every other frame: each press is a shot as soon as a shell slot is free.
  fireHeld_ = plan.fire && !fireHeld_;
  out.fire = fireHeld_ ? ReplayInputs::kHeld : ReplayInputs::kReleased;
  return out;
}

void Autopilot::Feed(Input& input, const ReplayInputs& in, const ReplayInputs& last) {
  input.SetAxis(InputSource::Script, Input::kHorizontal, in.horizontal);
  input.SetAxis(InputSource::Script, Input::kVertical, in.vertical);
  const bool wasHeld = last.fire == ReplayInputs::kHeld || last.fire == ReplayInputs::kPressedAgain;
  switch (in.fire) {
    case ReplayInputs::kReleased:
      input.SetButton(InputSource::Script, Input::kFire, false);
      break;
    case ReplayInputs::kHeld:
      input.SetButton(InputSource::Script, Input::kFire, true);
      break;
    case ReplayInputs::kTapped:
      if (wasHeld) input.SetButton(InputSource::Script, Input::kFire, false);
      input.SetButton(InputSource::Script, Input::kFire, true);
      input.SetButton(InputSource::Script, Input::kFire, false);
      break;
    case ReplayInputs::kPressedAgain:
      if (wasHeld) input.SetButton(InputSource::Script, Input::kFire, false);
      input.SetButton(InputSource::Script, Input::kFire, true);
      break;
  }
  if (in.back) input.PressBackKey(InputSource::Script);
  if (in.submit) {
    // Down and up between two frames: a press the frame reads once.
    input.SetButton(InputSource::Script, Input::kSubmit, true);
    input.SetButton(InputSource::Script, Input::kSubmit, false);
  }
}

}  // namespace bf
