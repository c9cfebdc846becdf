/*
 * Turns a map file's text into a JSON object and a layer's data into tile codes, refusing bad
 * input with one sentence in `fault`. Size and nesting are measured on the raw text, and only a
 * text within both caps reaches the JSON library. Both public methods build their result in a
 * local and move it to `out` at the end, so a refused input leaves `out` as it was.
 */
#include "maps/map_json.h"

#include <algorithm>

namespace bf::maps {
namespace {

// Counted before parsing, so a hostile file never builds a deep tree.
int NestingDepth(std::string_view text) {
  // Only brackets outside strings count: `{"a":[1,"]"]}` gives 2, since the quoted bracket is
  // skipped.
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      if (ch == '\\') {
        // Steps over the escaped character too, so `\"` does not end the string and the second
        // half of `\\` does not escape a closing quote.
        ++i;
      } else if (ch == '"') {
        inString = false;
      }
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

bool MapJson::Parse(std::string_view text, nlohmann::json& out, std::string& fault) {
  if (text.size() > kMaxBytes) {
    fault = "the file is larger than " + std::to_string(kMaxBytes) + " bytes";
    return false;
  }
  // Exactly kMaxDepth levels still pass; with the cap at 16, the seventeenth open bracket is
  // refused.
  if (NestingDepth(text) > kMaxDepth) {
    fault = "the JSON nests deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  nlohmann::json root;
  try {
    // parse throws on bad text; parse_error is caught first because it derives from the general
    // exception below and alone carries a byte position.
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    fault = "broken JSON near byte " + std::to_string(e.byte);
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number out of the double range ("-1e999") is an out_of_range, not a parse_error.
    fault = std::string("unreadable JSON: ") + e.what();
    return false;
  }
  if (!root.is_object()) {
    fault = "the JSON is not an object";
    return false;
  }
  out = std::move(root);
  return true;
}

bool MapJson::ReadCodes(const nlohmann::json& layer, const std::string& where, int height,
                        int width, std::vector<std::uint32_t>& out, std::string& fault) {
  auto it = layer.find("data");
  if (it == layer.end()) {
    fault = where + " has no \"data\"";
    return false;
  }
  if (!it->is_array()) {
    fault = where + ": \"data\" is not an array of tile codes";
    return false;
  }
  // Widened before multiplying, so the product is not formed in int. The count must match exactly,
  // which keeps every index in the loop below inside the array.
  const std::size_t expected = static_cast<std::size_t>(height) * static_cast<std::size_t>(width);
  if (it->size() != expected) {
    fault = where + ": \"data\" has " + std::to_string(it->size()) + " codes, " +
            std::to_string(height) + " x " + std::to_string(width) + " needs " +
            std::to_string(expected);
    return false;
  }
  std::vector<std::uint32_t> codes(expected);
  for (std::size_t i = 0; i < expected; ++i) {
    const nlohmann::json& v = (*it)[i];
    // Zero-based place for the fault texts: with a width of 56, index 58 is row 1, column 2.
    auto cell = [&] {
      return "row " + std::to_string(i / static_cast<std::size_t>(width)) + ", column " +
             std::to_string(i % static_cast<std::size_t>(width));
    };
    // The parser stores plain non-negative integers as unsigned, and is_number_integer is true for
    // those as well, so this test has to come first for the next branch to mean negative.
    if (v.is_number_unsigned()) {
      const std::uint64_t raw = v.get<std::uint64_t>();
      // Checked at 64 bits before the cast, which would otherwise drop the high bits: 4294967296
      // would turn into code 0.
      if (raw > 0xFFFFFFFFu) {
        fault = where + ": the code at " + cell() + " does not fit in 32 bits";
        return false;
      }
      codes[i] = static_cast<std::uint32_t>(raw);
    } else if (v.is_number_integer()) {
      fault = where + ": the code at " + cell() + " is negative";
      return false;
    } else {
      fault = where + ": the code at " + cell() + " is not a whole number";
      return false;
    }
  }
  out = std::move(codes);
  return true;
}

}  // namespace bf::maps
