/*
 * Builds the settings, how-to-play and records pages, each on a canvas of its own, and the menu
 * buttons on the level page. A builder creates widgets under the page's object, gives the page
 * component pointers to those it must update, and wires clicks through lambdas that refer to the
 * page or the UiManager, which must outlive the buttons. Creation order carries meaning: builders
 * remember child counts as marks, and ShiftWhenTall moves the widgets between two marks as one
 * column on a tall screen. Finished pages are stored in the UiManager, where the menu buttons look
 * them up when clicked.
 */
#include "scene/menu_pages.h"

#include <string>
#include <vector>

#include "battle/difficulty.h"
#include "platform/engine.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_widgets.h"
#include "scene/enemy_templates.h"
#include "scene/game_art.h"
#include "scene/menu_layout.h"
#include "scene/ui_builders.h"
#include "services/analytics_client.h"
#include "ui/canvas_fit_inside.h"
#include "ui/even_text_rows.h"
#include "ui/game_settings.h"
#include "ui/how_to_play_page.h"
#include "ui/level_page.h"
#include "ui/online_board.h"
#include "ui/orientation_placement.h"
#include "ui/records_page.h"
#include "ui/setting_bar.h"
#include "ui/settings_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

namespace M = menus;
using namespace build;

// Offsets from this anchor count from the middle of the page, x to the right and y upwards: on the
// 1280-wide reference -600 lies 40 units from the left edge.
constexpr Vec2 kCentre{0.5f, 0.5f};

UiRect& Place(Object& o, Vec2 anchor, Vec2 position, Vec2 size) {
  return PlaceUi(o, anchor, position, size);
}

// A plain button with a caption over the "Button" sprite; `caption` receives the label.
Object& TextButton(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
                   Vec2 size, std::string text, float fontSize, UiText** caption = nullptr) {
  Object& o = build::TextButton(scene, name, parent, anchor, position, size, "Button",
                                std::move(text), M::kTextColor, fontSize, caption);
  o.Get<UiButton>()->pressedSprite = FindSprite("Button-Pressed");
  return o;
}

// A full-screen page of its own canvas with a title and a BACK button; `tall` is the
// rectangle it fits on a screen taller than wide.
template <class Page>
Page& PageCanvas(Scene& scene, UiManager& ui, const char* name, const char* title, Vec2 tall) {
  Object& canvas = scene.CreateObject(name);
  canvas.Add<UiCanvas>().layer = M::kPageCanvasOrder;
  auto& fit = canvas.Add<CanvasFitInside>();
  fit.tallReference = tall;
  // 8 / 15, about 0.53: below that the page stops shrinking and scrolls, so 672 units still take
  // about 358 pixels.
  fit.minScale = M::kPageMinScale;
  auto& page = canvas.Add<Page>();
  Stretched(scene, "Background", canvas).Add<UiImage>().color = M::kPageBackground;
  auto& titleAt = Text(scene, "Title", canvas, {0.5f, 1}, M::kTitlePos, {700, M::kTitleFontSize},
                       title, M::kHeadColor, M::kTitleFontSize)
                      .GetObject()
                      .Add<OrientationPlacement>();
  titleAt.wide = M::kTitlePos;
  titleAt.tall = M::kTallTitlePos;
  Object& back = TextButton(scene, "ButtonBack", canvas, {0, 1}, M::kBackPos, M::kBackSize, "BACK",
                            M::kButtonFontSize);
  back.Get<UiButton>()->onClick = [&ui] { ui.CloseMenuPage(); };
  return page;
}

// Moves the page's widgets from the `from`th on (to the `to`th) by `tallShift` on a tall
// screen: a column of the page. The page stays flat, its widgets found by name as ever.
void ShiftWhenTall(Object& page, std::size_t from, std::size_t to, Vec2 tallShift) {
  // The range is half-open and cut to the child count. Only direct children are listed, so a
  // slider's segments travel with their bar. Example: the SOUND label's centre, (-500, 220), goes
  // to (-210, 480) under the shift (290, 260).
  const auto& widgets = page.Children();
  for (std::size_t i = from; i < to && i < widgets.size(); ++i) {
    UiRect* rect = widgets[i]->Get<UiRect>();
    if (!rect) continue;
    // Adds a placement without looking for one, so ranges must not overlap and a widget with its
    // own placement must stay out of them.
    auto& at = widgets[i]->Add<OrientationPlacement>();
    at.wide = rect->offset;
    at.tall = rect->offset + tallShift;
  }
}

// With x -600 and width 200 the rectangle is centred on -500 and spans -600 to -400, ten units
// short of the controls at -390.
UiText& Label(Scene& scene, Object& parent, float x, float y, std::string text,
              float width = M::kLabelWidth, Color color = M::kTextColor,
              float size = M::kLabelFontSize) {
  // Left-aligned from x: the rectangle's centre sits half its width further right.
  return Text(scene, "Label", parent, kCentre, {x + width / 2, y}, {width, size + 4},
              std::move(text), color, size, TextAlign::Left);
}

// A button whose caption shows the setting; `show` keeps it current.
Object& Toggle(Scene& scene, SettingsPage& page, Object& parent, const char* name, float x, float y,
               std::function<std::string()> show, std::function<void()> click) {
  // The button is made with no text; the caption gets its words from `show`, through the pair
  // stored in page.values.
  UiText* caption = nullptr;
  Object& button = TextButton(scene, name, parent, kCentre, {x + M::kToggleSize.x / 2, y},
                              M::kToggleSize, "", M::kButtonFontSize, &caption);
  button.Get<UiButton>()->onClick = std::move(click);
  page.values.push_back({caption, std::move(show)});
  return button;
}

// [-] a bar of segments [+]: the buttons for keys and pads, the bar for fingers and the mouse.
SettingBar& Slider(Scene& scene, SettingsPage& page, Object& parent, const char* name, float x,
                   float y, int min, int max, int step, std::function<int()> get,
                   std::function<void(int)> set) {
  // One segment for each step above min, none for min itself. The division drops a remainder, so
  // the range should be a multiple of step: 0 to 100 by 10 would give 10 segments and a bar 240
  // units wide.
  const int segments = (max - min) / step;
  const float barWidth = M::kSegmentStep * static_cast<float>(segments);
  const std::string less = std::string(name) + "Less", more = std::string(name) + "More";
  Object& minus =
      TextButton(scene, less.c_str(), parent, kCentre, {x + M::kStepButtonSize.x / 2, y},
                 M::kStepButtonSize, "-", M::kButtonFontSize);
  const float barX = x + M::kStepButtonSize.x + 8;
  Object& bar = scene.CreateObject(name, &parent);
  Place(bar, kCentre, {barX + barWidth / 2, y}, {barWidth, M::kStepButtonSize.y});
  // Almost transparent, yet it covers the whole bar, including the 4 units between segments that
  // are 20 wide on a step of 24.
  bar.Add<UiImage>().color = {0, 0, 0, 0.01f};
  auto& slider = bar.Add<SettingBar>();
  slider.min = min;
  slider.max = max;
  slider.step = step;
  slider.get = std::move(get);
  slider.set = std::move(set);
  for (int i = 0; i < segments; ++i) {
    Object& seg = Picture(scene, "Segment", bar, {0, 0.5f},
                          {M::kSegmentStep * (static_cast<float>(i) + 0.5f), 0}, M::kSegmentSize,
                          nullptr, false);
    slider.segments.push_back(seg.Get<UiImage>());
  }
  Object& plus = TextButton(scene, more.c_str(), parent, kCentre,
                            {barX + barWidth + 8 + M::kStepButtonSize.x / 2, y}, M::kStepButtonSize,
                            "+", M::kButtonFontSize);
  // slider names the component inside the bar, not a local object, so the captured reference
  // outlives this function and lasts as long as the bar.
  minus.Get<UiButton>()->onClick = [&slider] { slider.Step(-1); };
  plus.Get<UiButton>()->onClick = [&slider] { slider.Step(1); };
  page.bars.push_back(&slider);
  return slider;
}

std::string OnOff(bool on) {
  return on ? "ON" : "OFF";
}

// The widgets come in three runs: left column, right column, then analytics, which belongs on the
// left again. The three shifts at the end rely on that order.
void BuildSettings(Scene& scene, UiManager& ui) {
  auto& page = PageCanvas<SettingsPage>(scene, ui, "SettingsPage", "SETTINGS", M::kTallSettings);
  Object& root = page.GetObject();
  // Counted after the background, title and BACK, which a column shift must not move.
  const std::size_t leftFrom = root.Children().size();
  // Row 0 is at 220 and a row takes 62 units, so row 3 is at 34 and row 7 at -214.
  auto row = [](int n) { return M::kRowTop - M::kRowStep * static_cast<float>(n); };

  // Left: sound and play.
  Label(scene, root, M::kLeftLabelX, row(0), "SOUND");
  Toggle(
      scene, page, root, "ButtonSoundSwitch", M::kLeftControlX, row(0),
      [] { return OnOff(GameSettings::SoundOn()); }, [&page] { page.ToggleSound(); });
  Label(scene, root, M::kLeftLabelX, row(1), "EFFECTS");
  Slider(scene, page, root, "EffectsBar", M::kLeftControlX, row(1), 0, GameSettings::kVolumeSteps,
         1, &GameSettings::EffectsVolume, [](int v) {
           // Store first, then preview, so the preview finds the new volume in place.
           GameSettings::SetEffectsVolume(v);
           SettingsPage::PreviewEffects();
         });
  Label(scene, root, M::kLeftLabelX, row(2), "MUSIC");
  Slider(scene, page, root, "MusicBar", M::kLeftControlX, row(2), 0, GameSettings::kVolumeSteps, 1,
         &GameSettings::MusicVolume, [](int v) {
           GameSettings::SetMusicVolume(v);
           SettingsPage::PreviewMusic();
         });
  Label(scene, root, M::kLeftLabelX, row(3), "VIBRATION");
  Toggle(
      scene, page, root, "ButtonVibration", M::kLeftControlX, row(3),
      [] { return OnOff(GameSettings::VibrationOn()); }, [&page] { page.ToggleVibration(); });
  // Starts 12 units after the toggle, at -258, and ends at 2, before the right column's 30.
  UiText& vibrationNote = Label(scene, root, M::kLeftControlX + M::kToggleSize.x + 12, row(3), "",
                                260, M::kNoteColor, M::kNoteFontSize);
  page.values.push_back({&vibrationNote, [] {
                           return GetApp().CanVibrate() ? std::string()
                                                        : std::string("NONE ON THIS DEVICE");
                         }});
  Label(scene, root, M::kLeftLabelX, row(4), "DIFFICULTY");
  for (int l = 0; l < Difficulty::kLevels; ++l) {
    const auto level = static_cast<Difficulty::Level>(l);
    Object& b = TextButton(
        scene, "ButtonDifficulty", root, kCentre,
        {M::kLeftControlX + M::kLevelButtonSize.x / 2 + M::kLevelButtonStep * static_cast<float>(l),
         row(4)},
        M::kLevelButtonSize, std::string(Difficulty::Title(level)), M::kButtonFontSize);
    // level is copied because it is a local of this pass; page refers to the component, which
    // outlasts this function.
    b.Get<UiButton>()->onClick = [&page, level] { page.SetDifficulty(level); };
    page.levels.push_back({level, b.Get<UiImage>()});
  }
  UiText& note =
      Label(scene, root, M::kLeftLabelX, row(5) + 14, "", 620, M::kNoteColor, M::kNoteFontSize);
  page.values.push_back(
      {&note, [] { return SettingsPage::DifficultyNote(Difficulty::Current()); }});

  // Ends the left run and starts the right one; a widget created on the wrong side of this line
  // would move with the other column.
  const std::size_t rightFrom = root.Children().size();
  // Right: the touch layout and the keys.
  Label(scene, root, M::kRightLabelX, row(0), "TOUCH STICK");
  Toggle(
      scene, page, root, "ButtonStickSide", M::kRightControlX, row(0),
      [] { return std::string(GameSettings::StickOnRight() ? "RIGHT" : "LEFT"); },
      [&page] { page.ToggleStickSide(); });
  Label(scene, root, M::kRightLabelX, row(1), "CONTROL SIZE");
  Slider(scene, page, root, "SizeBar", M::kRightControlX, row(1), GameSettings::kControlSizeMin,
         GameSettings::kControlSizeMax, GameSettings::kPercentStep, &GameSettings::ControlSize,
         &GameSettings::SetControlSize);
  Label(scene, root, M::kRightLabelX, row(2), "OPACITY");
  Slider(scene, page, root, "OpacityBar", M::kRightControlX, row(2), GameSettings::kOpacityMin,
         GameSettings::kOpacityMax, GameSettings::kPercentStep, &GameSettings::ControlOpacity,
         &GameSettings::SetControlOpacity);
  Label(scene, root, M::kRightLabelX, row(3), "KEYS", M::kLabelWidth, M::kHeadColor);
  Object& reset =
      TextButton(scene, "ButtonResetKeys", root, kCentre, {M::kRightControlX + 80, row(3)},
                 {160, M::kToggleSize.y}, "RESET KEYS", M::kButtonFontSize);
  reset.Get<UiButton>()->onClick = [&page] { page.ResetKeys(); };
  for (std::size_t i = 0; i < KeyBindings::kAll.size(); ++i) {
    const KeyAction action = KeyBindings::kAll[i];
    const float x = M::kRightLabelX + M::kKeyPairStep * static_cast<float>(i % 2);
    const std::size_t line = i / 2;  // two actions a line
    const float y = row(4) - M::kRowStep * 0.85f * static_cast<float>(line) + 10;
    Label(scene, root, x, y, SettingsPage::KeyTitle(std::string(KeyBindings::ActionName(action))),
          M::kKeyLabelWidth, M::kTextColor, M::kNoteFontSize);
    // The first action's keys span 106 to 210 and 216 to 320, and the next action begins at 330. A
    // third slot would start at 326 and run into it.
    for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
      UiText* caption = nullptr;
      Object& key = TextButton(scene, "ButtonKey", root, kCentre,
                               {x + M::kKeyLabelWidth + M::kKeyButtonSize.x / 2 +
                                    (M::kKeyButtonSize.x + 6) * static_cast<float>(slot),
                                y},
                               M::kKeyButtonSize, "", M::kNoteFontSize, &caption);
      key.Get<UiButton>()->onClick = [&page, action, slot] { page.BeginRemap(action, slot); };
      page.keys.push_back({action, slot, caption});
    }
  }
  page.message =
      &Label(scene, root, M::kRightLabelX, row(7) + 6, "", 600, M::kNoteColor, M::kNoteFontSize);

  // Taken before the analytics widgets are made, so that they stay out of the right column's
  // shift.
  const std::size_t rightTo = root.Children().size();
  // Analytics, with what it records, under the left column (the banner has the foot).
  Label(scene, root, M::kLeftLabelX, row(6), "ANALYTICS");
  Toggle(
      scene, page, root, "ButtonAnalytics", M::kLeftControlX, row(6),
      [] { return OnOff(AnalyticsClient::IsRecordingOn()); }, [&page] { page.ToggleAnalytics(); });
  // Made with Text because Label is one line high; this box holds two, 2 x 15 + 8 = 38, and keeps
  // the left edge at -600.
  Text(scene, "AnalyticsNote", root, kCentre, {M::kLeftLabelX + 310, row(7) + 8},
       {620, 2 * M::kNoteFontSize + 8}, SettingsPage::AnalyticsSentence(), M::kNoteColor,
       M::kNoteFontSize, TextAlign::Left);
  // The left run moves up and right, the right run down and left, until they stack: SOUND goes
  // from y 220 to 480, ANALYTICS from -152 to 108, and TOUCH STICK lands below them at -40.
  ShiftWhenTall(root, leftFrom, rightFrom, M::kTallSettingsLeft);
  ShiftWhenTall(root, rightFrom, rightTo, M::kTallSettingsRight);
  ShiftWhenTall(root, rightTo, root.Children().size(), M::kTallSettingsLeft);
  ui.Settings = &page;
}

// Four blocks stand in two columns and are built in the order controls, castle, power-ups,
// enemies; a mark before each lets it move by itself.
void BuildHowToPlay(Scene& scene, UiManager& ui) {
  auto& page =
      PageCanvas<HowToPlayPage>(scene, ui, "HowToPlayPage", "HOW TO PLAY", M::kTallHowToPlay);
  Object& root = page.GetObject();
  const std::size_t controls = root.Children().size();
  // The title and the four lines are made blank; the page gets their pointers to set the text.
  page.controlsTitle = &Label(scene, root, M::kHowLeftX, M::kHowTop, "", 560, M::kHeadColor);
  for (int i = 0; i < 4; ++i) {
    page.controlLines.push_back(&Label(scene, root, M::kHowLeftX,
                                       M::kHowTop - M::kHowLine * static_cast<float>(i + 1), "",
                                       600, M::kTextColor, M::kHowFontSize));
  }
  const std::size_t castle = root.Children().size();
  Label(scene, root, M::kHowRightX, M::kHowTop, "THE CASTLE", 560, M::kHeadColor);
  const char* rules[] = {
      "GUARD THE CASTLE AT THE FOOT OF THE MAP:", "ONE SHELL ON IT AND THE BATTLE IS LOST.",
      "DESTROY ALL 20 TANKS TO CLEAR THE STAGE.", "BRICK BREAKS, STEEL ONLY TO A TOP-LEVEL TANK."};
  for (int i = 0; i < 4; ++i) {
    Label(scene, root, M::kHowRightX, M::kHowTop - M::kHowLine * static_cast<float>(i + 1),
          rules[i], 600, M::kTextColor, M::kHowFontSize);
  }

  const std::size_t powerUps = root.Children().size();
  // The seven power-ups, in the order of their sprites.
  const char* powers[] = {"ONE LIFE MORE",
                          "YOUR TANK GOES UP A LEVEL",
                          "STEEL ROUND THE CASTLE, 15 S",
                          "TOP LEVEL: SHELLS BREAK STEEL",
                          "A SHIELD FOR 15 S",
                          "EVERY ENEMY FROZEN FOR 12 S",
                          "EVERY ENEMY ON THE MAP BLOWN UP"};
  Label(scene, root, M::kHowLeftX, M::kHowListTop + 40, "POWER-UPS (500 EACH)", 560, M::kHeadColor);
  const auto& sprites = GamePowerUpSprites();
  // Sprites and captions pair by index, and the loop stops at the end of the shorter list, so the
  // captions must keep the sprites' order.
  for (std::size_t i = 0; i < sprites.size() && i < std::size(powers); ++i) {
    const float y = M::kHowListTop - M::kHowListStep * static_cast<float>(i);
    Picture(scene, "PowerUp", root, kCentre, {M::kHowLeftX + M::kHowIconSize.x / 2, y},
            M::kHowIconSize, FindSprite(sprites[i]), false);
    Label(scene, root, M::kHowLeftX + M::kHowIconSize.x + 14, y, powers[i], 540, M::kTextColor,
          M::kHowFontSize);
  }
  const std::size_t enemies = root.Children().size();
  const char* kinds[] = {"BASIC", "FAST", "POWER", "ARMOURED: 4 HITS", "HEAVY"};
  Label(scene, root, M::kHowRightX, M::kHowListTop + 40, "ENEMY TANKS", 560, M::kHeadColor);
  const auto& enemy = EnemyKinds();
  // Captions pair with EnemyKinds by position, while the sprite and the points come from the kind
  // itself.
  for (std::size_t i = 0; i < enemy.size() && i < std::size(kinds); ++i) {
    const float y = M::kHowListTop - M::kHowListStep * static_cast<float>(i);
    Picture(scene, "Enemy", root, kCentre, {M::kHowRightX + M::kHowIconSize.x / 2, y},
            M::kHowIconSize, FindSprite(enemy[i].name), false);
    Label(scene, root, M::kHowRightX + M::kHowIconSize.x + 14, y,
          std::string(kinds[i]) + "  " + std::to_string(enemy[i].points) + " POINTS", 540,
          M::kTextColor, M::kHowFontSize);
  }
  // One step below the last kind: with five kinds, 60 - 46 x 5 = -170.
  Label(scene, root, M::kHowRightX,
        M::kHowListTop - M::kHowListStep * static_cast<float>(enemy.size()),
        "A FLASHING TANK DROPS A POWER-UP WHEN HIT.", 600, M::kNoteColor, M::kHowFontSize);
  // On a tall screen the headings land at 520 for the controls, 370 for the power-ups, 0 for the
  // castle and -150 for the enemies, so the blocks read top to bottom in that order.
  ShiftWhenTall(root, controls, castle, M::kTallHowLeft);
  ShiftWhenTall(root, castle, powerUps, M::kTallHowRight);
  ShiftWhenTall(root, powerUps, enemies, M::kTallHowLeft);
  ShiftWhenTall(root, enemies, root.Children().size(), M::kTallHowRight);
  ui.HowToPlay = &page;
}

// Table cells place themselves on a tall screen, since their widths change too, while the totals
// and leaderboard move as one run. The page reaches the cells through the pointers kept in
// page.rows.
void BuildRecords(Scene& scene, UiManager& ui) {
  auto& page = PageCanvas<RecordsPage>(scene, ui, "RecordsPage", "RECORDS", M::kTallRecords);
  Object& root = page.GetObject();
  const std::size_t table = root.Children().size();
  const float columns[] = {M::kColumnRank, M::kColumnScore, M::kColumnStage, M::kColumnDate,
                           M::kColumnLevel};
  const char* heads[] = {"#", "SCORE", "STAGE", "DATE", "LEVEL"};
  // On a tall screen each cell moves to its column's closer place, at its narrower width.
  const auto tallColumn = [](Object& cell, int c) {
    const UiRect* rect = cell.Get<UiRect>();
    auto& at = cell.Add<OrientationPlacement>();
    at.wide = rect->offset;
    at.wideSize = rect->size;
    at.tallSize = {M::kTallColumnWidths[c], rect->size.y};
    // From a left edge to a centre, as Label does: SCORE starts at -275 and is 95 wide, so its
    // centre is -227.5.
    at.tall = {M::kTallColumns[c] + at.tallSize.x / 2, rect->offset.y + M::kTallRecordsLeft.y};
  };
  const auto cell = [&](int c, float y, const char* text, float width, Color color) {
    UiText& label = Label(scene, root, columns[c], y, text, width, color);
    tallColumn(label.GetObject(), c);
    return &label;
  };
  // Where a window is too narrow for a row's widest line, the whole row steps down with it.
  auto& even = root.Add<EvenTextRows>();
  std::vector<UiText*> headRow;
  headRow.reserve(5);
  for (int c = 0; c < 5; ++c)
    headRow.push_back(cell(c, M::kRecordsTop, heads[c], M::kColumnWidths[c], M::kHeadColor));
  even.AddRow(headRow);
  // Row r lies r + 1 steps under the heading: the first at 186, the tenth at -210.
  for (int r = 0; r < RecordBook::kKept; ++r) {
    const float y = M::kRecordsTop - M::kRecordsStep * static_cast<float>(r + 1);
    RecordsPage::Row row;
    row.rank = cell(0, y, "", M::kColumnWidths[0], M::kTextColor);
    row.score = cell(1, y, "", M::kColumnWidths[1], M::kTextColor);
    row.stage = cell(2, y, "", M::kColumnWidths[2], M::kTextColor);
    row.date = cell(3, y, "", M::kColumnWidths[3], M::kTextColor);
    row.difficulty = cell(4, y, "", M::kColumnWidths[4], M::kTextColor);
    even.AddRow({row.rank, row.score, row.stage, row.date, row.difficulty});
    Object& watch =
        TextButton(scene, "ButtonWatch", root, kCentre, {M::kColumnWatch + M::kWatchSize.x / 2, y},
                   M::kWatchSize, "WATCH", M::kNoteFontSize);
    // Index 5 exists only in the tall arrays; kColumnWidths ends with the fifth text column.
    tallColumn(watch, 5);
    // The click holds the index and not the row's address, since page.rows may reallocate as it
    // grows.
    watch.Get<UiButton>()->onClick = [&page, r] { page.Watch(r); };
    watch.Deactivate();
    row.watch = &watch;
    page.rows.push_back(row);
  }
  page.none = &Label(scene, root, M::kColumnRank, M::kRecordsTop - M::kRecordsStep * 2,
                     "NO BATTLE PLAYED TO ITS END YET", 600, M::kNoteColor);
  {
    // Its own placement keeps the left edge with the rank column, at -320: a plain shift by (0,
    // 230) would leave it at -600, outside the 672-unit page.
    auto& at = page.none->GetObject().Add<OrientationPlacement>();
    at.wide = page.none->GetObject().Get<UiRect>()->offset;
    at.tall = {M::kTallColumns[0] + 300, at.wide.y + M::kTallRecordsLeft.y};
  }

  const std::size_t totals = root.Children().size();
  Label(scene, root, M::kTotalsX, M::kRecordsTop, "TOTALS", 300, M::kHeadColor);
  // Puts a caption on the given line and returns the value's text, right-aligned to x 630, for the
  // page to overwrite the 0.
  auto total = [&](int line, const char* caption) {
    const float y = M::kRecordsTop - M::kRecordsStep * static_cast<float>(line);
    Label(scene, root, M::kTotalsX, y, caption, 260);
    return &Text(scene, "Value", root, kCentre, {M::kTotalsValueX, y}, {140, M::kLabelFontSize + 4},
                 "0", M::kTextColor, M::kLabelFontSize, TextAlign::Right);
  };
  page.totalBattles = total(1, "BATTLES");
  page.totalWins = total(2, "WON");
  page.totalTime = total(3, "TIME PLAYED");
  page.totalPowerUps = total(4, "POWER-UPS");
  for (int k = 0; k < 4; ++k) {
    const int line = 5 + k / 2;  // two kinds a line
    const float y = M::kRecordsTop - M::kRecordsStep * static_cast<float>(line);
    const float x = M::kTotalsX + 170 * static_cast<float>(k % 2);
    Picture(scene, "Kind", root, kCentre, {x + M::kHowIconSize.x / 2, y}, M::kHowIconSize,
            FindSprite("Enemy" + std::to_string(k + 1)), false);
    page.totalKills.push_back(&Label(scene, root, x + M::kHowIconSize.x + 10, y, "0", 110));
  }
  // The online leaderboard: a heading and the best names, read when the page opens.
  Object& board = scene.CreateObject("Leaderboard", &root);
  Place(board, kCentre, M::kLeaderboardPos, M::kLeaderboardSize);
  page.Leaderboard = &board;
  auto& online = board.Add<OnlineBoard>();
  for (int i = 0; i < M::kLeaderboardLines; ++i) {
    online.Lines.push_back(
        &Label(scene, board, -M::kLeaderboardSize.x / 2,
               M::kLeaderboardSize.y / 2 - M::kLeaderboardLineHeight * (i + 0.5f), "",
               M::kLeaderboardSize.x, M::kTextColor, M::kLeaderboardFontSize));
  }
  // The table's cells have their tall places; what else it holds moves with it.
  for (std::size_t i = table; i < totals; ++i) {
    Object& o = *root.Children()[i];
    // A widget that already has a placement is passed over, as ShiftWhenTall would add a second
    // one.
    if (!o.Get<OrientationPlacement>()) ShiftWhenTall(root, i, i + 1, M::kTallRecordsLeft);
  }
  // TOTALS moves from y 230 to -70, under the tenth record, which stands at 20 on a tall screen.
  ShiftWhenTall(root, totals, root.Children().size(), M::kTallRecordsRight);
  ui.Records = &page;
}

// The page is named by a pointer to a UiManager member and read at the click, so a button follows
// whatever page is stored there by then.
void BuildLevelMenu(Scene& scene, UiManager& ui, Object& canvas) {
  struct Entry {
    const char* name;
    const char* caption;
    PageBase* UiManager::*page;
  };
  const Entry entries[] = {{"ButtonHowToPlay", "HELP", &UiManager::HowToPlay},
                           {"ButtonSettings", "SETTINGS", &UiManager::Settings},
                           {"ButtonRecords", "RECORDS", &UiManager::Records}};
  // entries, kMenuWidePos and kMenuTallPos share the index, so a new entry needs a place in both.
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    const Entry& e = entries[i];
    Object& b = TextButton(scene, e.name, canvas, {0, 1}, M::kMenuWidePos[i], M::kMenuButtonSize,
                           e.caption, M::kButtonFontSize);
    // e.page is copied into the lambda because entries is a local array, gone once this function
    // returns.
    b.Get<UiButton>()->onClick = [&ui, page = e.page] { ui.OpenMenuPage(ui.*page); };
    auto& at = b.Add<OrientationPlacement>();
    at.wide = M::kMenuWidePos[i];
    at.tall = M::kMenuTallPos[i];
    at.wideSize = M::kMenuButtonSize;
    at.tallSize = M::kMenuTallSize;
  }
  // Read once, here: the level page must already be set in ui, or QUIT and CONTINUE do nothing and
  // the cleared count is not connected.
  LevelPage* level = ui.LevelPage;
#ifndef __EMSCRIPTEN__
  // A browser tab is closed by the browser: no quit button there.
  Object& quit = TextButton(scene, "ButtonQuit", canvas, {1, 1}, M::kQuitPos, M::kQuitSize, "QUIT",
                            M::kButtonFontSize);
  quit.Get<UiButton>()->onClick = [level] {
    if (level) level->OnQuitClick();
  };
  auto& quitAt = quit.Add<OrientationPlacement>();
  quitAt.wide = M::kQuitPos;
  quitAt.tall = M::kTallQuitPos;
#endif
  Object& go = TextButton(scene, "ButtonContinue", canvas, {0.5f, 0.5f}, M::kContinuePos,
                          M::kContinueSize, "CONTINUE", 22);
  go.Get<UiButton>()->onClick = [level] {
    if (level) level->OnContinueClick();
  };
  UiText& cleared =
      Text(scene, "TxtCleared", canvas, kCentre, M::kClearedPos, {360, 24}, "", M::kHeadColor, 22);
  if (level) level->TxtCleared = &cleared;
}

}  // namespace

// levelCanvas already exists and only gains children; the three pages make canvases of their own.
void BuildMenuPages(Scene& scene, UiManager& ui, Object& levelCanvas) {
  BuildSettings(scene, ui);
  BuildHowToPlay(scene, ui);
  BuildRecords(scene, ui);
  BuildLevelMenu(scene, ui, levelCanvas);
}

}  // namespace bf
