#pragma once
// The game's one random generator; the same seed gives the same run.

#include <cstdint>
#include <random>

namespace bf {

class Random {
 public:
  explicit Random(std::uint32_t seed = 20261223u) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  /// Uniform integer with min <= r < maxExclusive; min when the range is empty.
  int Range(int min, int maxExclusive);
  /// Uniform float with min <= r <= max.
  float Range(float min, float max);
  /// Uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  // Our own arithmetic on the raw draws: library distributions differ between platforms.
  std::mt19937 engine_;
};

}  // namespace bf
