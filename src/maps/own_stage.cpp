/*
 * Creates, saves, loads and identifies a player's stage. FixedReason decides which cells are
 * fixed, and RestoreFixed follows it, so painting and repair agree on the same cells. Write hands
 * the map and its properties to MapWriter, while Read takes the map through MapChecker and then
 * parses the text again for the properties. Read does not ask the layout rules; Rules does that
 * separately.
 */
#include "maps/own_stage.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "maps/map_checker.h"
#include "maps/map_json.h"
#include "maps/map_writer.h"

namespace bf::maps {
namespace {

constexpr std::size_t kMaxDate = 32;

// Spelled-out ASCII ranges do not depend on the locale, and none of the accepted characters needs
// escaping in JSON.
bool NameChar(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
         ch == ' ' || ch == '-' || ch == '_' || ch == '.' || ch == '!' || ch == '?' || ch == '#';
}

// The property `name` of a Tiled map: an array of {name, type, value}, in any order.
const nlohmann::json* Property(const nlohmann::json& doc, const char* name) {
  // The result points into `doc` and is valid only while `doc` lives unchanged. Entries of another
  // shape are skipped, and the first match wins when a name occurs twice.
  auto it = doc.find("properties");
  if (it == doc.end() || !it->is_array()) return nullptr;
  for (const nlohmann::json& p : *it)
    if (p.is_object() && p.contains("name") && p["name"] == name && p.contains("value"))
      return &p["value"];
  return nullptr;
}

}  // namespace

// The two blocks fill rows 50 to 53 in columns 18 and 19 on the left and 32 and 33 on the right,
// 16 cells in all.
OwnStage OwnStage::Blank() {
  OwnStage stage;
  RestoreFixed(stage.map);
  // A brick block on each of the castle's flanks, which the rules want covered: a new stage
  // can be played at once, and the player sees where cover goes.
  for (int r = MapChecker::kFlankTop; r <= MapChecker::kFlankBottom; ++r)
    for (int c : {MapChecker::kLeftFlankLast - 1, MapChecker::kLeftFlankLast,
                  MapChecker::kRightFlankFirst, MapChecker::kRightFlankFirst + 1})
      stage.map.At(Layer::Terrain, r, c) = TileCodes::Code(TileKind::Brick, r, c);
  return stage;
}

// The first matching test gives the reason. The texts are string literals, so the pointer stays
// valid and must not be freed.
const char* OwnStage::FixedReason(int row, int col) {
  if (!InField(row, col)) return "the border is the same on every stage";
  if (kCastle.Contains(row, col)) return "the castle stays where it is";
  if (OnCastleRing(row, col)) return "the castle's brick ring is fixed";
  if (kPlayerStart.Contains(row, col)) return "the player's start is kept free";
  for (const CellRect& spawn : kSpawns)
    if (spawn.Contains(row, col)) return "enemy spawn points are kept free";
  return nullptr;
}

void OwnStage::RestoreFixed(StageMap& map) {
  for (int r = 0; r < kMapSize; ++r)
    for (int c = 0; c < kMapSize; ++c) {
      // Null means the cell is the player's to paint, so it keeps its content in all three layers.
      if (!FixedReason(r, c)) continue;
      const bool ring = OnCastleRing(r, c);
      // Ring cells get brick here and steel in RockProtect below; every other fixed cell is
      // emptied. Running it twice changes nothing more.
      map.At(Layer::Terrain, r, c) = ring ? TileCodes::Code(TileKind::Brick, r, c) : 0;
      map.At(Layer::Tree, r, c) = 0;
      map.At(Layer::RockProtect, r, c) = ring ? TileCodes::Code(TileKind::Steel, r, c) : 0;
    }
}

bool OwnStage::NameFits(std::string_view name) {
  // The empty test must stay first, because front and back need at least one character. Length
  // counts bytes: 24 pass, 25 do not.
  if (name.empty() || name.size() > kMaxName || name.front() == ' ' || name.back() == ' ')
    return false;
  for (char ch : name)
    if (!NameChar(ch)) return false;
  return true;
}

// Nothing is checked here: a name that NameFits refuses is still written, but Read will not take
// it back. The nested braces become an array of three objects.
std::string OwnStage::Write() const {
  // Tiled's own form of map properties, so a stage saved there keeps them.
  const nlohmann::json properties = {
      {{"name", "date"}, {"type", "string"}, {"value", date}},
      {{"name", "name"}, {"type", "string"}, {"value", name}},
      {{"name", "roster"}, {"type", "int"}, {"value", roster}},
  };
  return MapWriter::MapJson(map, properties.dump());
}

bool OwnStage::Read(std::string_view text, OwnStage& out, std::string& fault) {
  // Filled step by step and moved to `out` only after the last check, so a refused file leaves the
  // caller's stage untouched.
  OwnStage stage;
  const std::vector<std::string> faults = MapChecker::CheckText(std::string(text), stage.map);
  if (!faults.empty()) {
    fault = faults.front();
    // Three faults show the first one followed by "(and 2 more faults)".
    if (faults.size() > 1) fault += " (and " + std::to_string(faults.size() - 1) + " more faults)";
    return false;
  }
  nlohmann::json doc;
  if (!MapJson::Parse(text, doc, fault)) return false;
  const nlohmann::json* name = Property(doc, "name");
  if (!name || !name->is_string() || !NameFits(name->get_ref<const std::string&>())) {
    fault = "the map property \"name\" is missing or not 1 to " + std::to_string(kMaxName) +
            " letters, digits, blanks or - _ . ! ? #";
    return false;
  }
  stage.name = name->get<std::string>();
  // A missing roster is accepted and leaves the default of 1; one that is present must be a whole
  // number in range.
  if (const nlohmann::json* roster = Property(doc, "roster")) {
    // The range is tested as long long before the narrowing to int below, so 4294967297 is refused
    // instead of wrapping to 1.
    if (!roster->is_number_integer() || roster->get<long long>() < 1 ||
        roster->get<long long>() > kRosters) {
      fault = "the map property \"roster\" is not a stage from 1 to " + std::to_string(kRosters);
      return false;
    }
    stage.roster = roster->get<int>();
  }
  // Optional as well; only its type and length are tested, not its format.
  if (const nlohmann::json* date = Property(doc, "date")) {
    if (!date->is_string() || date->get_ref<const std::string&>().size() > kMaxDate) {
      fault = "the map property \"date\" is not a short text";
      return false;
    }
    stage.date = date->get<std::string>();
  }
  out = std::move(stage);
  return true;
}

std::vector<std::string> OwnStage::Rules() const {
  return MapChecker::CheckLayout(map);
}

// Name and date stay out, so renaming or saving again keeps the hash. Each byte is xored in and
// then multiplied, which makes the result depend on order: the same codes in other cells generally
// give another hash.
std::string OwnStage::ContentHash() const {
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      // Takes the low byte first by shifting, so 0x01020304 goes in as 04, 03, 02, 01 whatever the
      // machine's byte order.
      hash ^= (value >> (8 * i)) & 0xFFu;
      hash *= 1099511628211ull;
    }
  };
  for (const auto& layer : map.layers)
    for (std::uint32_t code : layer) mix(code);
  mix(static_cast<std::uint32_t>(roster));
  // Sixteen digits and the terminator; the format pads with leading zeros, so the length is always
  // 16.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace bf::maps
