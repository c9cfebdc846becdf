/*
 * Builds the stage construction page and the list of the player's own stages, and puts the two
 * buttons that open them on the level page. The pages are made together on first demand by
 * OwnStagePagesOf and found again by name after that. The builders create the pictures, texts and
 * buttons, and hand the page components pointers to the parts that change later. Clicks go
 * straight to methods of those components, which live on the canvases that hold the buttons.
 * Objects made later under one parent draw over earlier ones, so the order of creation matters
 * here.
 */
#include "scene/build_pages.h"

#include <string>

#include "maps/stage_editor.h"
#include "platform/engine.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_widgets.h"
#include "scene/build_layout.h"
#include "scene/game_art.h"
#include "scene/stage_thumbnails.h"
#include "scene/ui_builders.h"
#include "ui/build_field.h"
#include "ui/build_page.h"
#include "ui/canvas_fit_inside.h"
#include "ui/level_page.h"
#include "ui/orientation_placement.h"
#include "ui/own_stages_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

namespace B = build;
using maps::Pattern;

// The default anchor is the parent's centre. Calls that pass {0, 1} measure from its top-left
// corner instead, where y counts downwards as negative numbers.
Object& Box(Scene& scene, const char* name, Object& parent, Vec2 pos, Vec2 size, Color color,
            Sprite sprite = nullptr, Vec2 anchor = {0.5f, 0.5f}) {
  Object& o = B::Picture(scene, name, parent, anchor, pos, size, sprite, false);
  o.Get<UiImage>()->color = color;
  return o;
}

// The text's box is as high as its font size, so callers choose the width alone.
UiText& Label(Scene& scene, const char* name, Object& parent, Vec2 pos, float width,
              std::string text, Color color, float font, Vec2 anchor = {0.5f, 0.5f}) {
  return B::Text(scene, name, parent, anchor, pos, {width, font}, std::move(text), color, font);
}

// The handler is stored in the button and runs long after the builder returns, so whatever it
// captures by reference must live as long as the button.
template <class Click>
Object& TextButton(Scene& scene, const char* name, Object& parent, Vec2 pos, Vec2 size,
                   std::string caption, Click click, Vec2 anchor = {0.5f, 0.5f}) {
  Object& o = B::TextButton(scene, name, parent, anchor, pos, size, "", std::move(caption),
                            B::kTextColor, B::kButtonFont);
  o.Get<UiImage>()->color = B::kButtonColor;
  o.Get<UiButton>()->onClick = click;
  return o;
}

// Elsewhere on a screen taller than wide, and `tallScale` times its size there.
void Tall(Object& o, Vec2 wide, Vec2 tall, float tallScale = 1) {
  auto& at = o.Add<OrientationPlacement>();
  at.wide = wide;
  at.tall = tall;
  at.tallScale = tallScale;
}

// The four codes a pattern shows on a block whose top-left cell is even.
std::uint32_t PatternCode(Pattern pattern, int quarter) {
  // The pattern is painted on a blank map by the editor itself, so the palette shows what painting
  // gives. Quarters count along the rows: quarter 2 is row 1, column 0, the lower left. A tree
  // code wins over the terrain in the same cell.
  maps::StageMap map;
  maps::StageEditor::Paint(map, 0, 0, pattern);
  const int r = maps::kFieldFirst + quarter / 2, c = maps::kFieldFirst + quarter % 2;
  const std::uint32_t tree = map.At(maps::Layer::Tree, r, c);
  return tree ? tree : map.At(maps::Layer::Terrain, r, c);
}

// Code 0 is an empty cell and has no sprite, so callers must expect null.
Sprite TileSprite(std::uint32_t code) {
  return code ? Engine::Get().atlas.Find(TileSpriteName(static_cast<int>(code))) : nullptr;
}

// The fixed places drawn faintly under the cells: they are not the player's to paint.
void FixedMarks(Scene& scene, Object& field) {
  auto mark = [&](const char* name, const maps::CellRect& rect, const char* sprite) {
    // The rectangle's last row and column belong to it, hence the + 1. One reaching from the
    // field's first cell to three cells further on both axes is 4 cells, or 48 units, wide, and
    // its centre lies at (24, -24).
    const float w = static_cast<float>(rect.right - rect.left + 1) * B::kCell;
    const float h = static_cast<float>(rect.bottom - rect.top + 1) * B::kCell;
    Object& o = Box(scene, name, field,
                    {static_cast<float>(rect.left - maps::kFieldFirst) * B::kCell + w / 2,
                     -static_cast<float>(rect.top - maps::kFieldFirst) * B::kCell - h / 2},
                    {w, h}, B::kFixedTint, Engine::Get().atlas.Find(sprite), {0, 1});
    (void)o;
  };
  mark("Castle", maps::kCastle, "Castle");
  mark("Start", maps::kPlayerStart, "Tank1");
  for (const maps::CellRect& spawn : maps::kSpawns) mark("Spawn", spawn, "Icon-Enemy");
}

void BuildFieldArea(Scene& scene, Object& canvas, BuildPage& page) {
  constexpr int kSide = maps::kFieldLast - maps::kFieldFirst + 1;
  // With 52 cells of 12 units the field is 624 units a side, and the edge behind it 636.
  const float side = B::kCell * kSide;
  Object& edge = Box(scene, "FieldEdge", canvas, B::kFieldPos,
                     {side + 2 * B::kFieldEdgeWidth, side + 2 * B::kFieldEdgeWidth}, B::kFieldEdge);
  // Edge and field get the same places and scale, or the frame would part from the field on a tall
  // screen. At 0.92 the edge is about 585 units wide, inside the 600 of the tall reference.
  Tall(edge, B::kFieldPos, B::kTallFieldPos, B::kTallFieldScale);
  Object& field = Box(scene, "Field", canvas, B::kFieldPos, {side, side}, B::kFloor);
  Tall(field, B::kFieldPos, B::kTallFieldPos, B::kTallFieldScale);
  // Switched on for the field's own picture, the object that also carries BuildField.
  field.Get<UiImage>()->raycastTarget = true;
  field.Add<bf::BuildField>().Page = &page;
  FixedMarks(scene, field);
  // Made after the fixed marks, so painted cells cover them. The holder has the field's size and
  // starts at its top-left corner.
  Object& cells = scene.CreateObject("Cells", &field);
  PlaceUi(cells, {0, 1}, {0, 0}, {side, side}, {0, 1});
  page.Cells.reserve(kSide * kSide);
  // Cells are kept row by row, so row r, column c is at index r * kSide + c. With 52 columns, row
  // 1, column 0 is index 52 and is centred at (6, -18). They start fully transparent, which lets
  // the marks show through.
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      Object& cell = Box(
          scene, "Cell", cells,
          {B::kCell * (static_cast<float>(c) + 0.5f), -B::kCell * (static_cast<float>(r) + 0.5f)},
          {B::kCell, B::kCell}, {0, 0, 0, 0}, nullptr, {0, 1});
      page.Cells.push_back(cell.Get<UiImage>());
    }
  page.CellSize = B::kCell;
  // Codes start at 1 and the list at 0, so code n is at index n - 1. A null sprite is added too,
  // as leaving it out would shift the codes after it.
  for (std::uint32_t code = 1; code <= kTileCodes; ++code)
    page.TileSprites.push_back(TileSprite(code));

  // The cursor: four bars round one block; the blink: a box over one cell.
  Object& cursor = scene.CreateObject("Cursor", &field);
  PlaceUi(cursor, {0, 1}, {0, 0}, {2 * B::kCell, 2 * B::kCell}, {0, 1});
  // The bars lie inside the block's 24 units: with a thickness of 3 the top one is centred at (12,
  // -1.5) and the bottom one at (12, -22.5).
  const float bar = B::kCursorBar, block = 2 * B::kCell;
  const struct {
    Vec2 pos, size;
  } bars[] = {{{block / 2, -bar / 2}, {block, bar}},
              {{block / 2, -block + bar / 2}, {block, bar}},
              {{bar / 2, -block / 2}, {bar, block}},
              {{block - bar / 2, -block / 2}, {bar, block}}};
  for (const auto& b : bars)
    Box(scene, "Bar", cursor, b.pos, b.size, B::kCursorColor, nullptr, {0, 1});
  page.Cursor = &cursor;
  Object& blink = Box(scene, "Blink", field, {0, 0}, {B::kCell, B::kCell}, B::kBlinkColor);
  // Box anchored it to the field's centre. With anchor and pivot at the top left, as for the
  // cursor, its position is the corner of a cell.
  blink.Get<UiRect>()->anchorMin = blink.Get<UiRect>()->anchorMax = {0, 1};
  blink.Get<UiRect>()->pivot = {0, 1};
  blink.Deactivate();
  page.Blink = &blink;
}

void BuildPanel(Scene& scene, Object& canvas, BuildPage& page) {
  Object& panel = scene.CreateObject("Panel", &canvas);
  PlaceUi(panel, {0.5f, 0.5f}, B::kPanelPos, B::kPanelSize);
  Tall(panel, B::kPanelPos, B::kTallPanelPos);
  const float w = B::kPanelSize.x;
  Label(scene, "Title", panel, B::kTitlePos, w, "BUILD A STAGE", B::kTitleColor, B::kTitleFont);
  page.Name = &Label(scene, "Name", panel, B::kNamePos, w, "", B::kTextColor, B::kNameFont);

  for (int p = 0; p < maps::kPatternCount; ++p) {
    // Taking off half of the last index centres the row on the panel, however many patterns there
    // are.
    const Vec2 at{(static_cast<float>(p) - (maps::kPatternCount - 1) / 2.0f) * B::kPaletteStep,
                  B::kPaletteY};
    const Vec2 out{2 * B::kPaletteMarkOut, 2 * B::kPaletteMarkOut};
    // Made before its button, so it shows as a rim 5 units wide around it. The mark is 64 units
    // wide on a step of 60, yet ends 1 unit short of the next button: 32 from the centre against
    // 33.
    Object& mark = Box(scene, "Chosen", panel, at, B::kPaletteSize + out, B::kMarkColor);
    mark.Deactivate();
    page.PaletteMarks.push_back(&mark);
    const auto pattern = static_cast<Pattern>(p);
    // The handler copies the pattern, since the loop's variable is gone by the time of a click.
    Object& button = TextButton(scene, "Pattern", panel, at, B::kPaletteSize,
                                pattern == Pattern::Empty ? "X" : "",
                                [&page, pattern] { page.ChoosePattern(pattern); });
    // The field's floor colour replaces the button's, so the tiles look as they do on the field.
    button.Get<UiImage>()->color = B::kFloor;
    // A quarter is 54 / 2 - 2 = 25 units, so four of them cover 50 and leave 2 units free along
    // each side.
    const float q = B::kPaletteSize.x / 2 - 2;
    for (int i = 0; i < 4; ++i) {
      Sprite sprite = TileSprite(PatternCode(pattern, i));
      if (!sprite) continue;
      // The signs follow the numbering of PatternCode: quarter 2 goes to (-12.5, -12.5), the lower
      // left.
      Box(scene, "Quarter", button, {(i % 2 ? 0.5f : -0.5f) * q, (i / 2 ? -0.5f : 0.5f) * q},
          {q, q}, {1, 1, 1, 1}, sprite);
    }
  }
  // Buttons of 170 on a step of 182 leave gaps of 12, and the outer ones end 267 units from the
  // middle, within the panel's 280.
  const float s = B::kButtonStep;
  TextButton(scene, "Undo", panel, {-s, B::kRow1}, B::kButtonSize, "UNDO",
             [&page] { page.Undo(); });
  TextButton(scene, "Redo", panel, {0, B::kRow1}, B::kButtonSize, "REDO", [&page] { page.Redo(); });
  TextButton(scene, "Clear", panel, {s, B::kRow1}, B::kButtonSize, "CLEAR",
             [&page] { page.ClearField(); });
  TextButton(scene, "FillPrevious", panel, {-B::kArrowX, B::kRow2}, B::kArrowSize, "<",
             [&page] { page.StepFill(-1); });
  Object& fill = TextButton(scene, "Fill", panel, {0, B::kRow2}, B::kWideButtonSize, "",
                            [&page] { page.FillFromStage(); });
  // The caption is the button's first child. The page keeps it to write the text later, so it must
  // allow for null.
  page.Fill = fill.Children().empty() ? nullptr : fill.Children()[0]->Get<UiText>();
  TextButton(scene, "FillNext", panel, {B::kArrowX, B::kRow2}, B::kArrowSize, ">",
             [&page] { page.StepFill(1); });
  TextButton(scene, "RosterPrevious", panel, {-B::kArrowX, B::kRow3}, B::kArrowSize, "<",
             [&page] { page.StepRoster(-1); });
  // The wide button steps forward just as the right arrow does, unlike the one above it, which
  // fills the field.
  Object& roster = TextButton(scene, "Roster", panel, {0, B::kRow3}, B::kWideButtonSize, "",
                              [&page] { page.StepRoster(1); });
  page.Roster = roster.Children().empty() ? nullptr : roster.Children()[0]->Get<UiText>();
  TextButton(scene, "RosterNext", panel, {B::kArrowX, B::kRow3}, B::kArrowSize, ">",
             [&page] { page.StepRoster(1); });
  TextButton(scene, "Save", panel, {-s, B::kRow4}, B::kButtonSize, "SAVE",
             [&page] { page.Save(); });
  page.PlayButton = &TextButton(scene, "Play", panel, {0, B::kRow4}, B::kButtonSize, "PLAY",
                                [&page] { page.Play(); });
  TextButton(scene, "Back", panel, {s, B::kRow4}, B::kButtonSize, "BACK",
             [&page] { page.Close(); });
  // Two buttons of 262 at 136 from the middle also end at 267, flush with the rows of three.
  TextButton(scene, "CopyCode", panel, {-B::kCodeButtonX, B::kRow5}, B::kCodeButtonSize,
             "COPY CODE", [&page] { page.ShareCode(); });
  TextButton(scene, "PasteCode", panel, {B::kCodeButtonX, B::kRow5}, B::kCodeButtonSize,
             "PASTE CODE", [&page] { page.ImportCode(); });
  page.Status =
      &Label(scene, "Status", panel, B::kStatusPos, w, "", B::kStatusColor, B::kStatusFont);
  page.Status2 =
      &Label(scene, "Status2", panel, B::kStatus2Pos, w, "", B::kStatusColor, B::kStatusFont);
  Label(scene, "Hint", panel, B::kHintPos, w, "ARROWS MOVE  FIRE CYCLES  ENTER PAINTS",
        B::kHintColor, B::kHintFont);
  Label(scene, "Hint2", panel, B::kHint2Pos, w, "Z UNDO  Y REDO  ESC BACK  TAP OR DRAG PAINTS",
        B::kHintColor, B::kHintFont);
}

Object& Canvas(Scene& scene, const char* name, Vec2 tallReference) {
  Object& canvas = scene.CreateObject(name);
  canvas.Add<UiCanvas>().layer = B::kCanvasOrder;
  auto& fit = canvas.Add<CanvasFitInside>();
  fit.tallReference = tallReference;
  // The least scale is 8 / 13.5, about 0.59. The tall pages' 600 and 606 units then take about 356
  // and 359 pixels, which fit in 360.
  fit.minScale = B::kPageMinScale;
  Object& background = scene.CreateObject("Background", &canvas);
  auto& rect = background.Add<UiRect>();
  // Anchors in opposite corners with a size of zero stretch the background over the whole canvas,
  // whatever its shape. It is the canvas's first child, so it lies behind the rest.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.size = {0, 0};
  auto& image = background.Add<UiImage>();
  image.color = B::kBackground;
  return canvas;
}

OwnStagesPage& BuildList(Scene& scene) {
  Object& canvas = Canvas(scene, "OwnStagesPage", B::kTallListReference);
  auto& page = canvas.Add<OwnStagesPage>();
  Label(scene, "Title", canvas, B::kListTitlePos, 800, "YOUR STAGES", B::kTitleColor,
        B::kListTitleFont, {0.5f, 1});
  for (int i = 0; i < OwnStagesPage::kPerPage; ++i) {
    // Each entry gets a place for both screen shapes. Entry 5 is row 1, column 1 on a wide screen,
    // at (-140, -76), and row 2, column 1 on a tall one, at (140, 28).
    const int row = i / B::kColumns, col = i % B::kColumns;
    const Vec2 at{
        B::kEntryOrigin.x + (static_cast<float>(col) - (B::kColumns - 1) / 2.0f) * B::kEntryStep.x,
        B::kEntryOrigin.y - static_cast<float>(row) * B::kEntryStep.y};
    const int tallRow = i / B::kTallColumns, tallCol = i % B::kTallColumns;
    const Vec2 tallAt{
        B::kTallEntryOrigin.x +
            (static_cast<float>(tallCol) - (B::kTallColumns - 1) / 2.0f) * B::kEntryStep.x,
        B::kTallEntryOrigin.y - static_cast<float>(tallRow) * B::kEntryStep.y};
    OwnStagesPage::Entry entry;
    Object& button = TextButton(scene, "Stage", canvas, at, B::kEntrySize, "",
                                [&page, i] { page.PlayEntry(i); });
    Tall(button, at, tallAt);
    // The picture belongs to the slot on the page and not to a stage: PaintThumbnail below paints
    // into the same slot number when the stage shown there changes.
    Box(scene, "Thumb", button, B::kThumbPos, B::kThumbSize, {1, 1, 1, 1},
        Engine::Get().atlas.Find(OwnThumbnailSpriteName(i)));
    entry.Button = &button;
    entry.Name = &Label(scene, "Name", button, B::kEntryNamePos, B::kEntrySize.x, "", B::kTextColor,
                        B::kEntryNameFont);
    entry.Best = &Label(scene, "Best", button, B::kEntryBestPos, B::kEntrySize.x, "", B::kHintColor,
                        B::kEntryFont);
    entry.Broken =
        &Label(scene, "Broken", button, B::kBrokenPos, 40, "!", B::kStatusColor, 30).GetObject();
    // EDIT is a child of the canvas, not of the entry's button, so it needs its own place for a
    // tall screen. At 126 below the entry's centre it leaves 10 units under the entry and 4 above
    // the next row.
    entry.Edit = &TextButton(scene, "Edit", canvas, {at.x, at.y + B::kEditY}, B::kEditSize, "EDIT",
                             [&page, i] { page.EditEntry(i); });
    Tall(*entry.Edit, {at.x, at.y + B::kEditY}, {tallAt.x, tallAt.y + B::kEditY});
    // Added in slot order, so the index the handlers captured is also the index in this list.
    page.Entries.push_back(entry);
  }
  page.Previous = &TextButton(scene, "Previous", canvas, {-170, B::kPagePos.y}, B::kArrowSize, "<",
                              [&page] { page.StepPage(-1); });
  Tall(*page.Previous, {-170, B::kPagePos.y}, {-170, B::kTallPageY});
  page.Next = &TextButton(scene, "Next", canvas, {170, B::kPagePos.y}, B::kArrowSize, ">",
                          [&page] { page.StepPage(1); });
  Tall(*page.Next, {170, B::kPagePos.y}, {170, B::kTallPageY});
  page.PageText = &Label(scene, "PageText", canvas, B::kPagePos, 700, "", B::kTextColor, 20);
  Tall(page.PageText->GetObject(), B::kPagePos, {B::kPagePos.x, B::kTallPageY});
  // Tools of 220 on a step of 242 leave gaps of 22. On a tall screen NEW STAGE and PASTE CODE
  // stand side by side and BACK goes in the middle of a second row.
  const float s = B::kButtonStep + 60;
  const Vec2 tools{B::kListToolsWidth, 52};
  const Vec2 tall = B::kTallToolsStep;
  Tall(TextButton(scene, "New", canvas, {-s, B::kListToolsY}, tools, "NEW STAGE",
                  [&page] { page.NewStage(); }),
       {-s, B::kListToolsY}, {-tall.x / 2, B::kTallToolsY});
  Tall(TextButton(scene, "Paste", canvas, {0, B::kListToolsY}, tools, "PASTE CODE",
                  [&page] { page.PasteCode(); }),
       {0, B::kListToolsY}, {tall.x / 2, B::kTallToolsY});
  Tall(TextButton(scene, "Back", canvas, {s, B::kListToolsY}, tools, "BACK",
                  [&page] { page.Close(); }),
       {s, B::kListToolsY}, {0, B::kTallToolsY - tall.y});
  page.Status = &Label(scene, "Status", canvas, B::kListStatusPos, 1100, "", B::kStatusColor, 18);
  Tall(page.Status->GetObject(), B::kListStatusPos, B::kTallListStatusPos);
  // Captures nothing and asks for the atlas at each call, so it holds no reference that could go
  // stale.
  page.PaintThumbnail = [](int slot, const MapFile& map) {
    PaintOwnThumbnail(Engine::Get().atlas, slot, map);
  };
  canvas.Deactivate();
  return page;
}

}  // namespace

// Works before either page has been opened, since asking for the pages builds them. The result is
// the list's own answer.
bool OpenSharedStage(Scene& scene, const std::string& text) {
  return OwnStagePagesOf(scene).list.OpenShared(text);
}

OwnStagePages OwnStagePagesOf(Scene& scene) {
  // The name must stay the one BuildList gives its canvas, or every call would build another pair.
  // Build can be followed without a check because it is set below before the pair is first
  // returned.
  if (Object* built = scene.Find("OwnStagesPage")) {
    OwnStagesPage* list = built->Get<OwnStagesPage>();
    return {*list->Build, *list};
  }
  Object& canvas = Canvas(scene, "BuildPage", B::kTallReference);
  auto& page = canvas.Add<BuildPage>();
  BuildFieldArea(scene, canvas, page);
  BuildPanel(scene, canvas, page);
  // Both canvases are switched off once built, so making one page ready does not show the other.
  canvas.Deactivate();
  OwnStagesPage& list = BuildList(scene);
  list.Build = &page;
  return {page, list};
}

void BuildOwnStagePages(Scene& scene, UiManager& ui) {
  // Without a level page there is nothing to put the buttons on, and nothing is built.
  if (!ui.LevelPage) return;
  Object& level = ui.LevelPage->GetObject();
  // The pages are built inside the handlers, on the first click, so the level page opens without
  // that work. The handlers refer to the level page's object, which is the buttons' parent, and
  // pass it on as the page they were opened from.
  Object& open = TextButton(
      scene, "ButtonBuild", level, B::kLevelBuildPos, B::kLevelBuildSize, "BUILD",
      [&scene, &level] { OwnStagePagesOf(scene).build.Open(maps::OwnStage::Blank(), "", &level); },
      {0, 1});
  Tall(open, B::kLevelBuildPos, B::kTallLevelBuildPos);
  Object& mine =
      TextButton(scene, "ButtonOwnStages", level, B::kLevelOwnPos, B::kLevelOwnSize, "YOUR STAGES",
                 [&scene, &level] { OwnStagePagesOf(scene).list.Open(&level); }, {0, 1});
  Tall(mine, B::kLevelOwnPos, B::kTallLevelOwnPos);
}

}  // namespace bf
