/*
 * Notes when each voice would end, measured on the clock that Advance moves.
 */
#include "platform/audio/silent_audio_output.h"

#include <limits>

namespace bf {

int SilentAudioOutput::Play(const AudioClip& clip, float, bool loop) {
  const int id = nextId_;
  nextId_ = nextId_ == std::numeric_limits<int>::max() ? 1 : nextId_ + 1;  // ids stay above 0
  const Voice voice{id, now_ + clip.Length(), loop};
  for (Voice& v : voices_) {
    // A voice that ran out keeps its id until its slot is taken here; IsPlaying compares the end
    // time, so it needs no clean-up before that.
    if (v.id == 0 || (!v.loop && v.end <= now_)) {
      v = voice;
      return id;
    }
  }
  voices_.push_back(voice);
  return id;
}

void SilentAudioOutput::Stop(int voice) {
  for (Voice& v : voices_) {
    if (v.id == voice) v.id = 0;
  }
}

bool SilentAudioOutput::IsPlaying(int voice) const {
  for (const Voice& v : voices_) {
    if (v.id == voice) return v.loop || v.end > now_;
  }
  return false;
}

}  // namespace bf
