#pragma once
// Every value of the level page, the menu and the score board that an editor would have set.
// Canvas units (1280 x 720 reference).

#include "platform/core/math.h"
#include "ui/resolution_infor.h"

namespace bf::screens {

// The level page draws over everything of the battle; the board over the popups' dimming
// (they never overlap it), so its tally shows at full light.
constexpr int kLevelCanvasOrder = 30;
constexpr int kBoardCanvasOrder = 21;
constexpr Color kLevelBackground{0.11f, 0.12f, 0.16f, 1};
constexpr Color kTitleColor{1, 0.85f, 0.2f, 1};
constexpr Color kTextColor{1, 1, 1, 1};
constexpr Color kBestColor{0.75f, 0.9f, 1, 1};
constexpr Color kFocusColor{1, 0.85f, 0.2f, 1};

constexpr Vec2 kTitlePos{0, -52};
constexpr float kTitleFontSize = 40;

// Five pages of 4 rows x 5 columns of stage buttons.
constexpr int kStages = 100;
constexpr int kColumns = 5;
constexpr int kRows = 4;
constexpr Vec2 kScrollSize{1000, 520};
constexpr Vec2 kScrollPos{0, -20};
constexpr Vec2 kStageButtonSize{180, 116};
constexpr Vec2 kStageButtonStep{196, 128};
constexpr Vec2 kThumbSize{80, 80};
constexpr Vec2 kThumbPos{-42, 0};
constexpr Vec2 kStageLabelPos{46, 24};
constexpr float kStageFontSize = 24;
constexpr Vec2 kBestPos{46, -14};
constexpr float kBestFontSize = 16;
constexpr Vec2 kClearedPos{70, -40};
constexpr Vec2 kClearedSize{28, 28};
constexpr Vec2 kPageButtonSize{80, 80};
constexpr float kPageButtonX = 580;
// On a tall screen the stages take the room between the top bar and the foot, four columns
// or two, whichever draws them larger, and CONTINUE sits between the page arrows near the
// bottom, over the count cleared and the banner's strip.
constexpr Vec2 kTallReference{1040, 1400};
constexpr int kTallColumns[] = {4, 2};
constexpr float kTallGridTop = 250;
constexpr float kTallGridBottom = 280;
constexpr float kTallGridSide = 20;
constexpr float kTallGridMaxScale = 1.6f;
constexpr float kTallFootY = 215;
constexpr float kTallClearedY = 145;
constexpr float kTallArrowX = 200;

// The menu, top-right: sound switch and rate button; on a tall screen the title has the top
// row to itself and they go a row lower, level with the menu's own buttons.
constexpr Vec2 kMenuSoundPos{-60, -52};
constexpr Vec2 kMenuRatePos{-160, -52};
constexpr Vec2 kTallMenuSoundPos{-60, -130};
constexpr Vec2 kTallMenuRatePos{-160, -130};
constexpr Vec2 kMenuButtonSize{72, 72};

// The level page's notice (a stage that cannot be played): a dark plate over the stages.
constexpr Vec2 kNoticePos{0, 0};
constexpr Vec2 kNoticeSize{760, 64};
constexpr float kNoticeFontSize = 26;
constexpr Color kNoticePlate{0.05f, 0.05f, 0.08f, 0.92f};
constexpr Color kNoticeColor{1, 0.45f, 0.35f, 1};

// The focus frame: four bars just outside the focused button.
constexpr float kFocusBar = 5;
constexpr float kFocusOut = 6;

// The score board, centred, with room for a popup (battle layout) beside it on a wide screen
// or under it on a tall one. The gap outlasts the slide-in's overshoot. Its canvas and the
// popups' fit 1280 x 720 inside a wide screen and the tall reference inside a tall one, board
// and popup stacked.
constexpr Vec2 kBoardSize{620, 560};
constexpr float kBoardPopupGap = 40;
constexpr Vec2 kBoardTallReference{680, 1280};
constexpr Color kBoardColor{0.05f, 0.05f, 0.08f, 0.94f};
constexpr float kBoardFontSize = 26;
constexpr Vec2 kBoardHiCaptionPos{-150, 230};
constexpr Vec2 kBoardHiScorePos{130, 230};
constexpr Vec2 kBoardStatePos{0, 180};
// The difficulty, at the right end of the stage's line.
constexpr Vec2 kBoardLevelPos{210, 180};
constexpr Vec2 kBoardLevelSize{180, 24};
constexpr Vec2 kBoardBannerPos{0, 130};
constexpr float kBoardRowTop = 70;
constexpr float kBoardRowStep = 62;
constexpr float kBoardScoreX = -140;
constexpr float kBoardCountX = 60;
constexpr float kBoardIconX = 170;
constexpr Vec2 kBoardIconSize{48, 48};
constexpr Vec2 kBoardPScorePos{-140, -200};
constexpr Vec2 kBoardTotalPos{60, -200};
constexpr Vec2 kBoardLabelSize{220, 32};

// Screen fitting: the camera shows the field and leaves room for the HUD beside it (wide) or
// above and below it (tall). Rows run from a square window, which a desktop window may be
// resized to, up to a little beyond 21:9; a ratio outside them keeps the last shape's camera.
constexpr ResolutionInfor kFitRows[] = {
    {1.0f, 6.4f}, {1.25f, 4.4f}, {1.5f, 4.0f}, {1.7777778f, 3.75f}, {2.4f, 3.7f}};

}  // namespace bf::screens
