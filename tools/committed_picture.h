#pragma once
// What the picture tools share: a picture made from sources is either written, or with
// --check compared with the committed file, so a stale picture fails a check instead of
// shipping. Header-only: every .cpp directly in tools/ is a program of its own.

#include <cstdio>
#include <string>

#include "platform/core/resources.h"
#include "platform/render/png_reader.h"
#include "platform/render/png_writer.h"

namespace bf::tools {

/// True when the PNG file at `path` holds exactly `picture`.
inline bool FileHolds(const std::string& path, const Image& picture) {
  const auto bytes = ReadFileText(path, std::size_t{1} << 22, nullptr);
  const auto decoded = bytes ? DecodePng(*bytes) : std::nullopt;
  return decoded && decoded->width == picture.width && decoded->rgba == picture.rgba;
}

/// `TOOL [OUT.png] | TOOL --check`.
struct PictureCommand {
  std::string out;  ///< empty: the committed file
  bool check = false;

  /// False after printing the usage of `tool`.
  bool Read(int argc, char** argv, const char* tool) {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--check") {
        check = true;
      } else if (out.empty() && !arg.empty() && arg[0] != '-') {
        out = arg;
      } else {
        std::fprintf(stderr, "usage: %s [OUT.png] | %s --check\n", tool, tool);
        return false;
      }
    }
    return true;
  }

  /// Writes `picture` to `out`, or compares it with `out`, saying that `sources` changed
  /// since; the tool's exit status.
  int WriteOrCheck(const Image& picture, const char* tool, const char* sources,
                   PngRows rows = PngRows::kFiltered) const {
    if (check) {
      if (FileHolds(out, picture)) return 0;
      std::fprintf(stderr, "%s does not match the %s; run %s\n", out.c_str(), sources, tool);
      return 1;
    }
    if (!WritePng(picture, out, rows)) return 1;
    std::printf("wrote %s (%d x %d)\n", out.c_str(), picture.width, picture.height);
    return 0;
  }
};

}  // namespace bf::tools
