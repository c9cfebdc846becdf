#include "platform/headless/headless_audio_output.h"

#include <limits>

namespace bf {

int HeadlessAudioOutput::Play(const AudioClip& clip, float, bool loop) {
  // Reuse finished slots; the table only needs to hold what can play at once.
  int slot = -1;
  for (int i = 0; i < count_; ++i) {
    if (voices_[i].id == 0 || (!voices_[i].loop && voices_[i].end <= now_)) {
      slot = i;
      break;
    }
  }
  if (slot < 0) slot = count_ < 64 ? count_++ : 0;
  const int id = nextId_;
  nextId_ = nextId_ == std::numeric_limits<int>::max() ? 1 : nextId_ + 1;  // ids stay above 0
  voices_[slot] = {id, now_ + clip.Length(), loop};
  return id;
}

void HeadlessAudioOutput::Stop(int voice) {
  for (int i = 0; i < count_; ++i) {
    if (voices_[i].id == voice) voices_[i].id = 0;
  }
}

bool HeadlessAudioOutput::IsPlaying(int voice) const {
  for (int i = 0; i < count_; ++i) {
    if (voices_[i].id == voice) return voices_[i].loop || voices_[i].end > now_;
  }
  return false;
}

}  // namespace bf
