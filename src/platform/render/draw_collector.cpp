#include "platform/render/draw_collector.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/pixel_font.h"
#include "platform/render/sprite_view.h"
#include "platform/render/world_text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace bf {
namespace {

constexpr int kWorldLayer = 0;
constexpr int kUiLayer = 1;

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Glyph quads of `text` laid out from its top-left at `origin`, `pixel` units per font pixel;
// `dir` is +1 when y grows downwards (screen) and -1 when it grows upwards (world).
template <class Emit>
void LayoutText(std::string_view text, Vec2 origin, Vec2 pixel, float blockWidth, TextAlign align,
                float ySign, Emit&& emit) {
  float lineY = origin.y;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const float lineWidth = PixelFont::TextWidth(line) * pixel.x;
    float x = origin.x;
    if (align == TextAlign::Center) x += std::round((blockWidth - lineWidth) * 0.5f);
    if (align == TextAlign::Right) x += blockWidth - lineWidth;
    for (char c : line) {
      if (c != ' ') emit(c, Vec2{x, lineY});
      x += PixelFont::kAdvance * pixel.x;
    }
    lineY += ySign * PixelFont::kLineHeight * pixel.y;
    start = end + 1;
  }
}

class WorldWalker {
 public:
  explicit WorldWalker(RenderList& out) : out_(out) {}
  const Camera* camera = nullptr;
  Vec2 cameraPosition;

  void Walk(const Object& o) {
    if (!o.IsActiveInTree()) return;
    bool isCanvas = false;
    for (const auto& c : o.Components()) {
      if (!c->Enabled()) continue;
      if (auto* sr = c->As<SpriteView>()) {
        AddSprite(o, *sr);
      } else if (auto* tm = c->As<WorldText>()) {
        AddText(o, *tm);
      } else if (auto* cam = c->As<Camera>()) {
        if (!camera) {
          camera = cam;
          cameraPosition = o.Position().xy();
        }
      } else if (c->As<UiCanvas>()) {
        isCanvas = true;
      }
    }
    if (isCanvas) return;  // the UI pass draws it
    for (const Object* child : o.Children()) Walk(*child);
  }

 private:
  // World quads hold world units until the camera is known: (x, y) the pivot's place,
  // (w, h) the world size, (cx, cy) the pivot as fractions of the size from the top-left.
  void AddSprite(const Object& o, const SpriteView& sr) {
    const SpriteFrame* f = sr.sprite;
    if (!f || f->w <= 0 || f->h <= 0 || sr.color.a <= 0) return;
    const Vec2 s = o.WorldScale();
    DrawItem item;
    item.key = RenderList::Key(kWorldLayer, sr.layer, sequence_++);
    item.srcX = f->x;
    item.srcY = f->y;
    item.srcW = f->w;
    item.srcH = f->h;
    item.mirrorX = sr.mirrorX != (s.x < 0);
    item.mirrorY = sr.mirrorY != (s.y < 0);
    const Vec3 p = o.Position();
    item.x = p.x;
    item.y = p.y;
    item.w = f->w * SpriteAtlas::kUnitsPerPixel * std::fabs(s.x);
    item.h = f->h * SpriteAtlas::kUnitsPerPixel * std::fabs(s.y);
    item.cx = item.mirrorX ? 1 - f->pivotX : f->pivotX;
    item.cy = item.mirrorY ? 1 - f->pivotY : f->pivotY;
    item.angle = -o.Rotation();
    item.color = sr.color;
    item.sprite = f;
    item.staticLayer = sr.staticLayer;
    out_.Add(item);
  }

  void AddText(const Object& o, const WorldText& tm) {
    if (tm.text.empty() || tm.lineHeight <= 0) return;
    const float px = tm.lineHeight / PixelFont::kLineHeight;
    const Vec2 p = o.Position().xy();
    const float width = PixelFont::TextWidth(tm.text) * px;
    const float height = PixelFont::LineCount(tm.text) * PixelFont::kLineHeight * px;
    const Vec2 topLeft{p.x - width * 0.5f, p.y + height * 0.5f};
    LayoutText(tm.text, topLeft, {px, px}, width, TextAlign::Center, -1, [&](char c, Vec2 at) {
      DrawItem item;
      item.key = RenderList::Key(kWorldLayer, tm.layer, sequence_++);
      item.texture = DrawTexture::Font;
      item.srcX = PixelFont::GlyphIndex(c) * PixelFont::kAdvance;
      item.srcW = PixelFont::kGlyphWidth;
      item.srcH = PixelFont::kGlyphHeight;
      item.x = at.x;
      item.y = at.y;
      item.w = PixelFont::kGlyphWidth * px;
      item.h = PixelFont::kGlyphHeight * px;
      item.color = tm.color;
      out_.Add(item);
    });
  }

  RenderList& out_;
  std::uint32_t sequence_ = 0;
};

// Whole pixels, with shared edges rounded alike so neighbouring tiles never gap or overlap.
void Snap(DrawItem& item, float left, float top, float width, float height) {
  const float x0 = std::round(left), y0 = std::round(top);
  item.x = x0;
  item.y = y0;
  item.w = std::round(left + width) - x0;
  item.h = std::round(top + height) - y0;
}

class UiDrawer : public UiVisitor {
 public:
  explicit UiDrawer(RenderList& out) : out_(out) {}

  void Visit(const UiNode& node) override {
    const Object& o = *node.object;
    const UiButton* button = o.Get<UiButton>();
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
    Snap(item, node.screen.min.x, node.screen.min.y, node.screen.max.x - node.screen.min.x,
         node.screen.max.y - node.screen.min.y);
    if (item.w > 0 && item.h > 0) out_.Add(item);
  }

  void AddText(const UiNode& node, const UiText& text) {
    if (text.text.empty() || text.fontSize <= 0 || text.color.a <= 0) return;
    // Whole screen pixels per font pixel keep the glyphs crisp.
    const float raw = text.fontSize / PixelFont::kLineHeight * std::fabs(node.scale.y);
    const float px = raw >= 1 ? std::round(raw) : raw;
    const float height = PixelFont::LineCount(text.text) * PixelFont::kLineHeight * px - px;
    const Vec2 origin{node.screen.min.x,
                      std::round((node.screen.min.y + node.screen.max.y - height) * 0.5f)};
    const float boxWidth = node.screen.max.x - node.screen.min.x;
    LayoutText(text.text, origin, {px, px}, boxWidth, text.align, 1, [&](char c, Vec2 at) {
      DrawItem item = Base(node);
      item.texture = DrawTexture::Font;
      item.srcX = PixelFont::GlyphIndex(c) * PixelFont::kAdvance;
      item.srcW = PixelFont::kGlyphWidth;
      item.srcH = PixelFont::kGlyphHeight;
      item.color = text.color;
      Snap(item, at.x, at.y, PixelFont::kGlyphWidth * px, PixelFont::kGlyphHeight * px);
      out_.Add(item);
    });
  }

  DrawItem Base(const UiNode& node) {
    DrawItem item;
    item.key = RenderList::Key(kUiLayer, node.canvasOrder, sequence_++);
    item.clip = node.clip;
    return item;
  }

  RenderList& out_;
  std::uint32_t sequence_ = 0;
};

}  // namespace

void DrawCollector::Collect(const Scene& scene, Vec2 screen, RenderList& out) {
  out.Clear();
  WorldWalker world(out);
  for (const Object* root : scene.Roots()) world.Walk(*root);
  view_ = WorldView::Compute(world.camera, world.cameraPosition, screen);
  out.viewport = view_.viewport;
  out.background = world.camera ? world.camera->background : Color{0, 0, 0, 1};
  const float ppu = view_.pixelsPerUnit;
  for (DrawItem& item : out.Items()) {
    const Vec2 p = view_.ToScreen({item.x, item.y});
    const float w = item.w * ppu, h = item.h * ppu;
    const float cx = item.cx * w, cy = item.cy * h;
    Snap(item, p.x - cx, p.y - cy, w, h);
    item.cx = p.x - item.x;
    item.cy = p.y - item.y;
    item.clip = view_.viewport;
  }
  UiDrawer ui(out);
  LayoutUi(scene, screen, ui);
  out.Sort();
}

}  // namespace bf
