/*
 * Plays clips through one SDL device whose audio thread pulls mixed samples by way of Callback.
 * Play, Stop and IsPlaying reach the shared mixer only while they hold the device lock. Closing
 * the device in the destructor ends the callbacks before the mixer is destroyed.
 */
#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/stop_signal.h"

namespace bf {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
  bool started = SDL_WasInit(SDL_INIT_AUDIO);
  if (!started) {
    StopSignal::Install();
    QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!started) {
    LogWarning("audio", std::string("no sound (SDL audio): ") + SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: short enough for shots to feel immediate
  want.callback = &SdlAudioOutput::Callback;
  // Made before the device opens, because its address is the callback's user data. Device 0 makes
  // the destructor skip the close if opening fails.
  auto output = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(0));
  want.userdata = output.get();
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = 0;
  {
    QuietStderr quiet;
    // The last 0 allows no format changes: SDL converts if the hardware differs, so Callback can
    // count on 16-bit mono.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (device == 0) {
    LogWarning("audio", std::string("no sound device: ") + SDL_GetError());
    return nullptr;
  }
  output->device_ = device;
  // SDL opens devices paused; callbacks start here, once device_ is set.
  SDL_PauseAudioDevice(device, 0);
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
  // SDL holds the device lock while it calls us.
  auto* out = static_cast<SdlAudioOutput*>(self);
  // Two bytes per mono sample: 1024 bytes are 512 samples.
  out->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
}

int SdlAudioOutput::Play(const AudioClip& clip, float volume, bool loop) {
  clip.Prepare();  // outside the lock: a first render must not hold up the mixing thread
  SDL_LockAudioDevice(device_);
  const int id = mixer_.Play(clip, volume, loop);
  SDL_UnlockAudioDevice(device_);
  return id;
}

void SdlAudioOutput::Stop(int voice) {
  SDL_LockAudioDevice(device_);
  mixer_.Stop(voice);
  SDL_UnlockAudioDevice(device_);
}

bool SdlAudioOutput::IsPlaying(int voice) const {
  SDL_LockAudioDevice(device_);
  const bool playing = mixer_.IsPlaying(voice);
  SDL_UnlockAudioDevice(device_);
  return playing;
}

}  // namespace bf
