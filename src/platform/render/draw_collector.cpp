/*
 * Builds a frame's draw list in stages. A depth-first walk over the active objects queues sprites
 * and text in world units and picks the camera on the way. Only after the walk is the view known,
 * and the queued quads are then rewritten in place as screen pixels. The screen pass adds its
 * items after that conversion, or they would be converted as world quads too, and the sort by key
 * comes last.
 */
#include "platform/render/draw_collector.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/pixel_font.h"
#include "platform/render/screen_pass.h"
#include "platform/render/screen_root.h"
#include "platform/render/sprite_view.h"
#include "platform/render/text_layout.h"
#include "platform/render/world_text.h"

namespace bf {
namespace {

class WorldWalker {
 public:
  explicit WorldWalker(RenderList& out) : out_(out) {}
  const Camera* camera = nullptr;
  Vec2 cameraPosition;

  void Walk(const Object& o) {
    if (!o.IsActiveInTree()) return;
    bool onScreen = false;
    for (const auto& c : o.Components()) {
      if (!c->Enabled()) continue;
      if (auto* sr = c->As<SpriteView>()) {
        AddSprite(o, *sr);
      } else if (auto* tm = c->As<WorldText>()) {
        AddText(o, *tm);
      } else if (auto* cam = c->As<Camera>()) {
        // The first enabled camera in walk order wins: parents come before children, and roots go
        // in the scene's order.
        if (!camera) {
          camera = cam;
          cameraPosition = o.Position().xy();
        }
      } else if (c->As<ScreenRoot>()) {
        onScreen = true;
      }
    }
    if (onScreen) return;  // the screen pass draws it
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
    // Sprites and glyphs share one counter, so keys within a layer differ and RenderList::Sort,
    // which is not stable, still keeps walk order.
    item.key = RenderList::Key(RenderList::kWorldLayer, sr.layer, sequence_++);
    item.srcX = f->x;
    item.srcY = f->y;
    item.srcW = f->w;
    item.srcH = f->h;
    // A negative scale mirrors as well, so two mirrorings cancel out. The pivot flips with the
    // picture: 0.25 becomes 0.75.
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
    // World units per font pixel: a lineHeight of 0.8 gives 0.1, so "AB", 11 font pixels wide,
    // spans 1.1 units. The block is centred on the object's position; its scale and rotation are
    // not read.
    const float px = tm.lineHeight / PixelFont::kLineHeight;
    const Vec2 p = o.Position().xy();
    const float width = PixelFont::TextWidth(tm.text) * px;
    const float height = PixelFont::LineCount(tm.text) * PixelFont::kLineHeight * px;
    const Vec2 topLeft{p.x - width * 0.5f, p.y + height * 0.5f};
    LayoutText(tm.text, topLeft, {px, px}, width, TextAlign::Center, -1, [&](char c, Vec2 at) {
      DrawItem item;
      item.key = RenderList::Key(RenderList::kWorldLayer, tm.layer, sequence_++);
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
    SnapToPixels(item, p.x - cx, p.y - cy, w, h);
    // The snap can move the corner, so the pivot is measured again from it, now in pixels instead
    // of fractions. With the pivot at 100.4 and the corner moved from 95.4 to 95, cx becomes 5.4.
    item.cx = p.x - item.x;
    item.cy = p.y - item.y;
    item.clip = view_.viewport;
  }
  if (screenPass_) screenPass_->Draw(scene, screen, out);
  out.Sort();
}

}  // namespace bf
