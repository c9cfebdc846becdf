#pragma once
// The sound card through SDL: one device, every voice mixed on SDL's audio thread.

#include <memory>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"

namespace bf {

/// Opens the default device (mono, 16-bit, 44100 Hz). Every call takes the device lock, as
/// the audio thread mixes the same voices.
class SdlAudioOutput : public AudioOutput {
 public:
  /// A working output, or null (logged) when no sound device opens; callers keep the
  /// headless output then. Initialises SDL's audio subsystem as needed.
  static std::unique_ptr<SdlAudioOutput> Open();
  ~SdlAudioOutput() override;

  int Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void Advance(float) override {}

 private:
  explicit SdlAudioOutput(unsigned device) : device_(device) {}
  static void Callback(void* self, unsigned char* stream, int bytes);
  unsigned device_;
  AudioMixer mixer_;
};

}  // namespace bf
