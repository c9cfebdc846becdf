// A clip played through the SDL sound device reaches it: SDL's "disk" driver stands in for a
// sound card and writes what it is given to a file.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_audio_output.h"

namespace bf {
namespace {

TEST(SdlAudioOutput, APlayedClipIsHeardAndEnds) {
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("brickfire-audio-" + std::to_string(::getpid()) + ".raw"))
                               .string();
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string driver = before ? before : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  {
    auto output = SdlAudioOutput::Open();
    ASSERT_NE(output, nullptr) << SDL_GetError();
    AudioClip clip;
    clip.samples.assign(AudioClip::kSampleRate / 20, 0);  // 50 ms of a square wave
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
      clip.samples[i] = (i / 50) % 2 ? 12000 : -12000;
    }
    const int voice = output->Play(clip, 1, false);
    EXPECT_TRUE(output->IsPlaying(voice));
    for (int i = 0; i < 200 && output->IsPlaying(voice); ++i) SDL_Delay(5);
    EXPECT_FALSE(output->IsPlaying(voice));
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (before) {
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(file);
  int loud = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8));
    loud += s > 10000 || s < -10000;
  }
  EXPECT_GT(loud, 1000);  // most of the clip's 2,205 samples came through at full level
}

}  // namespace
}  // namespace bf
