/*
 * Combines what several sources feed into named axes and buttons that game code reads frame by
 * frame. The setters store a value for each source and remember pushes and presses; BeginFrame
 * turns those into this frame's down, up and tapped state and clears them. A lock filters what the
 * setters accept, and LockTo also releases what the other sources held.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace bf {

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) return 0;
  float best = it->second.tapped;
  for (float v : it->second.values) {
    // The strict comparison lets the earlier source win a tie: keyboard 1 against gamepad -1 reads
    // 1.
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
  // `down` adds the press that was already let go before the frame, which reads as held for that
  // one frame.
  return it != buttons_.end() && (it->second.heldNow || it->second.down);
}

bool Input::GetButtonUp(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}

bool Input::Locked(std::string_view name) const {
  if (!lock_) return false;
  // The empty name stands for the back key. Under Driving it matches none of the three names
  // below, so it stays free there too.
  if (scope_ == InputLock::AllButBack) return !name.empty();
  return scope_ == InputLock::Everything || name == kHorizontal || name == kVertical ||
         name == kFire;
}

void Input::SetAxis(InputSource source, std::string_view name, float value) {
  if (!Takes(source, name)) return;
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  Axis& a = it->second;
  float& slot = a.values[static_cast<std::size_t>(source)];
  // A key down and up between two frames must still move something: a new push is kept.
  if (std::fabs(value) > std::fabs(slot) && std::fabs(value) > std::fabs(a.pushed))
    a.pushed = value;
  slot = value;
  // A push of 0.5 or less still moves the axis but does not change the device used last.
  if (std::fabs(value) > 0.5f) Used(source);
}

void Input::SetButton(InputSource source, std::string_view name, bool held) {
  if (!Takes(source, name)) return;
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  Button& b = it->second;
  bool& slot = b.held[static_cast<int>(source)];
  // Only a change from up to held counts, so feeding `true` repeatedly is one press. A release
  // leaves the latch for BeginFrame to read.
  if (held && !slot) {
    b.latched = true;
    Used(source);
  }
  slot = held;
}

void Input::ReleaseAll(InputSource source) {
  // A push or press not yet read by BeginFrame survives this and still shows for one frame.
  for (auto& [name, axis] : axes_) axis.values[static_cast<int>(source)] = 0;
  for (auto& [name, button] : buttons_) button.held[static_cast<int>(source)] = false;
}

void Input::LockTo(std::optional<InputSource> source, InputLock scope) {
  // Set before the loops, because Locked reads both fields.
  lock_ = source;
  scope_ = scope;
  if (!source) return;
  const auto kept = static_cast<std::size_t>(*source);
  for (auto& [name, axis] : axes_) {
    if (!Locked(name)) continue;
    for (std::size_t s = 0; s < axis.values.size(); ++s)
      if (s != kept) axis.values[s] = 0;
    // The push does not record its source, so the kept source's unread tap is dropped as well;
    // what it still holds remains.
    axis.pushed = 0;
  }
  for (auto& [name, button] : buttons_) {
    if (!Locked(name)) continue;
    for (std::size_t s = 0; s < button.held.size(); ++s)
      if (s != kept) button.held[s] = false;
    button.latched = false;
  }
  if (Locked({})) backLatched_ = false;
}

Input::State Input::Save() const {
  State state;
  state.axes = axes_;
  state.buttons = buttons_;
  state.backLatched = backLatched_;
  state.backDown = backDown_;
  state.lock = lock_;
  state.scope = scope_;
  return state;
}

void Input::Restore(const State& state) {
  axes_ = state.axes;
  buttons_ = state.buttons;
  backLatched_ = state.backLatched;
  backDown_ = state.backDown;
  lock_ = state.lock;
  scope_ = state.scope;
}

void Input::BeginFrame() {
  for (auto& [name, a] : axes_) {
    const bool released =
        std::all_of(a.values.begin(), a.values.end(), [](float v) { return v == 0; });
    // While some source is off zero its own value speaks, and the remembered push is dropped.
    a.tapped = released ? a.pushed : 0;
    a.pushed = 0;
  }
  for (auto& [name, b] : buttons_) {
    const bool held = std::any_of(b.held.begin(), b.held.end(), [](bool h) { return h; });
    // The second half catches a press whose latch LockTo cleared while the kept source still holds
    // the button.
    b.down = b.latched || (held && !b.wasHeld);
    // A press and release between two frames sets both down and up on the same frame.
    b.up = !held && (b.wasHeld || b.latched);
    b.heldNow = held;
    b.wasHeld = held;
    b.latched = false;
  }
  backDown_ = backLatched_;
  backLatched_ = false;
}

}  // namespace bf
