/*
 * Turns laid-out UI nodes into draw items. UiDrawer::Draw runs LayoutUi with a UiPainter, whose
 * Visit adds a node's image first and its text second, so text lies over the picture of the same
 * object. The painter numbers its items in visiting order, and that number goes into the sort key
 * after the canvas layer, which keeps the parent-before-child order of the layout.
 */
#include "platform/ui/ui_drawer.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/render/pixel_font.h"
#include "platform/render/render_list.h"
#include "platform/render/text_layout.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_widgets.h"

namespace bf {
namespace {

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class UiPainter : public UiVisitor {
 public:
  explicit UiPainter(RenderList& out) : out_(out) {}

  void Visit(const UiNode& node) override {
    const Object& o = *node.object;
    const UiButton* button = o.Get<UiButton>();
    // A disabled button keeps its image's normal look even while its pressed flag is set.
    const bool pressed = button && button->Enabled() && button->IsPressed();
    if (const UiImage* image = o.Get<UiImage>(); image && image->Enabled()) {
      AddImage(node, *image, pressed ? button : nullptr);
    }
    if (const UiText* text = o.Get<UiText>(); text && text->Enabled()) {
      AddText(node, *text);
    }
  }

 private:
  void AddImage(const UiNode& node, const UiImage& image, const UiButton* pressed) {
    Color color = image.color;
    Sprite sprite = image.sprite;
    if (pressed) {
      // A pressed sprite takes the place of the tint; the two are not combined.
      if (pressed->pressedSprite) {
        sprite = pressed->pressedSprite;
      } else {
        color = Multiply(color, pressed->pressedColor);
      }
    }
    if (color.a <= 0) return;
    DrawItem item = Base(node);
    item.color = color;
    if (sprite && sprite->w > 0 && sprite->h > 0) {
      item.srcX = sprite->x;
      item.srcY = sprite->y;
      item.srcW = sprite->w;
      item.srcH = sprite->h;
      item.sprite = sprite;
    } else {
      item.texture = DrawTexture::None;
    }
    SnapToPixels(item, node.screen.min.x, node.screen.min.y, node.screen.max.x - node.screen.min.x,
                 node.screen.max.y - node.screen.min.y);
    if (item.w > 0 && item.h > 0) out_.Add(item);
  }

  void AddText(const UiNode& node, const UiText& text) {
    if (text.text.empty() || text.fontSize <= 0 || text.color.a <= 0) return;
    const float boxWidth = node.screen.max.x - node.screen.min.x;
    // The font size is in canvas units, so the node's vertical scale turns it into screen pixels
    // per font pixel; fabs keeps that positive on a flipped node.
    const float px = TextPixelSize(
        text.text, text.fontSize / PixelFont::kLineHeight * std::fabs(node.scale.y), boxWidth);
    // The lines' full height less one font pixel, so the centring below leaves out the last pixel
    // row.
    const float height = PixelFont::LineCount(text.text) * PixelFont::kLineHeight * px - px;
    const Vec2 origin{node.screen.min.x,
                      std::round((node.screen.min.y + node.screen.max.y - height) * 0.5f)};
    LayoutText(text.text, origin, {px, px}, boxWidth, text.align, 1, [&](char c, Vec2 at) {
      DrawItem item = Base(node);
      item.texture = DrawTexture::Font;
      item.srcX = PixelFont::GlyphIndex(c) * PixelFont::kAdvance;
      item.srcW = PixelFont::kGlyphWidth;
      item.srcH = PixelFont::kGlyphHeight;
      item.color = text.color;
      SnapToPixels(item, at.x, at.y, PixelFont::kGlyphWidth * px, PixelFont::kGlyphHeight * px);
      out_.Add(item);
    });
  }

  DrawItem Base(const UiNode& node) {
    DrawItem item;
    // The number rises with each item, so glyphs of one text also get keys of their own.
    item.key = RenderList::Key(RenderList::kScreenLayer, node.canvasOrder, sequence_++);
    item.clip = node.clip;
    return item;
  }

  RenderList& out_;
  std::uint32_t sequence_ = 0;
};

}  // namespace

void UiDrawer::Draw(const Scene& scene, Vec2 screen, RenderList& out) {
  // A new painter for each call, so the numbering starts again at 0.
  UiPainter painter(out);
  LayoutUi(scene, screen, painter);
}

}  // namespace bf
