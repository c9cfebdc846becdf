/*
 * Adds the playing voices into a float buffer, chunk by chunk, and bends each sum into 16-bit
 * range. Play puts a voice in the table, Mix moves it forward and frees it at its end, and Stop
 * frees it early. An id of 0 marks a free slot, so ended voices are reused before the table grows.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bf {
namespace {

// Loud overlaps (the start tune under gunfire) bend smoothly into full scale instead of
// clipping; everything below the knee passes untouched.
std::int16_t Limit(float x) {
  constexpr float kFull = 32767.0f;
  constexpr float kKnee = 0.7f * kFull;
  const float a = std::fabs(x);
  if (a <= kKnee) return static_cast<std::int16_t>(x);
  // The curve leaves the knee with slope 1, so there is no kink. An input of 32767 gives tanh(1),
  // about 0.76, and comes out near 30423; tanh never passes 1, so the result stays within full
  // scale.
  const float bent = kKnee + (kFull - kKnee) * std::tanh((a - kKnee) / (kFull - kKnee));
  return static_cast<std::int16_t>(x < 0 ? -bent : bent);
}

}  // namespace

int AudioMixer::Play(const AudioClip& clip, float volume, bool loop) {
  clip.Prepare();
  const int id = nextId_;
  nextId_ = nextId_ == std::numeric_limits<int>::max() ? 1 : nextId_ + 1;  // ids stay above 0
  Voice v;
  v.id = id;
  v.clip = &clip;
  // A 22050 Hz clip in a 44100 Hz output steps by 0.5, so each clip sample is used twice.
  v.step = clip.sampleRate > 0 ? static_cast<double>(clip.sampleRate) / outputRate_ : 1;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.loop = loop && !clip.samples.empty();
  if (clip.samples.empty()) v.id = 0;  // nothing to hear: ends at once
  for (Voice& slot : voices_) {
    if (slot.id == 0) {
      slot = v;
      return id;
    }
  }
  voices_.push_back(v);
  return id;
}

void AudioMixer::Stop(int voice) {
  for (Voice& v : voices_) {
    if (v.id == voice) v.id = 0;
  }
}

bool AudioMixer::IsPlaying(int voice) const {
  if (voice == 0) return false;
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

int AudioMixer::PlayingCount() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

void AudioMixer::Mix(std::int16_t* out, int frames) {
  constexpr int kChunk = 256;
  float sum[kChunk];
  for (int done = 0; done < frames; done += kChunk) {
    const int n = std::min(kChunk, frames - done);
    std::fill(sum, sum + n, 0.0f);
    for (Voice& v : voices_) {
      if (v.id == 0) continue;
      const std::vector<std::int16_t>& s = v.clip->samples;
      const double length = static_cast<double>(s.size());
      for (int i = 0; i < n; ++i) {
        if (v.position >= length) {
          if (!v.loop) {
            v.id = 0;
            break;
          }
          // Keeps the part that ran past the end: in a clip of 10 samples, 10.5 goes on at 0.5.
          // Only clips with samples loop, so length is above 0 here.
          v.position = std::fmod(v.position, length);
        }
        sum[i] += s[static_cast<std::size_t>(v.position)] * v.volume;
        v.position += v.step;
      }
      // Frees a voice that ran out on the chunk's last sample now, so IsPlaying does not report it
      // until the next Mix.
      if (v.id != 0 && !v.loop && v.position >= length) v.id = 0;
    }
    for (int i = 0; i < n; ++i) out[done + i] = Limit(sum[i]);
  }
}

}  // namespace bf
