/*
 * Filters web addresses before they reach the back end's opener, and falls back where no hook is
 * set: the address is only logged, and clipboard text stays in a member.
 */
#include "platform/core/application.h"

#include "platform/core/log.h"

namespace bf {

bool Application::IsSafeUrl(std::string_view url) {
  constexpr std::size_t kMaxLength = 2048;
  if (url.size() > kMaxLength) return false;
  std::string_view rest;
  if (url.starts_with("https://")) {
    rest = url.substr(8);
  } else if (url.starts_with("http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == '-') return false;
  // Unsigned, so bytes from 0x80 up do not turn negative and fail the control character test.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool Application::OpenUrl(std::string_view url) {
  if (!IsSafeUrl(url)) {
    LogWarning("app", "refused to open \"" + std::string(url.substr(0, 200)) +
                          "\": only absolute http and https addresses are opened");
    return false;
  }
  if (!opener_) {
    LogInfo("app", "would open " + std::string(url) + " (no browser in this back end)");
    return true;
  }
  return opener_(std::string(url));
}

void Application::SetClipboardText(const std::string& text) {
  if (putClipboard_)
    putClipboard_(text);
  else
    clipboard_ = text;
}

std::string Application::ClipboardText() const {
  return getClipboard_ ? getClipboard_() : clipboard_;
}

}  // namespace bf
