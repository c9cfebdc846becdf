// Replay files, and the text a replay that reads writes back: it reads again, with the same
// meaning on every frame, and writes the same text again.
// fuzz-seeds: fuzz/seeds/replay_file/*

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle_fuzzing.h"
#include "replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bf::ReplayFile file;
  std::string fault;
  if (!bf::ReplayFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), file,
                             fault)) {
    BF_FUZZ_CHECK(!fault.empty() && fault.find('\n') == std::string::npos,
                  "a refusal is one line saying why");
    return 0;
  }
  const std::string written = file.Write();
  bf::ReplayFile again;
  BF_FUZZ_CHECK(bf::ReplayFile::Parse(written, again, fault), "what it wrote reads again");
  BF_FUZZ_CHECK(again.build == file.build && again.seed == file.seed && again.stage == file.stage &&
                    again.frameTime == file.frameTime && again.mapHash == file.mapHash &&
                    again.frames == file.frames,
                "the header reads back as it was");
  // Every frame where an input changes, and the one after it, reads the same.
  std::size_t a = 0;
  std::size_t b = 0;
  for (const bf::ReplayChange& change : file.changes) {
    for (const long frame : {change.frame, std::min(change.frame + 1, file.frames - 1)}) {
      BF_FUZZ_CHECK(file.At(frame, a) == again.At(frame, b), "every frame means the same");
    }
  }
  BF_FUZZ_CHECK(again.Write() == written, "it writes the same text again");
  return 0;
}
