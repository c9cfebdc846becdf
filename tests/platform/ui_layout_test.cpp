/*
 * Checks where canvases and anchored rectangles land on the screen, and which of them a layout
 * pass visits. The fixture builds real scene objects, and Node works out a rectangle's place
 * afresh through FindUiNode, so a test can change a canvas or a scale and simply ask again. Inputs
 * are in canvas units with y up while expected boxes are in screen pixels with y down, so the
 * expected numbers include both the canvas scale and the flip.
 */
#include "platform/ui/ui_layout.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace bf {
namespace {

class UiLayoutTest : public ::testing::Test {
 protected:
  Object& MakeCanvas(Vec2 reference, float match) {
    Object& o = engine.scene.CreateObject("Canvas");
    UiCanvas& c = o.Add<UiCanvas>();
    c.referenceSize = reference;
    c.fitHeight = match;
    return o;
  }
  // pos leads from the anchor to the rectangle's pivot. size is added to the span between the
  // anchors: -200 across a 1280 wide parent gives 1080, while with both anchors on one point it is
  // the plain size.
  Object& MakeRect(Object& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                   Vec2 size) {
    Object& o = engine.scene.CreateObject("Rect", &parent);
    UiRect& r = o.Add<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.offset = pos;
    r.size = size;
    return o;
  }
  UiNode Node(const Object& o, Vec2 screen = {1280, 720}) {
    UiNode n;
    EXPECT_TRUE(FindUiNode(o, screen, n));
    return n;
  }
  Engine engine;
};

void ExpectBox(const Aabb& box, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(box.min.x, x0, 1e-3f);
  EXPECT_NEAR(box.min.y, y0, 1e-3f);
  EXPECT_NEAR(box.max.x, x1, 1e-3f);
  EXPECT_NEAR(box.max.y, y1, 1e-3f);
}

TEST_F(UiLayoutTest, CanvasScaleMatchesWidthHeightOrBlendsOnALogScale) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  } cases[] = {
      {{1280, 720}, 0.5f, 1}, {{2560, 1440}, 0.5f, 2},       {{2560, 720}, 0, 2},
      {{2560, 720}, 1, 1},    {{2560, 720}, 0.5f, 1.41421f}, {{640, 720}, 0, 0.5f},
      {{1280, 720}, 7.0f, 1},  // out-of-range match is clamped
  };
  // The blend is even in the exponent, not in the ratio: 2560 x 720 is 2 times the reference width
  // and 1 times its height, so match 0.5 gives 2^0.5 = 1.41421 and not 1.5.
  for (const Case& c : cases) {
    UiCanvas canvas;
    canvas.referenceSize = {1280, 720};
    canvas.fitHeight = c.match;
    EXPECT_NEAR(CanvasScale(canvas, c.screen), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST_F(UiLayoutTest, AnchorsPivotPositionAndSizePlaceTheRectangle) {
  Object& canvas = MakeCanvas({1280, 720}, 0.5f);
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    float x0, y0, x1, y1;  // screen pixels, y down
  } cases[] = {
      // centred on the centre
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 590, 335, 690, 385},
      // bottom-left corner, pivot bottom-left, 10 units in
      {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}, 10, 660, 110, 710},
      // top-right corner, pivot top-right
      {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, 1060, 30, 1260, 130},
      // stretched along the top, 40 high, 100 in from each side
      {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-200, 40}, 100, 0, 1180, 40},
      // fills the parent
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, 0, 1280, 720},
  };
  // The second case by hand: the anchor is the screen's bottom left (0, 720), 10 right and 10 up
  // puts the pivot at (10, 710), and the box grows right by 100 and up by 50, giving y 660 to 710.
  for (const Case& c : cases) {
    Object& o = MakeRect(canvas, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    SCOPED_TRACE(testing::Message() << "case at " << c.x0 << "," << c.y0);
    ExpectBox(Node(o).screen, c.x0, c.y0, c.x1, c.y1);
  }
}

// A canvas whose content is taller than the screen spans the content, scrolled within it.
TEST_F(UiLayoutTest, ContentLargerThanTheScreenSpansItScrolledWithinIt) {
  Object& canvas = MakeCanvas({640, 360}, 0);  // scale 2 on 1280 x 720
  UiCanvas& c = *canvas.Get<UiCanvas>();
  c.contentSize = {400, 600};  // wider: no; taller by 240 units
  Object& fill = MakeRect(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Object& top = MakeRect(canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 20});
  const struct {
    float scroll, shown;  // asked for, and kept
  } cases[] = {{0, 0}, {100, 100}, {240, 240}, {500, 240}, {-30, 0}};
  // The range is 600 - 360 = 240 units, so 500 is kept as 240 and -30 as 0. At scale 2 the content
  // is 1200 pixels high and moves up two pixels for a unit scrolled.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.scroll);
    c.scroll = {0, k.scroll};
    EXPECT_EQ(CanvasScroll(c, {1280, 720}).y, k.shown);
    ExpectBox(Node(fill).screen, 0, -2 * k.shown, 1280, 1200 - 2 * k.shown);
    ExpectBox(Node(top).screen, 540, -2 * k.shown, 740, 40 - 2 * k.shown);
    ExpectBox(CanvasOnScreen(c, {1280, 720}), 0, -2 * k.shown, 1280, 1200 - 2 * k.shown);
  }
}

TEST_F(UiLayoutTest, ChildrenFollowTheirParentAndLocalScaleScalesAroundThePivot) {
  Object& canvas = MakeCanvas({640, 360}, 0.5f);  // 1280 x 720 is scale 2
  Object& panel = MakeRect(canvas, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100});
  Object& child = MakeRect(panel, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 10});
  ExpectBox(Node(panel).screen, 20, 500, 220, 700);
  ExpectBox(Node(child).screen, 180, 500, 220, 520);

  // The corner at (20, 700) stays put while the 200 pixel side halves to 100. The child hangs on
  // the top right corner, so it moves to (120, 600) and shrinks from 40 x 20 to 20 x 10.
  panel.SetLocalScale({0.5f, 0.5f, 1});  // about its bottom-left pivot
  ExpectBox(Node(panel).screen, 20, 600, 120, 700);
  ExpectBox(Node(child).screen, 100, 600, 120, 610);
  // Scales multiply down the tree: canvas 2 times panel 0.5.
  EXPECT_FLOAT_EQ(Node(child).scale.x, 1);
}

TEST_F(UiLayoutTest, LayoutSkipsInactiveBranchesAndVisitsParentsFirst) {
  Object& canvas = MakeCanvas({1280, 720}, 0.5f);
  Object& a = MakeRect(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  Object& hidden = MakeRect(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  // Active itself, yet it must be left out because its parent is hidden.
  MakeRect(hidden, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  Object& b = MakeRect(a, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  hidden.Deactivate();
  struct Recorder : UiVisitor {
    std::vector<Object*> seen;
    void Visit(const UiNode& n) override { seen.push_back(n.object); }
  } recorder;
  LayoutUi(engine.scene, {1280, 720}, recorder);
  EXPECT_EQ(recorder.seen, (std::vector<Object*>{&canvas, &a, &b}));
  UiNode n;
  EXPECT_FALSE(FindUiNode(hidden, {1280, 720}, n));
}

}  // namespace
}  // namespace bf
