// store_shots: renders store screenshots of chosen moments of the game, headless, at every
// size the scene's PublishCapture lists.
//
//   store_shots FOLDER      writes NAME-MOMENT.png for each size NAME (IPad, IphoneX,
//                           Iphone) and moment: level (the level page), battle (stage 3 in
//                           play), board (the score board after a clear)

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/game_controller.h"
#include "platform/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/sdl_screenshot.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"
#include "scene/stage_thumbnails.h"
#include "ui/game_settings.h"
#include "ui/item_level.h"
#include "ui/publish_capture.h"

namespace {

struct Moment {
  const char* name;
  // Brings a freshly opened game scene to the moment.
  std::function<void(bf::Engine&, bf::HeadlessRunner&)> reach;
};

void PickStage(bf::Engine& engine, int stage) {
  std::vector<bf::ItemLevel*> items;
  engine.scene.FindComponent<bf::ItemLevel>()->GetObject().Parent()->Parent()->FindAllInChildren(
      items);
  for (bf::ItemLevel* item : items) {
    if (item->Level == stage) item->LevelClick();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: store_shots FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const Moment moments[] = {
      {"level", [](bf::Engine&, bf::HeadlessRunner& run) { run.RunFor(1); }},
      {"battle",
       [](bf::Engine& engine, bf::HeadlessRunner& run) {
         run.RunFor(0.5);
         PickStage(engine, 3);
         run.RunFor(8);
       }},
      {"board",
       [](bf::Engine& engine, bf::HeadlessRunner& run) {
         run.RunFor(0.5);
         PickStage(engine, 3);
         run.RunFor(6);
         if (bf::GameController* gc = bf::GameController::Instance.Get()) gc->LevelComplete();
         run.RunFor(4.6);
       }},
  };
  bool ok = true;
  for (const Moment& moment : moments) {
    // One engine per moment, each from a fresh start; sizes are taken from its scene.
    bf::Engine engine;
    BuildGameAtlas(engine.atlas);
    bf::AddStageThumbnails(engine.atlas);
    engine.random.Seed(7);
    // A store shot is of a returning player's game, not the first start's how-to page.
    engine.prefs.WriteInt(bf::GameSettings::kHowToPlayKey, 1);
    if (!bf::OpenGameScene(engine)) return 1;
    bf::HeadlessRunner run(engine);
    const bf::PublishCapture* capture = engine.scene.FindComponent<bf::PublishCapture>();
    if (!capture || capture->InforOfDevices.empty()) {
      std::fprintf(stderr, "store_shots: the scene lists no screenshot sizes\n");
      return 1;
    }
    engine.app.SetScreenSize({static_cast<float>(capture->InforOfDevices.front().Width),
                              static_cast<float>(capture->InforOfDevices.front().Height)});
    moment.reach(engine, run);
    for (const bf::SizeInfor& size : capture->InforOfDevices) {
      engine.app.SetScreenSize({static_cast<float>(size.Width), static_cast<float>(size.Height)});
      engine.Frame(0);  // the fitting and the HUD follow the new shape
      const bf::Image image =
          bf::RenderOffscreen(engine.scene, engine.atlas, size.Width, size.Height);
      const std::string path = folder + "/" + size.Name + "-" + moment.name + ".png";
      const bool saved = bf::SavePngFile(image, path);
      ok = saved && ok;
      if (saved) std::printf("%s\n", path.c_str());
    }
  }
  return ok ? 0 : 1;
}
