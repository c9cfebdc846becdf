#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace bf {

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0;
  float best = 0;
  for (float v : it->second.values) {
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return std::clamp(best, -1.0f, 1.0f);
}

bool Input::GetButtonDown(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down;
}

bool Input::GetButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && (it->second.heldNow || it->second.down);
}

bool Input::GetButtonUp(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}

void Input::SetAxis(InputSource source, std::string_view name, float value) {
  if (!Takes(source)) return;
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  it->second.values[static_cast<int>(source)] = value;
  if (std::fabs(value) > 0.5f) Used(source);
}

void Input::SetButton(InputSource source, std::string_view name, bool held) {
  if (!Takes(source)) return;
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  Button& b = it->second;
  bool& slot = b.held[static_cast<int>(source)];
  if (held && !slot) {
    b.latched = true;
    Used(source);
  }
  slot = held;
}

void Input::ReleaseAll(InputSource source) {
  for (auto& [name, axis] : axes_) axis.values[static_cast<int>(source)] = 0;
  for (auto& [name, button] : buttons_) button.held[static_cast<int>(source)] = false;
}

void Input::LockTo(std::optional<InputSource> source) {
  lock_ = source;
  if (!source) return;
  for (int s = 0; s < kSources; ++s) {
    if (s != static_cast<int>(*source)) ReleaseAll(static_cast<InputSource>(s));
  }
  for (auto& [name, button] : buttons_) button.latched = false;
  backLatched_ = false;
}

void Input::BeginFrame() {
  for (auto& [name, b] : buttons_) {
    const bool held = std::any_of(b.held.begin(), b.held.end(), [](bool h) { return h; });
    b.down = b.latched || (held && !b.wasHeld);
    b.up = !held && (b.wasHeld || b.latched);
    b.heldNow = held;
    b.wasHeld = held;
    b.latched = false;
  }
  backDown_ = backLatched_;
  backLatched_ = false;
}

}  // namespace bf
