#pragma once
// The operators' secret: read once at start, compared in constant time, never written out.

#include <optional>
#include <string>

namespace bf::server {

class OperatorToken {
 public:
  static constexpr std::size_t kMinLength = 16;
  /// The environment variable that carries it when no file is named.
  static constexpr const char* kVariable = "BRICKFIRE_OPERATOR_TOKEN";

  /// From `file` (its first line) when given, else the environment. No token leaves the
  /// operator endpoints shut; a short one is refused with `fault` (which never holds it).
  static std::optional<OperatorToken> Load(const std::string& file, std::string& fault);
  OperatorToken() = default;

  bool Set() const { return !secret_.empty(); }
  /// Whether an "Authorization: Bearer ..." header value carries the token. Its time depends
  /// on the given value's length only.
  bool Admits(const std::string& authorization) const;

 private:
  std::string secret_;
};

}  // namespace bf::server
