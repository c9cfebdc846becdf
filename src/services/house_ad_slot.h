#pragma once
// One ad object of the house network as its presenter sees it.

#include <functional>
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace bf {

enum class HouseAdKind { Banner, Interstitial, Rewarded };
enum class HouseAdState { Idle, Loading, Loaded, Showing };

struct HouseAdSettings {
  /// Seconds a load takes (unscaled time).
  float loadSeconds = 0.4f;
  bool failLoads = false;
  float cardClosableAfter = 3;
  float clipSeconds = 5;
  /// Where the banner may never lie, in screen pixels (y down) for a screen of that size: the
  /// battle's field while it shows. Nothing (or no function): the whole screen is free.
  std::function<std::optional<Aabb>(Vec2 screen)> keepClear;
};

/// Owned by the ad object it describes; the handler pointers name that object's handlers and
/// stay valid while the slot is registered with a presenter.
struct HouseAdSlot {
  HouseAdKind kind = HouseAdKind::Banner;
  std::string unitId;
  HouseAdState state = HouseAdState::Idle;
  double readyAt = 0;
  int id = 0;
  std::function<void(const std::string&)>* onFailed = nullptr;
  std::function<void()>* onClosed = nullptr;
  std::function<void()>* onReward = nullptr;
};

}  // namespace bf
