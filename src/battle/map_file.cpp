#include "battle/map_file.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace bf {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kTag = "map";

bool IsKnownLayer(std::string_view name) {
  return name == "Terrain" || name == "Tree" || name == "RockProtect";
}

// Counted before parsing, so a hostile file never builds a deep tree.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      if (ch == '\\') {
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

bool ReadSize(const Json& root, const char* key, const char* unit, int& out, std::string& fault) {
  auto it = root.find(key);
  if (it == root.end()) {
    fault = std::string("no \"") + key + "\"";
    return false;
  }
  if (!it->is_number_integer()) {
    fault = std::string("\"") + key + "\" is not a whole number";
    return false;
  }
  const auto value = it->get<std::int64_t>();
  if (value < 1) {
    fault = std::string("\"") + key + "\" is " + std::to_string(value) + ", less than 1 " + unit;
    return false;
  }
  if (value > MapFile::kMaxSize) {
    fault = std::string("\"") + key + "\" is " + std::to_string(value) + ", more than " +
            std::to_string(MapFile::kMaxSize) + " " + unit + "s";
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

bool ReadLayerData(const Json& layer, const std::string& name, int height, int width,
                   int spriteCount, std::vector<std::uint32_t>& data, std::string& fault) {
  const std::string where = "layer \"" + name + "\"";
  auto it = layer.find("data");
  if (it == layer.end()) {
    fault = where + " has no \"data\"";
    return false;
  }
  if (!it->is_array()) {
    fault = where + ": \"data\" is not an array of tile codes";
    return false;
  }
  const std::size_t expected = static_cast<std::size_t>(height) * static_cast<std::size_t>(width);
  if (it->size() != expected) {
    fault = where + ": \"data\" has " + std::to_string(it->size()) + " codes, " +
            std::to_string(height) + " x " + std::to_string(width) + " needs " +
            std::to_string(expected);
    return false;
  }
  data.resize(expected);
  for (std::size_t i = 0; i < expected; ++i) {
    const Json& v = (*it)[i];
    auto cell = [&] {
      return "row " + std::to_string(i / width) + ", column " + std::to_string(i % width);
    };
    std::uint64_t raw = 0;
    if (v.is_number_unsigned()) {
      raw = v.get<std::uint64_t>();
    } else if (v.is_number_integer()) {
      fault = where + ": the code at " + cell() + " is negative";
      return false;
    } else {
      fault = where + ": the code at " + cell() + " is not a whole number";
      return false;
    }
    if (raw > 0xFFFFFFFFu) {
      fault = where + ": the code at " + cell() + " does not fit in 32 bits";
      return false;
    }
    const std::uint32_t code = static_cast<std::uint32_t>(raw) & ~MapFile::kFlipBits;
    if (code > static_cast<std::uint32_t>(spriteCount)) {
      fault = where + ": code " + std::to_string(code) + " at " + cell() +
              " has no sprite (codes 1 to " + std::to_string(spriteCount) + ")";
      return false;
    }
    data[i] = code;
  }
  return true;
}

}  // namespace

std::string MapFile::PathOf(int stage) {
  return "Maps/Map" + std::to_string(stage);
}

bool MapFile::Parse(std::string_view text, int spriteCount, MapFile& out, std::string& fault) {
  if (text.size() > kMaxBytes) {
    fault = "the file is larger than " + std::to_string(kMaxBytes) + " bytes";
    return false;
  }
  if (NestingDepth(text) > kMaxDepth) {
    fault = "the JSON nests deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    fault = "broken JSON near byte " + std::to_string(e.byte);
    return false;
  } catch (const Json::exception& e) {
    // A number out of the double range ("-1e999") is an out_of_range, not a parse_error.
    fault = std::string("unreadable JSON: ") + e.what();
    return false;
  }
  if (!root.is_object()) {
    fault = "the JSON is not an object";
    return false;
  }
  MapFile map;
  if (!ReadSize(root, "height", "row", map.height, fault)) return false;
  if (!ReadSize(root, "width", "column", map.width, fault)) return false;
  auto layers = root.find("layers");
  if (layers == root.end()) {
    fault = "no \"layers\"";
    return false;
  }
  if (!layers->is_array()) {
    fault = "\"layers\" is not an array";
    return false;
  }
  for (std::size_t i = 0; i < layers->size(); ++i) {
    const Json& layer = (*layers)[i];
    const std::string where = "layer " + std::to_string(i + 1);
    if (!layer.is_object()) {
      fault = where + " is not an object";
      return false;
    }
    auto name = layer.find("name");
    if (name == layer.end() || !name->is_string()) {
      fault = where + " has no \"name\" string";
      return false;
    }
    const std::string& layerName = name->get_ref<const std::string&>();
    if (!IsKnownLayer(layerName)) continue;
    MapLayer read{layerName, {}};
    if (!ReadLayerData(layer, layerName, map.height, map.width, spriteCount, read.data, fault)) {
      return false;
    }
    map.layers.push_back(std::move(read));
  }
  out = std::move(map);
  return true;
}

bool MapFile::Load(std::string_view path, int spriteCount, MapFile& out) {
  std::string fault;
  std::string text;
  if (auto file = AssetPath(std::string(path) + ".json")) {
    std::string error;
    if (auto read = ReadFileText(*file, kMaxBytes, &error)) {
      text = std::move(*read);
    } else {
      fault = error == "cannot open the file" ? "no such map in the assets folder" : error;
    }
  } else {
    fault = "not a path inside the assets folder";
  }
  if (fault.empty() && Parse(text, spriteCount, out, fault)) return true;
  LogError(kTag, std::string(path) + ": " + fault + "; no battle on this map");
  return false;
}

}  // namespace bf
