// A player's own stage from first block to last shell: drawn on the construction page with the
// keys and with touches, undone, saved, opened again from YOUR STAGES, read as the Tiled map it
// is, shared as a code and brought back, and played to its end by the computer player. Then the
// game binary's own-stage options, and the codes and files it refuses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/custom_stage.h"
#include "maps/map_checker.h"
#include "maps/stage_code.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/render/png_writer.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pointer.h"
#include "platform/ui/ui_widgets.h"
#include "replay/battle_session.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"
#include "scene/stage_thumbnails.h"
#include "support/game_binary.h"
#include "support/ui_flow_test.h"
#include "ui/build_page.h"
#include "ui/game_settings.h"
#include "ui/own_stages_page.h"

namespace bf {
namespace {

namespace fs = std::filesystem;
using maps::Layer;

std::string Read(const fs::path& path) {
  return test::ReadText(path);
}

class OwnStageFlow : public test::UiFlowTest {
 protected:
  void SetUp() override {
    StaticResets::ResetAll();
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine.app.SetDataDir(dir.string());
    engine.prefs.SuspendWrites();
    BuildGameAtlas(engine.atlas);
    AddOwnThumbnailSlots(engine.atlas);
    engine.app.SetScreenSize({kWidth, kHeight});
    router.SetScreenSize({kWidth, kHeight});
    engine.prefs.WriteInt(GameSettings::kHowToPlayKey, 1);  // not a first start
    ASSERT_TRUE(OpenGameScene(engine));
    Frames(2);
  }
  void TearDown() override {
    StaticResets::ResetAll();
    fs::remove_all(dir);
  }

  void Click(const std::string& name, Object* under = nullptr) {
    Object* target = under ? Child(*under, name) : engine.scene.Find(name);
    ASSERT_NE(target, nullptr) << name;
    UiFlowTest::Click(*target);
  }
  static Object* Child(Object& under, const std::string& name) {
    for (Object* child : under.Children()) {
      if (child->Name() == name) return child;
      if (Object* found = Child(*child, name)) return found;
    }
    return nullptr;
  }
  // The screen point in the middle of a field block.
  Vec2 BlockAt(int row, int col) {
    const Aabb field = Box(*engine.scene.Find("Field"));
    const float block = (field.max.x - field.min.x) / maps::StageEditor::kBlocks;
    return {field.min.x + block * (static_cast<float>(col) + 0.5f),
            field.min.y + block * (static_cast<float>(row) + 0.5f)};
  }
  TileKind KindAt(const maps::StageMap& map, int blockRow, int blockCol) {
    const int r = maps::StageEditor::CellOf(blockRow), c = maps::StageEditor::CellOf(blockCol);
    if (map.At(Layer::Tree, r, c)) return TileKind::Tree;
    return TileCodes::KindOf(map.At(Layer::Terrain, r, c));
  }

  fs::path dir = fs::temp_directory_path() / ("bf-own-" + std::to_string(::getpid()));
  BattleSession session{engine};
};

TEST_F(OwnStageFlow, DrawnByKeysAndTouchSavedReopenedSharedAndPlayedToTheEnd) {
  // Built on the first tap, not at start, and open at once.
  ASSERT_EQ(engine.scene.Find("BuildPage"), nullptr);
  Click("ButtonBuild");
  BuildPage& build = *BuildPage::Instance;
  ASSERT_TRUE(build.GetObject().IsActive());
  maps::StageEditor& editor = build.Editor();
  const int startRow = editor.CursorRow(), startCol = editor.CursorCol();

  // Keys: two blocks up, one left; fire twice makes a left brick half; Enter paints it right.
  Tap(Input::kVertical, 1);
  Tap(Input::kVertical, 1);
  Tap(Input::kHorizontal, -1);
  Press(Input::kFire);
  Press(Input::kFire);
  const int row = startRow - 2, col = startCol - 1;
  EXPECT_EQ(editor.CursorRow(), row);
  EXPECT_EQ(editor.PatternAt(row, col), maps::Pattern::BrickLeft);
  Tap(Input::kHorizontal, 1);
  Press(Input::kSubmit);
  EXPECT_EQ(editor.PatternAt(row, col + 1), maps::Pattern::BrickLeft);

  // Touch: steel from the palette, then a finger dragged along row 6 from column 2 to 12.
  Click("Pattern", nullptr);  // the first palette button is whole brick
  EXPECT_EQ(editor.Chosen(), maps::Pattern::Brick);
  build.ChoosePattern(maps::Pattern::Steel);
  router.PointerDown(2, BlockAt(6, 2));
  Frames(1);
  for (int c = 3; c <= 12; c += 3) {
    router.PointerMove(2, BlockAt(6, c));
    Frames(1);
  }
  router.PointerUp(2, BlockAt(6, 12));
  Frames(1);
  for (int c = 2; c <= 12; ++c) EXPECT_EQ(KindAt(editor.Stage().map, 6, c), TileKind::Steel) << c;
  // A tap on the castle is refused, and the page says why.
  router.PointerDown(3, BlockAt(25, 13));
  Frames(1);
  router.PointerUp(3, BlockAt(25, 13));
  Frames(1);
  EXPECT_EQ(build.StatusText(), "THE CASTLE STAYS WHERE IT IS");

  // Undo takes the whole drag back, redo brings it again.
  Press(Input::kUndo);
  EXPECT_EQ(KindAt(editor.Stage().map, 6, 7), TileKind::Empty);
  EXPECT_EQ(editor.PatternAt(row, col + 1), maps::Pattern::BrickLeft) << "only the drag";
  Press(Input::kRedo);
  EXPECT_EQ(KindAt(editor.Stage().map, 6, 7), TileKind::Steel);
  const maps::StageMap drawn = editor.Stage().map;
  EXPECT_TRUE(editor.Faults().empty());
  WritePng(RenderOffscreen(engine.scene, engine.atlas, kWidth, kHeight),
           std::string(BRICKFIRE_BINARY_DIR) + "/e2e_own_stage_build.png");

  // Saved as a Tiled map in the data folder, which the map checker passes.
  Click("Save");
  ASSERT_EQ(build.File(), "my-stage.json") << build.StatusText();
  const std::string text = Read(dir / "stages" / build.File());
  const nlohmann::json doc = nlohmann::json::parse(text);
  EXPECT_EQ(doc["type"], "map");
  EXPECT_EQ(doc["layers"][0]["name"], "Terrain");
  EXPECT_EQ(doc["properties"][1]["value"], "MY STAGE");
  EXPECT_TRUE(fs::exists(dir / "stages" / "tiles.tsj"));
  maps::StageMap read;
  ASSERT_TRUE(maps::MapChecker::CheckText(text, read).empty());
  EXPECT_TRUE(maps::MapChecker::CheckLayout(read).empty());
  EXPECT_EQ(read, drawn);

  // The code to the clipboard, then back the way a friend brings it: the same cells.
  Click("CopyCode");
  const std::string code = engine.app.ClipboardText();
  maps::OwnStage shared;
  std::string fault;
  ASSERT_TRUE(maps::StageCode::Decode(code, shared, fault)) << fault;
  EXPECT_EQ(shared.map, drawn);

  // YOUR STAGES lists it with its thumbnail; EDIT opens it again as it was saved.
  Click("Back");
  Click("ButtonOwnStages");
  OwnStagesPage& own = *OwnStagesPage::Instance;
  ASSERT_TRUE(own.GetObject().IsActive());
  ASSERT_EQ(own.Stages().size(), 1u);
  Click("Edit", &own.GetObject());
  EXPECT_EQ(build.Editor().Stage().map, drawn);
  Click("Back");

  // A friend's edit of it comes in as a link and is kept beside it; a broken one is refused.
  shared.map.At(Layer::Terrain, 30, 30) = TileCodes::Code(TileKind::Brick, 30, 30);
  shared.name = "FRIEND";
  engine.app.SetClipboardText("http://127.0.0.1:8080/#stage=" + maps::StageCode::Encode(shared));
  Click("Paste", &own.GetObject());
  ASSERT_EQ(own.Stages().size(), 2u) << own.StatusText();
  engine.app.SetClipboardText(code.substr(0, code.size() - 4));
  Click("Paste", &own.GetObject());
  EXPECT_EQ(own.Stages().size(), 2u);
  EXPECT_NE(own.StatusText().find("REFUSED"), std::string::npos);

  // Played as any stage, to its end, by the computer player.
  ASSERT_EQ(own.Stages()[1].stage.name, "MY STAGE");
  session.UseAutopilot(7);
  Object* second = own.Entries[1].Button;
  const Aabb box = Box(*second);
  const Vec2 at{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
  router.PointerDown(1, at);
  router.PointerUp(1, at);
  session.BeginBattle(7);
  ASSERT_NE(CustomStage::Current(), nullptr);
  EXPECT_EQ(CustomStage::Current()->name, "MY STAGE");
  for (int frame = 0; frame < 400 * 30 && !session.Finished(); ++frame) engine.Frame(1.0f / 30);
  const BattleSummary summary = session.Summary();
  EXPECT_NE(summary.outcome, "running") << summary.Line();
  EXPECT_EQ(summary.Line().rfind("result: stage=custom ", 0), 0u) << summary.Line();
  EXPECT_EQ(session.Recording().ownStage, own.Stages()[1].stage.ContentHash()) << "replays name it";
}

// Held upright, a phone shows the whole width of the field under the tools, and a finger or a
// click on the smaller field paints the block drawn under it; the palette takes taps too.
TEST_F(OwnStageFlow, UprightTheFieldFitsAPhoneAndPaintsUnderTheFinger) {
  Click("ButtonBuild");
  BuildPage& build = *BuildPage::Instance;
  const maps::StageEditor& editor = build.Editor();
  const struct {
    Vec2 screen;
    int row, col;
  } cases[] = {{{360, 640}, 3, 5}, {{360, 800}, 12, 20}, {{390, 844}, 8, 8}, {{768, 1024}, 20, 3}};
  int finger = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    engine.app.SetScreenSize(c.screen);
    router.SetScreenSize(c.screen);
    Frames(2);
    const auto tap = [&](Vec2 at) {
      router.PointerDown(++finger, at);
      Frames(1);
      router.PointerUp(finger, at);
      Frames(1);
    };
    const auto box = [&](const Object& o) {
      UiNode node;
      EXPECT_TRUE(FindUiNode(o, c.screen, node)) << o.Name();
      return node.screen;
    };
    // Steel, from the palette.
    std::vector<Object*> palette;
    for (Object* child : Child(build.GetObject(), "Panel")->Children())
      if (child->Name() == "Pattern") palette.push_back(child);
    ASSERT_EQ(palette.size(), static_cast<std::size_t>(maps::kPatternCount));
    const Aabb steel = box(*palette[static_cast<std::size_t>(maps::Pattern::Steel)]);
    tap({(steel.min.x + steel.max.x) / 2, (steel.min.y + steel.max.y) / 2});
    ASSERT_EQ(editor.Chosen(), maps::Pattern::Steel);

    const Aabb field = box(*engine.scene.Find("Field"));
    EXPECT_GE(field.min.x, 0);
    EXPECT_LE(field.max.x, c.screen.x);
    const float block = (field.max.x - field.min.x) / maps::StageEditor::kBlocks;
    const Vec2 at{field.min.x + block * (static_cast<float>(c.col) + 0.5f),
                  field.min.y + block * (static_cast<float>(c.row) + 0.5f)};
    ASSERT_LT(at.y, c.screen.y) << "the block is out of sight";
    tap(at);
    EXPECT_EQ(KindAt(editor.Stage().map, c.row, c.col), TileKind::Steel);
    // The block's first cell is drawn where the finger was.
    constexpr int kSide = maps::kFieldLast - maps::kFieldFirst + 1;
    const Aabb cell =
        box(build.Cells[static_cast<std::size_t>(2 * c.row * kSide + 2 * c.col)]->GetObject());
    EXPECT_LE(cell.min.x, at.x);
    EXPECT_LE(cell.min.y, at.y);
    EXPECT_GE(cell.max.x + block / 2, at.x);
    EXPECT_GE(cell.max.y + block / 2, at.y);
  }
}

// The game binary's own-stage options: what they print, and what they refuse with exit 2.
class OwnStageCommandLine : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("bf-own-cli-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  using Run = test::GameRun;
  Run Game(const std::string& args) { return test::RunGame(dir, args); }
  std::string File(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

TEST_F(OwnStageCommandLine, ExportsAFilesCodeAndPlaysItToTheEnd) {
  maps::OwnStage stage = maps::OwnStage::Blank();
  stage.name = "CLI FORT";
  stage.roster = 3;
  for (int c = 8; c < 48; ++c)
    stage.map.At(Layer::Terrain, 30, c) = TileCodes::Code(TileKind::Brick, 30, c);
  const Run exported = Game("--export-code " + File("fort.json", stage.Write()));
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string code = exported.out.substr(0, exported.out.find('\n'));
  EXPECT_EQ(code, maps::StageCode::Encode(stage));

  const std::string replay = (dir / "fort.txt").string();
  const Run played =
      Game("--headless --autopilot --seconds 600 --stage-code " + code + " --record " + replay);
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out.rfind("result: stage=custom outcome=", 0), 0u) << played.out;
  EXPECT_EQ(played.out.find("outcome=running"), std::string::npos) << "played to its end";
  const Run replayed = Game("--headless --replay " + replay);
  EXPECT_EQ(replayed.out, played.out) << replayed.err;

  // The replay of a stage edited since is refused with one line.
  std::string text = Read(replay);
  stage.map.At(Layer::Terrain, 30, 8) = 0;
  const std::size_t at = text.find("stage-code ") + 11;
  text.replace(at, text.find('\n', at) - at, maps::StageCode::Encode(stage));
  const Run edited = Game("--headless --replay " + File("edited.txt", text));
  EXPECT_EQ(edited.status, 1);
  EXPECT_NE(edited.err.find("its stage was edited"), std::string::npos) << edited.err;
}

TEST_F(OwnStageCommandLine, RefusesBadCodesAndFilesWithOneLineAndExitTwo) {
  const std::string good = maps::StageCode::Encode(maps::OwnStage::Blank());
  maps::OwnStage shut = maps::OwnStage::Blank();
  for (int c = 2; c <= 53; ++c)
    shut.map.At(Layer::Terrain, 10, c) = TileCodes::Code(TileKind::Water, 10, c);
  for (int c = 2; c <= 53; ++c)
    shut.map.At(Layer::Terrain, 11, c) = TileCodes::Code(TileKind::Water, 11, c);
  maps::OwnStage wrongTile = maps::OwnStage::Blank();
  wrongTile.map.At(Layer::Terrain, 20, 20) = 3;
  const struct {
    const char* name;
    std::string args;
    const char* reason;
  } cases[] = {
      {"a truncated code", "--stage-code " + good.substr(0, good.size() - 2), "--stage-code: "},
      {"an oversized code", "--stage-code " + good + std::string(9000, 'A'), "longer than"},
      {"no code at all", "--stage-code hello", "no stage code"},
      {"spawns closed", "--stage-code " + maps::StageCode::Encode(shut), "cannot reach the castle"},
      {"a missing file", "--export-code " + (dir / "none.json").string(), "cannot open"},
      {"a truncated file", "--export-code " + File("cut.json", shut.Write().substr(0, 500)),
       "broken JSON"},
      {"an oversized file", "--export-code " + File("big.json", std::string(2 << 20, ' ')),
       "larger than"},
      {"wrong tiles", "--export-code " + File("tile.json", wrongTile.Write()),
       "does not belong in this layer"},
      {"spawns closed in a file", "--export-code " + File("shut.json", shut.Write()),
       "cannot reach the castle"},
  };
  for (const auto& c : cases) {
    const Run run = Game("--headless --seconds 1 " + c.args);
    EXPECT_EQ(run.status, 2) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.name;
  }
}

}  // namespace
}  // namespace bf
