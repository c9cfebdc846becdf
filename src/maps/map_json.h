#pragma once
// The one reading of a Tiled map file's JSON, shared by the game's map loader and the map tools,
// with the caps every reader of outside data keeps.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace bf::maps {

class MapJson {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
  static constexpr int kMaxDepth = 16;

  /// Parses `text` into the object `out`. False with a one-sentence `fault` for a text over
  /// kMaxBytes, nesting deeper than kMaxDepth, broken JSON or JSON that is not an object.
  static bool Parse(std::string_view text, nlohmann::json& out, std::string& fault);

  /// The codes of `layer`'s "data", height x width of them row by row, as stored (flip bits
  /// kept). False with `fault` (starting with `where`) for missing data, a wrong count or an
  /// entry that is not a 32-bit unsigned whole number.
  static bool ReadCodes(const nlohmann::json& layer, const std::string& where, int height,
                        int width, std::vector<std::uint32_t>& out, std::string& fault);
};

}  // namespace bf::maps
