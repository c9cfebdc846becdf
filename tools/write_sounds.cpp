// write_sounds: writes every game sound to a WAV file, to listen to and to measure.
//
//   write_sounds FOLDER     writes Effect00-Fire.wav ... Effect10-Confirm.wav, the named
//                           clips (Click.wav, ...) and StartTune.wav

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/wav_writer.h"
#include "scene/game_sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_sounds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const GameSounds sounds = BuildGameSounds();
  bool ok = true;
  auto write = [&](const bf::AudioClip& clip, const std::string& file) {
    ok = bf::WriteWav(clip, folder + "/" + file) && ok;
    std::printf("%-28s %.3f s\n", file.c_str(), clip.Length());
  };
  for (std::size_t i = 0; i < sounds.effects.size(); ++i) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "Effect%02zu-", i);
    write(sounds.effects[i], prefix + sounds.effects[i].name + ".wav");
  }
  for (const bf::AudioClip* clip : {&sounds.click, &sounds.powerUpCollected, &sounds.powerUpAppears,
                                    &sounds.item, &sounds.startTune}) {
    write(*clip, clip->name + ".wav");
  }
  return ok ? 0 : 1;
}
