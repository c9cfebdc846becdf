#include "scene/demo_label.h"

#include "platform/core/scene.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_widgets.h"
#include "scene/battle_layout.h"

namespace bf {
namespace {

constexpr Vec2 kLabelPos{0, -96};
constexpr Vec2 kLabelSize{360, 64};
constexpr float kLabelFontSize = 56;
// Above the battle's canvases, under the popups that may open over a demo.
constexpr int kLabelOrder = layout::kPopupCanvasOrder - 1;

}  // namespace

Object& BuildDemoLabel(Scene& scene, const char* text) {
  Object& canvas = scene.CreateObject("DemoLabel");
  canvas.Add<UiCanvas>().layer = kLabelOrder;
  Object& sign = scene.CreateObject("Text", &canvas);
  PlaceUi(sign, {0.5f, 1}, kLabelPos, kLabelSize);
  auto& label = sign.Add<UiText>();
  label.text = text;
  label.color = layout::kTitleColor;
  label.fontSize = kLabelFontSize;
  return canvas;
}

}  // namespace bf
