/*
 * Reads the operators' secret and tests Authorization headers against it. Load gives nullopt only
 * for a fault; having no token is a valid outcome, an empty OperatorToken, for which Admits
 * refuses every header.
 */
#include "server/operator_token.h"

#include <cstdlib>

#include "platform/core/resources.h"

namespace bf::server {

std::optional<OperatorToken> OperatorToken::Load(const std::string& file, std::string& fault) {
  std::string secret;
  // A named file rules out the environment: if its first line is empty there is no token, whatever
  // the variable holds.
  if (!file.empty()) {
    std::string error;
    const std::optional<std::string> text = ReadFileText(file, 4096, &error);
    if (!text) {
      fault = "the token file cannot be read: " + error;
      return std::nullopt;
    }
    // Without a newline find gives npos, and substr then takes the whole text.
    secret = text->substr(0, text->find('\n'));
  } else if (const char* value = std::getenv(kVariable)) {
    secret = value;
  }
  while (!secret.empty() && (secret.back() == '\r' || secret.back() == ' ')) secret.pop_back();
  OperatorToken token;
  if (secret.empty()) return token;
  if (secret.size() < kMinLength) {
    fault = "the operator token is shorter than " + std::to_string(kMinLength) + " characters";
    return std::nullopt;
  }
  token.secret_ = std::move(secret);
  return token;
}

bool OperatorToken::Admits(const std::string& authorization) const {
  static constexpr std::string_view kScheme = "Bearer ";
  if (secret_.empty() || authorization.compare(0, kScheme.size(), kScheme) != 0) return false;
  const std::string_view given = std::string_view(authorization).substr(kScheme.size());
  // Walks the given value whole, whatever matched: nothing about the secret shows in the time.
  unsigned diff = given.size() == secret_.size() ? 0u : 1u;
  for (std::size_t i = 0; i < given.size(); ++i) {
    // Past the secret's end the byte is compared with zero; the length difference already set
    // diff, so zero padding cannot match.
    const char want = i < secret_.size() ? secret_[i] : '\0';
    diff |= static_cast<unsigned char>(given[i] ^ want);
  }
  return diff == 0;
}

}  // namespace bf::server
