// The game's options: one argument per line of the input.
// fuzz-seeds: fuzz/seeds/command_line/*

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

// Parse's result is ignored, since refusing bad options is a valid outcome; the run looks for
// crashes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // An empty line becomes an empty argument, but a final newline adds none: "a\n\nb\n" gives "a",
  // "" and "b". Text past 64 arguments is dropped.
  while (!text.empty() && args.size() < 64) {
    const std::size_t end = text.find('\n');
    args.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  bf::CommandLine options;
  std::string error;
  options.Parse(args, error);
  return 0;
}
