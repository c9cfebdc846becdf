#include "platform/core/static_resets.h"

#include <vector>

namespace bf {
namespace {

// Built on first use, so statics of any translation unit may register while they initialise.
std::vector<StaticResets::Reset>& Resets() {
  static std::vector<StaticResets::Reset> resets;
  return resets;
}

}  // namespace

bool StaticResets::Add(Reset reset) {
  Resets().push_back(reset);
  return true;
}

void StaticResets::ResetAll() {
  for (Reset reset : Resets()) reset();
}

}  // namespace bf
