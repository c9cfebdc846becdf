#pragma once
// Every value of the menu's own pages (settings, how to play, records) and of the level
// page's menu row that an editor would have set. Canvas units (1280 x 720 reference).

#include "platform/core/math.h"

namespace bf::menus {

// Over the level page, under its focus frame's own canvas order + 2 so the frame still shows.
constexpr int kPageCanvasOrder = 33;
constexpr Color kPageBackground{0.09f, 0.1f, 0.14f, 1};
constexpr Color kHeadColor{1, 0.85f, 0.2f, 1};
constexpr Color kTextColor{1, 1, 1, 1};
constexpr Color kNoteColor{0.7f, 0.8f, 0.95f, 1};

constexpr Vec2 kTitlePos{0, -44};
// A tall page's title has a row of its own, under BACK.
constexpr Vec2 kTallTitlePos{0, -112};
constexpr float kTitleFontSize = 36;
constexpr Vec2 kBackPos{90, -44};
constexpr Vec2 kBackSize{140, 56};
constexpr float kButtonFontSize = 18;
constexpr float kLabelFontSize = 18;
constexpr float kNoteFontSize = 15;
// The notes are the pages' smallest text: a window too small to draw them a pixel per font
// pixel shows part of the page, and scrolls.
constexpr float kPageMinScale = 8 / kNoteFontSize;

// On a screen taller than wide a page fits a narrower rectangle of its own and its two
// columns stack, the first over the second: each column moves by its shift.
// 672 units wide at the pages' least scale is 360 pixels: a phone held upright shows a page's
// whole width and scrolls it, if at all, only downwards.
constexpr Vec2 kTallSettings{672, 1400};
constexpr Vec2 kTallSettingsLeft{290, 260};
constexpr Vec2 kTallSettingsRight{-335, -260};
constexpr Vec2 kTallHowToPlay{672, 1400};
constexpr Vec2 kTallHowLeft{300, 270};
constexpr Vec2 kTallHowRight{-340, -250};
// The ten records keep their row whole in columns set closer (their x and width below).
constexpr Vec2 kTallRecords{672, 1400};
constexpr Vec2 kTallRecordsLeft{0, 230};
constexpr Vec2 kTallRecordsRight{-410, -300};

// The level page's menu: a column left of the stage grid on a wide screen (the top row holds
// the title and the stage-building buttons), a row under the title on a tall one.
constexpr Vec2 kMenuButtonSize{124, 52};
constexpr Vec2 kMenuWidePos[] = {{72, -160}, {72, -222}, {72, -284}};
// Wider on a tall screen, where the row has room: SETTINGS drawn a pixel larger still fits.
constexpr Vec2 kMenuTallSize{144, 52};
constexpr Vec2 kMenuTallPos[] = {{90, -130}, {246, -130}, {402, -130}};
constexpr Vec2 kQuitPos{-260, -52};
constexpr Vec2 kTallQuitPos{-260, -130};
constexpr Vec2 kQuitSize{84, 52};
// The foot's middle is the banner's: CONTINUE takes the left corner, the count the right (on a
// tall screen the stage grid places them).
constexpr Vec2 kContinuePos{-480, -318};
constexpr Vec2 kContinueSize{220, 54};
constexpr Vec2 kClearedPos{470, -318};

// Settings: two columns of rows.
constexpr float kLeftLabelX = -600;
constexpr float kLeftControlX = -390;
constexpr float kRightLabelX = 30;
constexpr float kRightControlX = 230;
constexpr float kLabelWidth = 200;
constexpr float kRowTop = 220;
constexpr float kRowStep = 62;
constexpr Vec2 kToggleSize{120, 46};
constexpr Vec2 kStepButtonSize{46, 46};
constexpr Vec2 kSegmentSize{20, 30};
constexpr float kSegmentStep = 24;
constexpr Vec2 kLevelButtonSize{116, 46};
constexpr float kLevelButtonStep = 124;
constexpr Vec2 kKeyButtonSize{104, 42};
constexpr float kKeyLabelWidth = 76;
constexpr float kKeyPairStep = 300;

// How to play: controls and the rules on top, power-ups and enemies below.
constexpr float kHowLeftX = -600;
constexpr float kHowRightX = 40;
constexpr float kHowTop = 250;
constexpr float kHowLine = 28;
constexpr float kHowListTop = 60;
constexpr float kHowListStep = 46;
constexpr Vec2 kHowIconSize{36, 36};
constexpr float kHowFontSize = 17;

// Records: the ten on the left, totals and the leaderboard's place on the right.
constexpr float kRecordsTop = 230;
constexpr float kRecordsStep = 44;
constexpr float kColumnRank = -600, kColumnScore = -546, kColumnStage = -404, kColumnDate = -222,
                kColumnLevel = -26, kColumnWatch = 90;
// Each column's width ("#", score, stage, date, level): three times the widest line's font
// pixels, so that a row reads at the size of the page's other labels at every scale (whole
// pixels round up to two at two thirds of the reference).
constexpr float kColumnWidths[] = {40, 126, 162, 180, 108};
constexpr Vec2 kWatchSize{100, 38};
// Held upright: where each column starts and how wide it is ("#", score, stage, date, level,
// WATCH), room for "10", "9999900", "100 CLEAR", "2026-12-25" and "NORMAL".
constexpr float kTallColumns[] = {-320, -275, -170, -35, 115, 215};
constexpr float kTallColumnWidths[] = {40, 95, 125, 140, 90, 100};
constexpr float kTotalsX = 250;
constexpr float kTotalsValueX = 560;
// Right of the WATCH column, whose lower rows it sits beside.
constexpr Vec2 kLeaderboardPos{420, -190};
constexpr Vec2 kLeaderboardSize{430, 200};
constexpr float kLeaderboardFontSize = 16;
constexpr int kLeaderboardLines = 6;
constexpr float kLeaderboardLineHeight = 32;

}  // namespace bf::menus
