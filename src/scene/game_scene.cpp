/*
 * Builds the battle scene in code and starts it: camera, data, pool, controllers, field, HUD,
 * touch controls, popups and pages, joined by pointers and click handlers. The builders depend on
 * their order. The level manager and game controller come first because the later builders fill
 * their members; the field precedes the HUD, which takes the game-over picture from it; the HUD
 * precedes the touch controls, which add their cells to its list. OpenGameScene just loads the
 * scene, while StartBattleScene also sets a stage and starts the battle.
 */
#include "scene/game_scene.h"

#include <initializer_list>
#include <string>

#include "battle/castle.h"
#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "battle/game_pool.h"
#include "enemies/level_manager.h"
#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/physics/box_shape.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_view.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "player/control_manager.h"
#include "player/gift.h"
#include "player/player.h"
#include "scene/battle_layout.h"
#include "scene/battle_templates.h"
#include "scene/build_pages.h"
#include "scene/enemy_templates.h"
#include "scene/game_art.h"
#include "scene/player_templates.h"
#include "scene/screen_layout.h"
#include "scene/screen_pages.h"
#include "scene/services_scene.h"
#include "scene/ui_builders.h"
#include "services/house_ad_presenter.h"
#include "ui/canvas_fit_inside.h"
#include "ui/canvas_follow_device.h"
#include "ui/game_page.h"
#include "ui/hud_layout.h"
#include "ui/popup_page.h"
#include "ui/publish_capture.h"
#include "ui/score_offer.h"
#include "ui/show_button_effect.h"
#include "ui/touch_layout.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

constexpr const char* kSceneName = "GameScene";

using build::Icon;
using build::WorldSprite;

Sprite Find(std::string_view name) {
  return build::FindSprite(name);
}

void BuildBorder(Scene& scene, Object& parent) {
  Object& border = scene.CreateObject("Border", &parent);
  border.SetTag(GameConfig::BorderTag);
  // The boxes are centred half a thickness beyond the field, so their inner faces lie on its edge.
  // With a half size of 6 and a thickness of 1, the centres would be at 6.5 and the inner faces at
  // 6.
  const float edge = layout::kFieldHalf + layout::kBorderThickness / 2;
  const struct {
    const char* name;
    Vec3 position;
    Vec2 size;
  } sides[] = {
      {"Top", {0, edge, 0}, {layout::kBorderLength, layout::kBorderThickness}},
      {"Bottom", {0, -edge, 0}, {layout::kBorderLength, layout::kBorderThickness}},
      {"Left", {-edge, 0, 0}, {layout::kBorderThickness, layout::kBorderLength}},
      {"Right", {edge, 0, 0}, {layout::kBorderThickness, layout::kBorderLength}},
  };
  for (const auto& side : sides) {
    Object& o = scene.CreateObject(side.name, &border);
    // The shapes sit on these children, so each needs the tag itself; the parent's tag is on an
    // object without a shape.
    o.SetTag(GameConfig::BorderTag);
    o.SetPosition(side.position);
    o.Add<BoxShape>(side.size);
  }
}

// One popup button as data. The handler is a method of PopupPage without an object; Popup binds it
// to its page when it builds the button. The caption serves as the button object's name as well.
struct PopupButton {
  const char* sprite;
  const char* caption;
  void (PopupPage::*onClick)();
};

// One popup: a title over a row of icon buttons with captions; the first button is the one
// the fire key presses.
Object& Popup(Scene& scene, PopupPage& page, Object& parent, const char* name, const char* title,
              std::initializer_list<PopupButton> buttons) {
  Object& popup = scene.CreateObject(name, &parent);
  PlaceUi(popup, {0.5f, 0.5f}, {0, 0}, layout::kPopupSize);
  build::Text(scene, "Title", popup, {0.5f, 0.5f}, layout::kPopupTitlePos,
              {layout::kPopupSize.x, layout::kPopupTitleFontSize}, title, layout::kPopupTitleColor,
              layout::kPopupTitleFontSize);
  // Centres the row: n buttons span n - 1 spacings, so three stand at -s, 0 and s, and two at -s/2
  // and s/2. The list must not be empty, because size() - 1 is unsigned and would wrap round.
  const float width = layout::kPopupButtonSpacing * static_cast<float>(buttons.size() - 1);
  float x = -width / 2;
  for (const PopupButton& b : buttons) {
    Object& button = Icon(scene, b.caption, popup, {0.5f, 0.5f}, {x, layout::kPopupButtonY},
                          layout::kPopupButtonSize, b.sprite);
    // The method pointer is copied because the list of buttons lives only as long as the call. The
    // page is held by reference, so it has to outlive the button.
    button.Add<UiButton>().onClick = [&page, f = b.onClick] { (page.*f)(); };
    button.Add<ShowButtonEffect>();
    build::Text(scene, "Caption", popup, {0.5f, 0.5f}, {x, layout::kPopupCaptionY},
                {layout::kPopupButtonSpacing, layout::kPopupCaptionFontSize}, b.caption,
                layout::kPopupCaptionColor, layout::kPopupCaptionFontSize);
    x += layout::kPopupButtonSpacing;
  }
  // Each popup starts hidden, since all of them share the same panel and would otherwise lie on
  // top of each other.
  popup.Deactivate();
  return popup;
}

// Under the win popup's buttons: "SEND SCORE AS NAME", then how the sending goes.
void AddScoreOffer(Scene& scene, Object& popup) {
  // The offer sits on the popup and the button is the popup's child, so the reference held by the
  // click handler refers to an ancestor's component.
  auto& offer = popup.Add<ScoreOffer>();
  Object& button = build::Button(scene, "SendScore", popup, {0.5f, 0.5f}, layout::kScoreOfferPos,
                                 layout::kScoreOfferSize, "Button");
  button.Get<UiButton>()->pressedSprite = Find("Button-Pressed");
  button.Get<UiButton>()->onClick = [&offer] { offer.OnSendClick(); };
  offer.SendButton = &button;
  offer.SendCaption =
      &build::Text(scene, "Caption", button, {0.5f, 0.5f}, {0, 0}, layout::kScoreOfferSize, "",
                   layout::kPopupCaptionColor, layout::kScoreOfferFontSize);
  // Takes the same position as the button, so only one of the two should be seen at a time. At the
  // start neither is: the button is inactive and the line is empty.
  offer.Line = &build::Text(scene, "ScoreLine", popup, {0.5f, 0.5f}, layout::kScoreOfferPos,
                            {layout::kPopupSize.x, layout::kScoreOfferSize.y}, "",
                            layout::kPopupCaptionColor, layout::kScoreOfferFontSize);
  button.Deactivate();
}

// Nests the parts as canvas, dimmed page, spot, panel, and then the popups side by side in the
// panel. The returned page is what UiManager keeps.
PopupPage& BuildPopups(Scene& scene) {
  Object& canvas = scene.CreateObject("Popups");
  canvas.Add<UiCanvas>().layer = layout::kPopupCanvasOrder;
  // Scaled as the score board is, so a popup rests beside it or under it at any shape.
  canvas.Add<CanvasFitInside>().tallReference = screens::kBoardTallReference;
  // The page dims the whole screen and keeps pointers off the game under it.
  Object& page = scene.CreateObject("PopupPage", &canvas);
  auto& rect = page.Add<UiRect>();
  // Anchors from corner to corner with no extra size stretch the page over the whole canvas,
  // whatever its shape.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.size = {0, 0};
  page.Add<UiImage>().color = layout::kPopupDim;
  auto& popups = page.Add<PopupPage>();
  Object& spot = scene.CreateObject("PopupSpot", &page);
  PlaceUi(spot, {0.5f, 0.5f}, {0, 0}, layout::kPopupSize);
  popups.PopupSpot = &spot;
  Object& contain = scene.CreateObject("ContainPopup", &spot);
  PlaceUi(contain, {0.5f, 0.5f}, {0, 0}, layout::kPopupSize);
  contain.Add<UiImage>().sprite = Find("Panel-Popup");
  popups.ContainPopup = &contain;
  // Shared by the pause, game-over and win popups. The "NO" button of VideoAdsPopup has the same
  // picture but its own handler, so it is not built from this entry.
  const PopupButton stages{"Button-Home", "STAGES", &PopupPage::OnButtonSelectBattleClick};
  popups.PausePopup = &Popup(scene, popups, contain, "PausePopup", "PAUSED",
                             {{"Button-Resume", "RESUME", &PopupPage::OnButtonResumeClick},
                              {"Button-Restart", "RESTART", &PopupPage::OnButtonRestartClick},
                              stages});
  popups.GameoverPopup =
      &Popup(scene, popups, contain, "GameoverPopup", "GAME OVER",
             {{"Button-Restart", "RESTART", &PopupPage::OnButtonRestartClick}, stages});
  popups.WinPopup = &Popup(scene, popups, contain, "WinPopup", "STAGE CLEAR",
                           {{"Button-Next", "NEXT", &PopupPage::OnButtonNextClick},
                            {"Button-Restart", "RESTART", &PopupPage::OnButtonRestartClick},
                            stages});
  // Needs WinPopup to be set already, as it adds its parts to that popup.
  AddScoreOffer(scene, *popups.WinPopup);
  popups.VideoAdsPopup = &Popup(scene, popups, contain, "VideoAdsPopup", "CONTINUE?",
                                {{"Button-Revive", "WATCH", &PopupPage::OnButtonVideoClick},
                                 {"Button-Home", "NO", &PopupPage::OnButtonCancelClick}});
  // Hides the page with its dimming while the canvas stays active. The popups are inactive in
  // their own right, so showing one takes both the page and that popup.
  page.Deactivate();
  return popups;
}

void BuildEnemyIcons(Scene& scene, HudLayout& hud, Object& canvas, LevelManager& levels) {
  Object& cell = scene.CreateObject("EnemyIcons", &canvas);
  PlaceUi(cell, {0, 0}, {0, 0}, layout::kHudEnemyCell);
  // The centre of the first icon, half a spacing in from the cell's top-left corner.
  const Vec2 topLeft{layout::kHudEnemyIconSpacing / 2, -layout::kHudEnemyIconSpacing / 2};
  for (int i = 0; i < 20; ++i) {
    // Fills row by row. With two columns, icon 5 would go to column 5 % 2 = 1 and row 5 / 2 = 2;
    // the row is negated below because y grows upwards.
    const int column = i % layout::kHudEnemyIconColumns, row = i / layout::kHudEnemyIconColumns;
    const Vec2 at = topLeft + Vec2(static_cast<float>(column), -static_cast<float>(row)) *
                                  layout::kHudEnemyIconSpacing;
    // Stored in reading order, so an index in EnemysView tells the icon's place in the grid.
    levels.EnemysView.push_back(
        &Icon(scene, "EnemyIcon", cell, {0, 1}, at, layout::kHudEnemyIconSize, "Icon-Enemy"));
  }
  // After the object come the strip on a wide screen, the strip on a tall one, a flag that
  // SlotControl sets for touch controls, and whether the cell goes to the end on a tall screen.
  hud.cells.push_back({&cell, 1, 0, false, false});
}

// One HUD cell: a caption over a value, or an icon beside a value.
UiText& CaptionCell(Scene& scene, HudLayout& hud, const char* name, Object& canvas,
                    const char* caption, int tallStrip) {
  Object& cell = scene.CreateObject(name, &canvas);
  PlaceUi(cell, {0, 0}, {0, 0}, layout::kHudCaptionCell);
  // The caption hangs half a line below the cell's top and the value stands half a line above its
  // bottom, so both stay inside the cell.
  build::Text(scene, "Caption", cell, {0.5f, 1}, {0, -layout::kHudFontSize / 2},
              layout::kHudLabelSize, caption, layout::kHudCaptionColor, layout::kHudFontSize);
  UiText& value =
      build::Text(scene, "Value", cell, {0.5f, 0}, {0, layout::kHudFontSize / 2},
                  layout::kHudLabelSize, "0", layout::kHudValueColor, layout::kHudFontSize);
  hud.cells.push_back({&cell, 1, tallStrip, false, false});
  return value;
}

// The icon keeps to the left edge and the value to the right, each moved inwards by half its own
// width. The value text is returned so that the controller can change it; the text passed in is
// just what it shows first.
UiText& IconCell(Scene& scene, HudLayout& hud, const char* name, Object& canvas,
                 std::string_view sprite, const char* value) {
  Object& cell = scene.CreateObject(name, &canvas);
  PlaceUi(cell, {0, 0}, {0, 0}, layout::kHudIconCell);
  Icon(scene, "Icon", cell, {0, 0.5f}, {layout::kHudIconSize.x / 2, 0}, layout::kHudIconSize,
       sprite);
  UiText& label = build::Text(scene, "Value", cell, {1, 0.5f}, {-layout::kHudValueWidth / 2, 0},
                              {layout::kHudValueWidth, layout::kHudFontSize}, value,
                              layout::kHudValueColor, layout::kHudFontSize);
  hud.cells.push_back({&cell, 0, 1, false, false});
  return label;
}

// The icon is itself the cell here, with no wrapper. It gets no UiButton, so the caller has to add
// one with its handler.
Object& ButtonCell(Scene& scene, HudLayout& hud, const char* name, Object& canvas,
                   std::string_view sprite) {
  Object& button = Icon(scene, name, canvas, {0, 0}, {0, 0}, layout::kButtonSize, sprite);
  hud.cells.push_back({&button, 0, 0, false, false});
  return button;
}

HudLayout& BuildHud(Scene& scene, GameController& gc, LevelManager& levels, Camera& camera) {
  Object& canvas = scene.CreateObject("Hud");
  canvas.Add<UiCanvas>();
  auto& fitting = canvas.Add<CanvasFollowDevice>();
  fitting.Resolutions.assign(std::begin(screens::kFitRows), std::end(screens::kFitRows));
  fitting._cam = &camera;
  // Takes the pointer as it stands now, so BuildField must have set GameOverAni before the HUD is
  // built.
  canvas.Add<GamePage>().GameOverAni = gc.GameOverAni;
  auto& hud = canvas.Add<HudLayout>();
  hud.camera = &camera;
  // Measured to the outer edge of the border, not to the edge of the field.
  hud.fieldHalf = layout::kFieldHalf + layout::kBorderThickness;

  // The cells enter the HUD's list in the order of these calls. SlotControl later puts the stick
  // in front of them and fire behind them.
  Object& pause = ButtonCell(scene, hud, "ButtonPause", canvas, "Button-Pause");
  auto& pauseButton = pause.Add<UiButton>();
  // Capturing `pause` by reference binds to the object itself, not to the local name, so the
  // handler still works after this function returns.
  pauseButton.onClick = [&gc, &pause] { gc.ButtonPauseClick(&pause); };
  pauseButton.backKey = true;
  Object& sound = ButtonCell(scene, hud, "ButtonSound", canvas, "Sound-On");
  sound.Add<UiButton>().onClick = [&gc, &sound] { gc.ButtonSoundClick(&sound); };
  gc.ButtonSound = &sound;
  gc.SoundOn = Find("Sound-On");
  gc.SoundOff = Find("Sound-Off");
  gc.TxtScore = &CaptionCell(scene, hud, "Score", canvas, "SCORE", 0);
  gc.TxtHighScore = &CaptionCell(scene, hud, "HighScore", canvas, "HI-SCORE", 0);
  gc.StateView = &IconCell(scene, hud, "Stage", canvas, "Icon-StageFlag", "1");
  gc.LifeView = &IconCell(scene, hud, "Lives", canvas, "Icon-Life", "3");
  BuildEnemyIcons(scene, hud, canvas, levels);

  Object& title = scene.CreateObject("TxtLevelRect", &canvas);
  gc.TxtLevelRect = &PlaceUi(title, {0.5f, 0.5f}, {-24, 0}, layout::kTitleSize);
  title.Add<UiImage>().sprite = Find("Panel-Title");
  build::Text(scene, "Caption", title, {0.5f, 0.5f}, layout::kTitleCaptionPos, layout::kTitleSize,
              "STAGE", layout::kTitleColor, layout::kTitleFontSize);
  gc.TxtLevel = &build::Text(scene, "TxtLevel", title, {0.5f, 0.5f}, layout::kTitleNumberPos,
                             {layout::kTitleSize.y * 2, layout::kTitleSize.y}, "1",
                             layout::kTitleColor, layout::kTitleFontSize);
  // Built hidden; the controller holds the panel's rect and the number's text.
  title.Deactivate();
  return hud;
}

// The kit's controls animate their own scale, so each sits in a slot the HUD places, over a
// sizer that the touch layout scales. On a tall screen both sit in the bottom strip: the stick
// at its left, fire at its right (the other way round for a left-handed player).
TouchLayout::Control SlotControl(Scene& scene, HudLayout& hud, Object& canvas, Object& control,
                                 int wideStrip, bool tallAtEnd) {
  Object& slot = scene.CreateObject(control.Name() + "Slot", &canvas);
  const UiRect* own = control.Get<UiRect>();
  // The slot and the sizer take the control's own size; a control without a UiRect counts as 100 x
  // 100.
  const Vec2 size = own ? own->size : Vec2{100, 100};
  PlaceUi(slot, {0, 0}, {0, 0}, size);
  Object& sizer = scene.CreateObject("Sizer", &slot);
  PlaceUi(sizer, {0.5f, 0.5f}, {0, 0}, size);
  control.SetParent(&sizer, false);
  if (auto* rect = control.Get<UiRect>()) {
    // The control came with anchors and an offset meant for the canvas. Under the sizer they would
    // push it off centre, so both are reset.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->offset = {0, 0};
  }
  const HudLayout::Cell cell{&slot, wideStrip, 1, true, tallAtEnd};
  // Fire goes behind all the cells so far and the stick in front of them, which is why
  // BuildControls must run after BuildHud.
  if (tallAtEnd) {
    hud.cells.push_back(cell);
  } else {
    hud.cells.insert(hud.cells.begin(), cell);
  }
  TouchLayout::Control out;
  out.slot = &slot;
  out.sizer = &sizer;
  out.size = size;
  TouchLayout::CollectImages(control, out);
  return out;
}

void BuildControls(Scene& scene, GameController& gc, HudLayout& hud) {
  Object& canvas = scene.CreateObject("Controls");
  canvas.Add<UiCanvas>().layer = layout::kControlsCanvasOrder;
  TouchControlsLook look;
  look.joystickBase = Find("Joystick-Base");
  look.joystickKnob = Find("Joystick-Knob");
  look.fire = Find("Button-Fire");
  look.firePressed = Find("Button-FirePressed");
  const TouchControls controls = BuildTouchControls(canvas, look);
  auto& touchLayout = canvas.Add<TouchLayout>();
  touchLayout.hud = &hud;
  if (TouchJoystick* stick = controls.joystick) {
    // Added before SlotControl runs, so the hint is already part of the stick when its images are
    // collected.
    Object& hint = Icon(scene, "ImgJoystick", stick->GetObject(), {0.5f, 0.5f}, {0, 0},
                        layout::kJoystickHintSize, "DPad");
    gc.ImgJoystick = &hint;
    stick->onTouchBegin = [&gc] { gc.StartMove(); };
    stick->onTouchEnd = [&gc] { gc.EndMove(); };
    touchLayout.stick = SlotControl(scene, hud, canvas, stick->GetObject(), 0, false);
  }
  if (controls.fireButton)
    touchLayout.fire = SlotControl(scene, hud, canvas, controls.fireButton->GetObject(), 1, true);
  auto& manager = scene.CreateObject("ControlManager").Add<ControlManager>();
  // Either pointer can be null if that control was not built, the same case the checks above allow
  // for.
  manager.moveJoystick = controls.joystick;
  manager.fireButton = controls.fireButton;
}

// Puts everything that belongs to the battlefield under IngameObjects, so hiding that one object
// hides the whole field. It also fills the controller's pointers, which BuildHud and the banner
// rule read later.
void BuildField(Scene& scene, GameController& gc) {
  Object& ingame = scene.CreateObject("IngameObjects");
  gc.IngameObjects = &ingame;
  gc.GameMap = &scene.CreateObject("GameMap", &ingame);
  // Every cell of a full map on each of its layers, and the shells that join them in flight.
  gc.GameMap->ReserveChildren(layout::kMapCellsRoom);
  BuildBorder(scene, ingame);
  // The field and its border, known now: tanks reaching a new corner must not grow the grid.
  if (PhysicsWorld* physics = scene.Service<PhysicsWorld>()) {
    // The border's outer face is one thickness beyond the field, and the second thickness is
    // spare. A half size of 6 with a thickness of 1 would reserve out to 8.
    const float reach = layout::kFieldHalf + 2 * layout::kBorderThickness;
    physics->ReserveArea({{-reach, -reach}, {reach, reach}}, layout::kShapesPerGridCell,
                         layout::kMoversPerGridCell);
  }

  Object& backdrop =
      WorldSprite(scene, "FieldBackdrop", &ingame, "Solid", {0, 0, 0}, layout::kFieldOrder);
  if (Sprite solid = Find("Solid")) {
    // The scale is the field's width over the sprite's own width in world units: a sprite 0.5 wide
    // on a field 12 wide would get 24.
    const float side = 2 * layout::kFieldHalf / (solid->w * SpriteAtlas::kUnitsPerPixel);
    backdrop.SetLocalScale({side, side, 1});
  }
  backdrop.Get<SpriteView>()->color = layout::kFieldColor;

  Object& base =
      WorldSprite(scene, "Castle", &ingame, "Castle", layout::kCastlePos, layout::kCastleOrder);
  base.SetTag(GameConfig::CastleTag);
  base.Add<BoxShape>(layout::kCastleBox);
  base.Add<Castle>().ImgDie = Find("CastleDestroyed");

  Object& tank = BuildPlayerTank(scene);
  // The tank is built on its own and then moved under IngameObjects, so it is hidden and shown
  // along with the field.
  tank.SetParent(&ingame, false);
  gc.Player1 = tank.Get<Player>();

  // Unlike the controller's other prefabs, which come from templates, GiftPrefab points at one
  // real object that stays in the scene, inactive for now.
  Object& gift = scene.CreateObject("Gift", &ingame);
  gift.SetTag(GameConfig::GiftTag);
  // Has no picture yet; the candidates are the sprites in the controller's ImgsGift.
  gift.Add<SpriteView>(nullptr, layout::kGiftOrder);
  // Still, but every shape of the tank that drives over it touches it.
  gift.Add<BoxShape>(layout::kGiftBox).ReserveContacts(layout::kContactsOfMover);
  gift.Add<Gift>();
  gift.Deactivate();
  gc.GiftPrefab = &gift;

  gc.GameOverAni = &WorldSprite(scene, "GameOverAni", &ingame, "GameOver", layout::kGameOverPos,
                                layout::kGameOverOrder);
  gc.GameOverAni->Deactivate();

  // Door1 is the lower door and Door2 the upper one; position and sprite have to be changed
  // together.
  gc.Door1 = &WorldSprite(scene, "Door1", &ingame, "Door-Bottom", layout::kDoorBottomPos,
                          layout::kDoorOrder);
  gc.Door2 =
      &WorldSprite(scene, "Door2", &ingame, "Door-Top", layout::kDoorTopPos, layout::kDoorOrder);
}

void BuildGameScene(Scene& scene) {
  Object& camera = scene.CreateObject("Main Camera");
  auto& cam = camera.Add<Camera>();
  cam.orthographicSize = layout::kCameraSize;
  cam.minVisibleWidth = layout::kCameraMinWidth;
  cam.background = layout::kBackground;

  scene.CreateObject("GameData").Add<GameData>();
  scene.CreateObject("GamePool").Add<GamePool>();
  BuildSoundController(scene);
  BuildServices(scene);
  auto& levels = scene.CreateObject("LevelManager").Add<LevelManager>();
  // Pushed in roster order, so the index in EnemysPrefab is the kind, 0 to 4.
  for (int kind = 0; kind < kEnemyKinds; ++kind)
    levels.EnemysPrefab.push_back(&EnemyTemplate(kind));

  auto& gc = scene.CreateObject("GameController").Add<GameController>();
  gc.BlockPrefab = &BlockTemplate();
  gc.InitTankPrefab = &InitTankTemplate();
  gc.BulletPrefab = &BulletTemplate();
  gc.BuzzEffect = &BuzzEffectTemplate();
  gc.BuzzEffect2 = &BuzzEffect2Template();
  gc.ScorePrefab = &ScoreTemplate();
  // Codes start at 1 and the list at 0, so the sprite of code K is ImgsBlock[K - 1]. A skipped
  // code would shift all the later ones.
  for (int code = 1; code <= kTileCodes; ++code) {
    gc.ImgsBlock.push_back(Find(TileSpriteName(code)));
  }
  for (const std::string& name : GamePowerUpSprites()) gc.ImgsGift.push_back(Find(name));

  BuildField(scene, gc);
  HudLayout& hud = BuildHud(scene, gc, levels, cam);
  BuildControls(scene, gc, hud);
  // No banner over the field while it shows: it moves beside it or waits.
  HouseAdPresenter::settings.keepClear =
      [hud = Handle<HudLayout>(&hud),
       gc = Handle<GameController>(&gc)](Vec2 screen) -> std::optional<Aabb> {
    const HudLayout* layout = hud.Get();
    const GameController* controller = gc.Get();
    // An inactive field needs no room either, so a banner may then go anywhere.
    if (!layout || !controller || !controller->IngameObjects ||
        !controller->IngameObjects->IsActiveInTree()) {
      return std::nullopt;
    }
    return layout->FieldOnScreen(screen);
  };
  auto& ui = scene.CreateObject("UiManager").Add<UiManager>();
  ui.GamePage = hud.GetObject().Get<GamePage>();
  ui.PopupPage = &BuildPopups(scene);
  BuildBoard(scene, ui);
  BuildLevelPage(scene, ui);
  BuildOwnStagePages(scene, ui);
  BuildFocus(scene, ui);
  scene.CreateObject("PublishCapture").Add<PublishCapture>();
}

}  // namespace

void RegisterGameScenes(Scene& scene) {
  scene.RegisterScene(kSceneName, BuildGameScene);
}

bool StartBattleScene(Engine& engine, int stage) {
  // Checked before anything is loaded, so a bad stage leaves the current scene as it is.
  if (stage < GameData::kFirstStage || stage > GameData::kLastStage) {
    // The message spells out the bounds; change it together with kFirstStage and kLastStage.
    LogError("scene", "stage " + std::to_string(stage) + " is outside 1 to 100; no battle");
    return false;
  }
  // The atlas is made once per run; a test or tool may come here before the app made it.
  if (!engine.atlas.Find(TileSpriteName(1))) BuildGameAtlas(engine.atlas);
  RegisterGameScenes(engine.scene);
  if (!engine.scene.Load(kSceneName)) return false;
  // Comes after Load, which builds the scene's GameData, and before StartGame, so that the battle
  // begins with this stage.
  GameData::PlayWithoutStoring(stage);
  // The controller is made by the scene builder, so the instance can be asked for only once Load
  // has succeeded.
  GameController* controller = GameController::Instance.Get();
  BF_ASSERT(controller, "the game scene has no GameController; add one in BuildGameScene");
  if (UiManager* ui = UiManager::Instance.Get()) ui->OpenOnBattle = true;
  return controller->StartGame(true);
}

// Loads the same scene without choosing a stage or starting a battle. False means the scene did
// not load; faults in the art do not count.
bool OpenGameScene(Engine& engine) {
  if (!engine.atlas.Find(TileSpriteName(1))) BuildGameAtlas(engine.atlas);
  RegisterGameScenes(engine.scene);
  return engine.scene.Load(kSceneName);
}

}  // namespace bf
