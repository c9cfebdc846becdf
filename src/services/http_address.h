#pragma once
// An absolute http or https address, checked before anything is sent to it.

#include <optional>
#include <string>
#include <string_view>

namespace bf {

struct HttpAddress {
  std::string scheme;  ///< "http" or "https"
  std::string host;
  int port = 0;
  std::string target;  ///< path and query, at least "/"

  /// "scheme://host:port".
  std::string Origin() const;
  /// The whole address again.
  std::string ToString() const { return Origin() + target; }

  /// Only http and https, a host of letters, digits, '.', '-' (or a bracketed IPv6 address),
  /// an optional port 1..65535, no user part, no spaces or control characters, at most 2048
  /// characters. Anything else gives nullopt with the reason in `error`.
  static std::optional<HttpAddress> Parse(std::string_view url, std::string* error = nullptr);
  /// `location` of a redirect from this address: absolute http(s), or a path on this origin.
  std::optional<HttpAddress> Resolve(std::string_view location, std::string* error) const;
};

}  // namespace bf
