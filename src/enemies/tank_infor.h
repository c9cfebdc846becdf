#pragma once
// One entry of a stage roster.

#include <string>

namespace bf {

/// A tank the stage sends: its kind and armour as written in the roster (decimal text), and
/// whether it drops a power-up at its first hit (chosen anew at every load of the stage).
struct TankInfor {
  std::string Tank;
  std::string Level;
  bool IsSpecial = false;
};

}  // namespace bf
