/*
 * Converts the configuration record to and from JSON, refusing a text as a whole when one known
 * key breaks a rule. FromJson checks the size, parses under a depth limit and lets ReadRecord go
 * through the keys. The Read helpers return true for an absent or good key and false once the
 * reason is in the error text, so the first fault ends the reading. Unknown keys are ignored.
 * ToJson writes the keys that ReadRecord looks for, so the two have to change together.
 */
#include "services/api_infor.h"

#include <nlohmann/json.hpp>

#include "services/http_address.h"

namespace bf {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxDepth = 8;
constexpr std::size_t kMaxDevices = 100;

// Returns false so that a check can report and leave in one statement. A null error drops the
// message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Ids, versions and names: short, and without control characters to reach a log or a request.
bool ShortText(const std::string& text) {
  if (text.size() > ApiInfor::kMaxTextBytes) return false;
  for (const unsigned char c : text) {
    // The bytes of non-ASCII UTF-8 text start at 0x80 and pass. As signed chars they would be
    // negative and fail the first test.
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// Absent keys stay empty; a present key of another type is a fault.
bool ReadString(const Json& object, const char* key, std::string& out, std::string* error) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) return Fail(error, std::string("\"") + key + "\" is not a text");
  out = it->get<std::string>();
  return true;
}

bool ReadText(const Json& object, const char* key, std::string& out, std::string* error) {
  if (!ReadString(object, key, out, error)) return false;
  if (ShortText(out)) return true;
  return Fail(error, std::string("\"") + key + "\" is longer than " +
                         std::to_string(ApiInfor::kMaxTextBytes) +
                         " characters or holds control characters");
}

// The store link is opened in the browser: an http(s) address or nothing.
bool ReadLink(const Json& object, const char* key, std::string& out, std::string* error) {
  if (!ReadString(object, key, out, error)) return false;
  std::string why;
  // An absent or empty link passes: a record need not have one.
  if (out.empty() || HttpAddress::Parse(out, &why)) return true;
  return Fail(error, std::string("\"") + key + "\" is not an http(s) address: " + why);
}

// Returns true with a null out for an absent key, so callers test both. A non-null out points into
// the parsed document and is valid only as long as that is.
bool ReadObject(const Json& object, const char* key, const Json*& out, std::string* error) {
  const auto it = object.find(key);
  out = nullptr;
  if (it == object.end()) return true;
  if (!it->is_object()) return Fail(error, std::string("\"") + key + "\" is not an object");
  out = &*it;
  return true;
}

// Fills r as it goes, so after a failure r is half filled and must be thrown away, as FromJson
// does.
bool ReadRecord(const Json& json, ApiInfor& r, std::string* error) {
  if (!json.is_object()) return Fail(error, "not a JSON object");
  if (!ReadText(json, "version", r.version, error) ||
      !ReadText(json, "bundleId", r.bundleId, error) ||
      !ReadLink(json, "storeLink", r.storeLink, error)) {
    return false;
  }
  const Json* admob = nullptr;
  if (!ReadObject(json, "admob", admob, error)) return false;
  if (admob && (!ReadText(*admob, "appId", r.admob.appId, error) ||
                !ReadText(*admob, "bannerId", r.admob.bannerId, error) ||
                !ReadText(*admob, "interstitialId", r.admob.interstitialId, error) ||
                !ReadText(*admob, "rewardId", r.admob.rewardId, error))) {
    return false;
  }
  if (const auto it = json.find("maxAdContentRating"); it != json.end()) {
    // Compared as 64 bits before the cast: read as an int, 4294967297 could shrink to 1 and pass.
    // The range has to follow the enum when a rating is added.
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 4) {
      return Fail(error, "\"maxAdContentRating\" is not an integer from 0 to 4");
    }
    r.maxAdContentRating = static_cast<MaxAdContentRating>(it->get<int>());
  }
  const Json* device = nullptr;
  if (!ReadObject(json, "device", device, error)) return false;
  if (device) {
    // Spelled as in ToJson; under another spelling the list would count as absent and stay empty.
    if (const auto it = device->find("devives"); it != device->end()) {
      if (!it->is_array()) return Fail(error, "\"devives\" is not a list");
      // Checked before the loop, so an overlong list is refused before an id is copied.
      if (it->size() > kMaxDevices) {
        return Fail(error, "\"devives\" lists more than " + std::to_string(kMaxDevices));
      }
      for (const Json& id : *it) {
        if (!id.is_string()) return Fail(error, "\"devives\" holds something other than text");
        // Stored first and checked in place; a bad id needs no removal, since the whole record is
        // refused.
        r.device.devives.push_back(id.get<std::string>());
        if (!ShortText(r.device.devives.back())) {
          return Fail(error, "a test device id is too long or holds control characters");
        }
      }
    }
  }
  return true;
}

}  // namespace

const char* MaxAdContentRatingName(MaxAdContentRating rating) {
  // With no default case, compilers can warn about a rating without a name. None and a value
  // outside the enum both reach the last return.
  switch (rating) {
    case MaxAdContentRating::G:
      return "G";
    case MaxAdContentRating::PG:
      return "PG";
    case MaxAdContentRating::T:
      return "T";
    case MaxAdContentRating::MA:
      return "MA";
    case MaxAdContentRating::None:
      break;
  }
  return "None";
}

std::string ApiInfor::ToJson() const {
  Json json;
  json["version"] = version;
  json["bundleId"] = bundleId;
  json["storeLink"] = storeLink;
  json["admob"] = {{"appId", admob.appId},
                   {"bannerId", admob.bannerId},
                   {"interstitialId", admob.interstitialId},
                   {"rewardId", admob.rewardId}};
  json["maxAdContentRating"] = static_cast<int>(maxAdContentRating);
  // The list is written even when empty, so the key is there in each text.
  json["device"] = {{"devives", Json::array()}};
  for (const std::string& id : device.devives) json["device"]["devives"].push_back(id);
  // dump throws on text that is not valid UTF-8, so fields set by hand must be valid. Those from
  // FromJson are, as the parser refuses anything else.
  return json.dump();
}

std::optional<ApiInfor> ApiInfor::FromJson(std::string_view text, std::string* error) {
  // Comes before parsing, so the work spent on a stored text is bounded.
  if (text.size() > kMaxJsonBytes) {
    Fail(error, "the text is " + std::to_string(text.size()) + " bytes, over the " +
                    std::to_string(kMaxJsonBytes) + "-byte cap");
    return std::nullopt;
  }
  bool tooDeep = false;
  // The outermost value has depth 0, so one inside eight nested containers passes and one inside
  // nine is refused. Returning false makes the parser discard the value instead of keeping it.
  const Json::parser_callback_t depthGuard = [&tooDeep](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  // The final false turns off exceptions: a syntax error gives a discarded value, tested below.
  const Json json = Json::parse(text.begin(), text.end(), depthGuard, false);
  // Asked before is_discarded, since a value refused by the guard can leave a discarded result too
  // and would be reported as bad syntax.
  if (tooDeep) {
    Fail(error, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return std::nullopt;
  }
  if (json.is_discarded()) {
    Fail(error, "not valid JSON");
    return std::nullopt;
  }
  ApiInfor record;
  if (!ReadRecord(json, record, error)) return std::nullopt;
  return record;
}

}  // namespace bf
