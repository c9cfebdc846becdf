#pragma once
// A sound in memory: mono 16-bit PCM.

#include <cstdint>
#include <string>
#include <vector>

namespace bf {

/// A clip of mono signed 16-bit samples. Clips are made at start-up and outlive every source.
struct AudioClip {
  static constexpr int kSampleRate = 44100;
  std::string name;
  int sampleRate = kSampleRate;
  std::vector<std::int16_t> samples;

  /// Length in seconds.
  float Length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
  }
};

}  // namespace bf
