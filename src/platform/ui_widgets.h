#pragma once
// UI widgets on UiRect objects under a UiCanvas: images, text, buttons, a scroll view.

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/sprite_atlas.h"

namespace bf {

/// The root of a UI tree; its scaler maps canvas units to screen pixels.
class UiCanvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  /// 0 matches the reference width, 1 the reference height, in between blends.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 10;
};

/// A sprite stretched over the rectangle; without a sprite, a box filled with the colour.
class UiImage : public Component {
 public:
  Sprite sprite = nullptr;
  Color color;
  /// Takes pointer hits (and so hides what lies under it from the pointer).
  bool raycastTarget = true;
};

enum class TextAlign { Left, Center, Right };

/// Text in the built-in pixel font.
class UiText : public Component {
 public:
  std::string text;
  Color color;
  /// Line height in canvas units.
  float fontSize = 24;
  TextAlign align = TextAlign::Center;
};

/// Clicks on the rectangle (pointer down and up inside it) call onClick.
class UiButton : public Component {
 public:
  std::function<void()> onClick;
  bool interactable = true;
  /// Pressed look: the image is tinted with this while a pointer holds the button.
  Color pressedColor{0.7f, 0.7f, 0.7f, 1};
  /// Shown instead of the image's sprite while pressed, when set.
  Sprite pressedSprite = nullptr;
  bool IsPressed() const { return pressed_; }
  void SetPressed(bool pressed) { pressed_ = pressed; }

 private:
  bool pressed_ = false;
};

/// A scroll view: its content rectangle moves under drags; listeners hear the drag events.
class UiScrollView : public Component {
 public:
  /// The child whose UiRect is dragged.
  Object* content = nullptr;
  bool horizontal = true;
  bool vertical = false;
  std::function<void(Vec2)> onBeginDrag;
  std::function<void(Vec2)> onDrag;
  std::function<void(Vec2)> onEndDrag;
};

}  // namespace bf
