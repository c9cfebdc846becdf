#pragma once
// Every value of the battle scene that an editor would have set: camera, field, border,
// castle, doors, HUD and buttons. World units unless named "canvas" (1280 x 720 reference).

#include <cstddef>

#include "platform/core/math.h"

namespace bf::layout {

// The camera shows the 56 x 56 cell map (6.72 units) with a margin; the HUD sits right of it.
constexpr float kCameraSize = 3.6f;
// A window narrower than it is tall still shows the whole field (6.72) with a small margin.
constexpr float kCameraMinWidth = 7.5f;
// A grey surround and a black field, so the player sees where the border stands.
constexpr Color kBackground{0.39f, 0.39f, 0.39f, 1};
constexpr Color kFieldColor{0, 0, 0, 1};
constexpr int kFieldOrder = -10;

// Map cell template: the default shape covers the 2 x 2 square below-right of its cell.
constexpr Vec2 kBlockBoxSize{0.24f, 0.24f};
constexpr Vec2 kBlockBoxOffset{0.05999999f, -0.05999999f};

// The field is rows and columns 2..53 of the map: [-3.12, 3.12] on both axes. The border fills
// the empty outer ring of two cells around it.
constexpr float kFieldHalf = 3.12f;
constexpr float kBorderThickness = 0.24f;
constexpr float kBorderLength = 2 * kFieldHalf + 2 * kBorderThickness;
/// Children the map object has room for: a 56 x 56 map on its brick and tree layers, and
/// the shells that fly under it.
constexpr std::size_t kMapCellsRoom = 2 * 56 * 56 + 64;
/// Room kept in each cell of the grid of still shapes. A cell spans two by two map cells: a
/// crowded one holds their bricks and steel on both layers and the castle's stones, and a
/// power-up may land on it in the middle of a battle.
constexpr int kShapesPerGridCell = 16;
/// The grid of moving shapes has cells of one and a half tanks, and at a spawn point or in a
/// melee several tanks with their sensors and shells share one.
constexpr int kMoversPerGridCell = 54;
/// Contacts a moving shape holds at once: a tank's front sensor over a field of one-cell bricks
/// meets more than a dozen of them, a shell's blast a tank's width of them.
constexpr int kContactsOfMover = 32;

// The castle stands on rows 50..53, columns 26..29: centred at x 0, four cells wide.
constexpr Vec3 kCastlePos{0, -2.88f, 0};
constexpr Vec2 kCastleBox{0.48f, 0.48f};

// Each door is half of the map (6.72 x 3.36); they meet on the field's middle line and slide
// out to y -10 (bottom one) and +10 (top one).
constexpr Vec3 kDoorBottomPos{0, -1.68f, 0};
constexpr Vec3 kDoorTopPos{0, 1.68f, 0};

// Drawing order: map cells 0 and 2 (trees, castle stones), tanks 2, shells 3, effects 5; the
// power-up over all of them, so no tree hides it. Its shape is a tank's.
constexpr int kCastleOrder = 1;
constexpr int kGiftOrder = 6;
constexpr int kSpawnFlashOrder = 2;
constexpr Vec2 kGiftBox{0.48f, 0.48f};
constexpr int kGameOverOrder = 8;
constexpr int kDoorOrder = 9;
constexpr Vec3 kGameOverPos{0, 0, 0};

// HUD cells, canvas units, placed beside the field by the HUD layout: a caption over a value
// (score, high score), an icon beside a value (stage, lives).
constexpr Vec2 kHudCaptionCell{200, 72};
constexpr Vec2 kHudLabelSize{200, 30};
constexpr Vec2 kHudIconCell{160, 44};
// The enemy icons: twenty in two rows of ten, at twice their pixel size, in one HUD cell.
constexpr float kHudEnemyIconSpacing = 20;
constexpr int kHudEnemyIconColumns = 10;
constexpr Vec2 kHudEnemyIconSize{16, 16};
constexpr Vec2 kHudEnemyCell{200, 40};
constexpr Vec2 kHudIconSize{40, 40};
constexpr float kHudValueWidth = 110;
constexpr float kHudFontSize = 28;
constexpr Color kHudCaptionColor{0, 0, 0, 1};
constexpr Color kHudValueColor{1, 1, 1, 1};

// The pause and sound buttons, canvas units.
constexpr Vec2 kButtonSize{80, 80};

// Touch controls (the kit's own layout), drawn over the HUD; the stick's hint picture.
constexpr int kControlsCanvasOrder = 15;
constexpr Vec2 kJoystickHintSize{120, 120};

// The stage title, centred: "STAGE" and the number, popped in by the controller.
constexpr Vec2 kTitleSize{360, 96};
constexpr Vec2 kTitleCaptionPos{-50, 0};
constexpr Vec2 kTitleNumberPos{110, 0};
constexpr float kTitleFontSize = 48;
constexpr Color kTitleColor{1, 0.85f, 0.2f, 1};

// Popups, canvas units, centred: a 3x panel, a title, a row of 3x icon buttons.
constexpr int kPopupCanvasOrder = 20;
constexpr Color kPopupDim{0, 0, 0, 0.55f};
constexpr Vec2 kPopupSize{480, 336};
constexpr Vec2 kPopupTitlePos{0, 100};
constexpr float kPopupTitleFontSize = 40;
constexpr Color kPopupTitleColor{1, 0.85f, 0.2f, 1};
constexpr Vec2 kPopupButtonSize{96, 96};
constexpr float kPopupButtonSpacing = 160;
constexpr float kPopupButtonY = -10;
constexpr float kPopupCaptionY = -96;
constexpr float kPopupCaptionFontSize = 20;
constexpr Color kPopupCaptionColor{1, 1, 1, 1};
// The win popup's leaderboard offer: a wide text button under the captions, and its line.
constexpr Vec2 kScoreOfferPos{0, -138};
constexpr Vec2 kScoreOfferSize{360, 36};
constexpr float kScoreOfferFontSize = 16;

}  // namespace bf::layout
