// The preferences file as the game opens it at start, then saved and opened again: the same
// values come back.
// fuzz-seeds: fuzz/seeds/preferences/*

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle_fuzzing.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"

namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bf::SetLogToStderr(false);
  Folder() = std::filesystem::temp_directory_path() /
             ("brickfire-prefs-fuzz-" + std::to_string(::getpid()));
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directories(Folder());
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = (Folder() / "prefs.json").string();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  bf::Preferences prefs;
  prefs.Open(file);
  prefs.ReadInt("CurrentLevel");
  prefs.ReadString("Save");
  prefs.Serialize();
  prefs.WriteString("\x01 fuzz", "dirty");  // a change, so the save writes
  prefs.Save();
  bf::Preferences again;
  again.Open(file);
  BF_FUZZ_CHECK(again.Serialize() == prefs.Serialize(), "what was saved reads back");
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return 0;
}
