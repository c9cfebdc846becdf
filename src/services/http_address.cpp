/*
 * Splits an http or https address into scheme, host, port and request target, and refuses what
 * does not fit with a short reason. Parse handles full addresses; Resolve handles a redirect's
 * location, reusing the current origin for a plain path and calling Parse for the rest.
 */
#include "services/http_address.h"

#include <cctype>

namespace bf {

namespace {

// The refusal text in Parse repeats this number, so change both together.
constexpr std::size_t kMaxUrl = 2048;

// The caller may pass no error string. On success the string is left untouched.
std::optional<HttpAddress> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

bool PlainText(std::string_view text) {
  for (const unsigned char c : text) {
    // Lets through codes 33 to 126 only. The unsigned type makes bytes of non-ASCII text count as
    // 128 and up, not as negative numbers.
    if (c <= 32 || c >= 127) return false;
  }
  return true;
}

bool HostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

}  // namespace

std::string HttpAddress::Origin() const {
  // The port is written even when it is the scheme's default, so an address with and without
  // ":443" gives the same https origin.
  return scheme + "://" + host + ":" + std::to_string(port);
}

std::optional<HttpAddress> HttpAddress::Parse(std::string_view url, std::string* error) {
  if (url.empty()) return Fail(error, "the address is empty");
  if (url.size() > kMaxUrl) return Fail(error, "the address is longer than 2048 characters");
  if (!PlainText(url)) return Fail(error, "the address holds spaces or control characters");
  HttpAddress a;
  std::string_view rest;
  if (url.starts_with("http://")) {
    a.scheme = "http";
    a.port = 80;
    rest = url.substr(7);
  } else if (url.starts_with("https://")) {
    a.scheme = "https";
    a.port = 443;
    rest = url.substr(8);
  } else {
    return Fail(error, "only http:// and https:// addresses are used");
  }
  // The host part ends at the first of these: "host:8080?x=1#top" gives "host:8080" and
  // "?x=1#top", and the fragment is then cut off. With none of them the whole rest is the host
  // part and the target is "/".
  const std::size_t slash = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, slash);
  std::string_view target = slash == std::string_view::npos ? "/" : rest.substr(slash);
  if (const std::size_t hash = target.find('#'); hash != std::string_view::npos) {
    target = target.substr(0, hash);
  }
  if (authority.find('@') != std::string_view::npos) {
    return Fail(error, "the address has a user part");
  }
  std::string_view host = authority;
  std::string_view port;
  if (authority.starts_with("[")) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return Fail(error, "the IPv6 host has no ']'");
    // The brackets stay in the host, so Origin can add a port without mixing up the colons.
    host = authority.substr(0, close + 1);
    for (const char c : host.substr(1, close - 1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':') {
        return Fail(error, "the IPv6 host is malformed");
      }
    }
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return Fail(error, "junk after the IPv6 host");
      port = after.substr(1);
    }
  } else {
    const std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
    for (const char c : host) {
      if (!HostChar(c)) return Fail(error, "the host holds characters a host name cannot");
    }
  }
  if (host.empty() || host == "[]") return Fail(error, "the address has no host");
  // The second test catches a colon with nothing after it, which would otherwise pass as no port
  // given.
  if (!port.empty() || authority.ends_with(":")) {
    if (port.empty() || port.size() > 5) return Fail(error, "the port is not 1 to 65535");
    int value = 0;
    for (const char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) {
        return Fail(error, "the port is not 1 to 65535");
      }
      // At most five digits get here, so the value stays within 99999 and cannot overflow.
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return Fail(error, "the port is not 1 to 65535");
    a.port = value;
  }
  a.host = std::string(host);
  // A query straight after the host gets its slash: "?x=1" becomes "/?x=1".
  a.target = target.starts_with("/") ? std::string(target) : "/" + std::string(target);
  return a;
}

std::optional<HttpAddress> HttpAddress::Resolve(std::string_view location,
                                                std::string* error) const {
  // Two slashes begin a host, not a path, so such a location goes to Parse, which refuses it for
  // lack of a scheme. A path without a leading slash ends the same way.
  if (location.starts_with("/") && !location.starts_with("//")) {
    if (location.size() > kMaxUrl || !PlainText(location)) {
      return Fail(error, "the redirect's path is malformed");
    }
    HttpAddress next = *this;
    next.target = std::string(location.substr(0, location.find('#')));
    return next;
  }
  std::string why;
  auto next = Parse(location, &why);
  // Parse's own reason is replaced by one that names the redirect.
  if (!next) return Fail(error, "redirect to an address that is not http(s)");
  return next;
}

}  // namespace bf
