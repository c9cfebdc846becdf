#pragma once
// A sound in memory: mono 16-bit PCM, made at once or when a sound card first needs it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bf {

/// A clip of mono signed 16-bit samples. Clips are made at start-up and outlive every source.
struct AudioClip {
  static constexpr int kSampleRate = 44100;
  using Maker = std::function<std::vector<std::int16_t>()>;

  std::string name;
  int sampleRate = kSampleRate;
  /// The sound. A deferred clip has none until Prepare() runs.
  mutable std::vector<std::int16_t> samples;

  /// A clip whose samples `make` returns (exactly `frames` of them) the first time Prepare()
  /// runs. Its length is known before, so a silent sound card never makes it.
  static AudioClip Deferred(std::string name, std::size_t frames, Maker make) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.frames_ = frames;
    clip.make_ = std::move(make);
    return clip;
  }
  /// Makes a deferred clip's samples; nothing otherwise. Main thread only: a sound card that
  /// mixes calls it when it starts a voice, before its mixing thread reads the samples.
  void Prepare() const {
    if (!make_) return;
    samples = make_();
    make_ = nullptr;
  }
  /// Length in seconds.
  float Length() const {
    const std::size_t frames = make_ ? frames_ : samples.size();
    return sampleRate > 0 ? static_cast<float>(frames) / sampleRate : 0.0f;
  }

 private:
  std::size_t frames_ = 0;
  mutable Maker make_;
};

}  // namespace bf
