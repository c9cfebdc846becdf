#pragma once
// The options of the game binary.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bf {

struct CommandLine {
  bool headless = false;
  float frameTime = 1.0f / 60.0f;
  double seconds = 0;  ///< 0: no limit
  std::string screenshot;
  double at = 0;
  int stage = 0;  ///< 0: none asked
  std::optional<std::uint32_t> seed;
  std::string dataDir;
  std::string configUrl;     ///< empty: BRICKFIRE_CONFIG_URL, else none
  std::string analyticsUrl;  ///< empty: BRICKFIRE_ANALYTICS_URL, else no upload
  bool help = false;

  /// Parses argv[1..]. On a bad option or value returns false with one line in `error`.
  bool Parse(const std::vector<std::string>& args, std::string& error);
  /// The options, one line each.
  static const char* Usage();
};

}  // namespace bf
