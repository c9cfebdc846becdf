/*
 * Scales one raw 32-bit draw into the requested range; an empty integer range uses no draw.
 */
#include "platform/core/random.h"

namespace bf {

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  const std::uint64_t draw = engine_();
  // Range(3, 7) with draw 2^31: span 4 gives 2, so 5.
  return static_cast<int>(min + static_cast<std::int64_t>((draw * span) >> 32));
}

float Random::Range(float min, float max) {
  const double unit = static_cast<double>(engine_()) / 4294967295.0;
  return static_cast<float>(min + (max - min) * unit);
}

}  // namespace bf
