#pragma once
// The curve as a picture: per stage a bar of how its battles ended (won, castle lost, lives
// lost, unfinished), the ten-stage means, the win line of a slower player, and the mean time.

#include "balance_report.h"
#include "platform/render/image.h"

namespace bf::balance {

class CurveChart {
 public:
  /// `person` (a reaction delay) may be null.
  static Image Draw(const BalanceReport& computer, const BalanceReport* person);
};

}  // namespace bf::balance
