#pragma once
// A stage as a short text to share: the cells outside the fixed places, run-length packed with
// the name and roster, a check sum, and URL-safe base64 so it fits a link's fragment.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "maps/own_stage.h"

namespace bf::maps {

class StageCode {
 public:
  /// Every code begins so; "BF1" is the first form of it.
  static constexpr std::string_view kPrefix = "BF1-";
  /// A link carries the code after this in its fragment ("...#stage=BF1-...").
  static constexpr std::string_view kLinkKey = "#stage=";
  /// Longer pasted text is refused before it is read: no stage of ours packs this large.
  static constexpr std::size_t kMaxText = 8192;

  /// The code of a stage. Codes of two stages with the same cells, roster and name are equal.
  static std::string Encode(const OwnStage& stage);
  /// Reads a code, or a link or pasted text that holds one (blanks and line breaks inside are
  /// dropped), and checks it as a stage file is checked: size, form, check sum, name, roster,
  /// then the map checker's rules. False with one sentence in `fault`; `out` is left as it was.
  static bool Decode(std::string_view text, OwnStage& out, std::string& fault);
  /// A code of raw bytes: `payload` with its check sum, in base64 after the prefix. Encode's
  /// last step; tests and the fuzz target make hostile codes with it.
  static std::string Pack(std::vector<std::uint8_t> payload);
  /// The code inside `text` (a link's fragment or the text itself, trimmed), or "" if none.
  static std::string Extract(std::string_view text);
};

}  // namespace bf::maps
