#pragma once
// Keyboard and game-controller use of the menus: one button has the focus and shows it.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace bf {

class UiButton;

/// Each frame it asks `root` which object's buttons take the focus now (the shown popup, the
/// level page, or none during play). The arrows, WASD, the d-pad or the stick move the focus
/// to the nearest visible button that way; fire or Enter presses it. A frame drawn around the
/// focused button shows where it is. When the root changes, the focus goes to `preferred` of
/// the new root (or its first visible button).
class UiFocus : public Component {
 public:
  /// A stick held this far counts as pushed.
  static constexpr float kPush = 0.5f;
  /// A held direction moves the focus again after this, then at kRepeat.
  static constexpr float kFirstRepeat = 0.4f;
  static constexpr float kRepeat = 0.15f;

  /// Returns the object whose buttons can take the focus now, or null.
  std::function<Object*()> root;
  /// The button a root starts on; null (or an empty result) takes its first visible button.
  std::function<Object*(Object& root)> preferred;
  /// The frame: a UI object moved under the focused button (stretched over it).
  Object* frame = nullptr;

  void OnStart() override;
  void OnUpdate() override;
  /// The focused button's object, or null.
  Object* Focused() const { return focused_.Get(); }
  /// Puts the focus on a button (tests, and the level page when it turns a page).
  void SetFocus(Object* button);
  /// If `root` is the next to take the focus, it starts on `button` (if still visible) instead
  /// of its preferred one: a page given back as it was left.
  void ResumeOn(Object& root, Object* button);

 private:
  void Collect(Object& under);
  // Gives each button of the tree room for the frame among its children; counts them.
  int MakeRoom(Object& under);
  bool Visible(Object& button, Vec2 screen, Aabb& box) const;
  void Move(Vec2 direction);
  void PlaceFrame();

  Handle<Object> root_;
  Handle<Object> focused_;
  Handle<Object> resumeRoot_, resumeOn_;
  Vec2 held_;
  float repeatIn_ = 0;
  std::vector<Object*> candidates_;
};

}  // namespace bf
