// Replay files, and the text a replay that reads writes back.
// fuzz-seeds: fuzz/seeds/replay_file/*

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bf::ReplayFile file;
  std::string fault;
  if (bf::ReplayFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), file,
                            fault)) {
    file.Write();
  }
  return 0;
}
