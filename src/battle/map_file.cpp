/*
 * Turns a stage map's JSON text into a checked MapFile, or gives one sentence saying why it
 * cannot. Load fetches the text and hands it to Parse, which reads both sizes before the layers,
 * because the layer check needs them. The helpers return false with the fault filled in, and the
 * first fault ends the work. Only Load logs.
 */
#include "battle/map_file.h"

#include <nlohmann/json.hpp>

#include "maps/map_json.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace bf {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kTag = "map";
// Load bounds the file by the first limit, the maps reader has the second; the build stops if they
// drift apart.
static_assert(MapFile::kMaxBytes == maps::MapJson::kMaxBytes);

bool IsKnownLayer(std::string_view name) {
  return name == "Terrain" || name == "Tree" || name == "RockProtect";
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
  // Read as 64 bits so that 3000000000 meets the limit below instead of wrapping in an int.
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
  if (!maps::MapJson::ReadCodes(layer, where, height, width, data, fault)) return false;
  for (std::size_t i = 0; i < data.size(); ++i) {
    // The flips are dropped before the range check: 0x80000003 becomes 3. Code 0 passes, since
    // only codes above spriteCount are refused.
    const std::uint32_t code = data[i] & ~MapFile::kFlipBits;
    if (code > static_cast<std::uint32_t>(spriteCount)) {
      // Rows and columns count from 0: with width 26, index 59 is row 2, column 7. ReadSize has
      // already refused a width of 0, so the division holds.
      fault = where + ": code " + std::to_string(code) + " at row " + std::to_string(i / width) +
              ", column " + std::to_string(i % width) + " has no sprite (codes 1 to " +
              std::to_string(spriteCount) + ")";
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
  Json root;
  if (!maps::MapJson::Parse(text, root, fault)) return false;
  // Filled locally and moved to `out` only at the end, so a fault in a late layer leaves the
  // caller's map whole.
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
    // Skipped before its data is looked at, so a broken layer of another name does not refuse the
    // map. Two layers of the same known name are both kept.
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
  // Parse runs only when nothing has failed yet, so an earlier reason is not written over.
  if (fault.empty() && Parse(text, spriteCount, out, fault)) return true;
  LogError(kTag, std::string(path) + ": " + fault + "; no battle on this map");
  return false;
}

}  // namespace bf
