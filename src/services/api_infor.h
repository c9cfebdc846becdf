#pragma once
// The app configuration record: store identity, ad unit ids, content rating, test devices.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

/// Content-rating ceiling of ad requests; kept in JSON as its integer.
enum class MaxAdContentRating : int { None = 0, G = 1, PG = 2, T = 3, MA = 4 };

/// "G", "PG", "T", "MA"; "None" for None.
const char* MaxAdContentRatingName(MaxAdContentRating rating);

struct AdmobInfor {
  std::string appId;
  std::string bannerId;
  std::string interstitialId;
  std::string rewardId;
  bool operator==(const AdmobInfor&) const = default;
};

struct TestDevice {
  std::vector<std::string> devives;
  bool operator==(const TestDevice&) const = default;
};

struct ApiInfor {
  std::string version;
  std::string bundleId;
  std::string storeLink;
  AdmobInfor admob;
  MaxAdContentRating maxAdContentRating = MaxAdContentRating::None;
  TestDevice device;
  bool operator==(const ApiInfor&) const = default;

  /// Texts longer than this are not parsed.
  static constexpr std::size_t kMaxJsonBytes = std::size_t{64} * 1024;
  /// Each id, version and name at most this long.
  static constexpr std::size_t kMaxTextBytes = 256;

  /// The JSON form: keys in field order, nested admob and device, the rating as its integer.
  std::string ToJson() const;
  /// Parses the JSON form: keys by name, absent keys empty, unknown keys ignored. Anything
  /// else (not JSON, not an object, a key of the wrong type, a rating outside 0..4, over the
  /// size cap, a text over kMaxTextBytes or with control characters, a store link that is not
  /// an http(s) address, more than 100 test devices) gives nullopt and one line in `error`.
  static std::optional<ApiInfor> FromJson(std::string_view text, std::string* error = nullptr);
};

}  // namespace bf
