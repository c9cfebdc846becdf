#pragma once
// Every value of the construction page and the YOUR STAGES page that an editor would have set.
// Canvas units (1280 x 720 reference).

#include "platform/core/math.h"

namespace bf::build {

// Both pages draw over the level page (which they hide) and under the focus frame's canvas.
constexpr int kCanvasOrder = 31;
constexpr Color kBackground{0.08f, 0.09f, 0.12f, 1};
constexpr Color kFloor{0, 0, 0, 1};
constexpr Color kFieldEdge{0.45f, 0.47f, 0.55f, 1};
constexpr Color kTitleColor{1, 0.85f, 0.2f, 1};
constexpr Color kTextColor{1, 1, 1, 1};
constexpr Color kHintColor{0.6f, 0.65f, 0.75f, 1};
constexpr Color kStatusColor{1, 0.75f, 0.45f, 1};
constexpr Color kButtonColor{0.22f, 0.25f, 0.34f, 1};
constexpr Color kCursorColor{1, 0.85f, 0.2f, 1};
constexpr Color kBlinkColor{1, 0.15f, 0.1f, 0.9f};
constexpr Color kMarkColor{1, 0.85f, 0.2f, 1};
constexpr Color kFixedTint{1, 1, 1, 0.45f};

// The field: 52 x 52 cells on the left, the panel of tools on the right.
constexpr float kCell = 12;
constexpr Vec2 kFieldPos{-300, -6};
constexpr float kFieldEdgeWidth = 6;
constexpr float kCursorBar = 3;
constexpr Vec2 kPanelPos{330, 0};
constexpr Vec2 kPanelSize{560, 700};
// On a tall screen: a narrower page, the panel on top and the field under it, drawn smaller.
// 600 units wide at the page's least scale fit a phone's 360 pixels.
constexpr Vec2 kTallReference{600, 1400};
constexpr Vec2 kTallPanelPos{0, 330};
constexpr Vec2 kTallFieldPos{0, -330};
constexpr float kTallFieldScale = 0.92f;

constexpr Vec2 kTitlePos{0, 312};
constexpr float kTitleFont = 32;
constexpr Vec2 kNamePos{0, 272};
constexpr float kNameFont = 22;
constexpr float kPaletteY = 210;
constexpr float kPaletteStep = 60;
constexpr Vec2 kPaletteSize{54, 54};
constexpr float kPaletteMarkOut = 5;
constexpr Vec2 kButtonSize{170, 52};
constexpr Vec2 kWideButtonSize{300, 52};
constexpr Vec2 kArrowSize{70, 52};
constexpr float kButtonStep = 182;
constexpr float kArrowX = 210;
constexpr Vec2 kCodeButtonSize{262, 52};
constexpr float kCodeButtonX = 136;
constexpr float kButtonFont = 20;
constexpr float kRow1 = 138, kRow2 = 72, kRow3 = 6, kRow4 = -60, kRow5 = -126;
constexpr Vec2 kStatusPos{0, -196};
constexpr Vec2 kStatus2Pos{0, -224};
constexpr float kStatusFont = 16;
constexpr Vec2 kHintPos{0, -280};
constexpr Vec2 kHint2Pos{0, -302};
constexpr float kHintFont = 14;

// YOUR STAGES: two rows of four stages, tools along the bottom. A full page fills the height:
// each row's EDIT, the page's arrows and the tools lie a little apart, none over the next.
constexpr int kColumns = 4;
constexpr Vec2 kListTitlePos{0, -52};
constexpr float kListTitleFont = 40;
constexpr Vec2 kEntrySize{250, 196};
constexpr Vec2 kEntryStep{280, 246};
constexpr Vec2 kEntryOrigin{0, 170};
constexpr Vec2 kThumbPos{0, 22};
constexpr Vec2 kThumbSize{112, 112};
constexpr Vec2 kEntryNamePos{0, -56};
constexpr Vec2 kEntryBestPos{0, -80};
constexpr float kEntryFont = 18;
// A name of the longest kind steps down to fit its entry; a short one draws as large as the best.
constexpr float kEntryNameFont = 13.5f;
// The stages' names are these pages' smallest text: a window too small to draw them a pixel
// per font pixel shows part of the page, and scrolls.
constexpr float kPageMinScale = 8 / kEntryNameFont;
constexpr Vec2 kBrokenPos{100, 76};
constexpr Vec2 kEditSize{110, 36};
constexpr float kEditY = -126;
constexpr float kListToolsY = -306;
constexpr Vec2 kPagePos{0, -250};
constexpr Vec2 kListStatusPos{0, -348};
constexpr float kListToolsWidth = 220;
// On a tall screen: two columns of four stages, the tools in two rows under them; 606 units
// wide at the least scale fit a phone's 360 pixels.
constexpr Vec2 kTallListReference{606, 1500};
constexpr int kTallColumns = 2;
constexpr Vec2 kTallEntryOrigin{0, 520};
constexpr float kTallPageY = -440;
constexpr float kTallToolsY = -530;
constexpr Vec2 kTallToolsStep{230, 70};
constexpr Vec2 kTallListStatusPos{0, -670};

// The level page's way in, top-left; on a tall screen a row under the menu's.
constexpr Vec2 kLevelBuildPos{110, -52};
constexpr Vec2 kLevelOwnPos{320, -52};
constexpr Vec2 kTallLevelBuildPos{110, -210};
constexpr Vec2 kTallLevelOwnPos{320, -210};
constexpr Vec2 kLevelBuildSize{180, 60};
constexpr Vec2 kLevelOwnSize{220, 60};

}  // namespace bf::build
