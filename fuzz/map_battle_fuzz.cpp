// A stage map file taken into a real battle: the reader's verdict is the battle's, and a map it
// takes builds a field of its size that plays.
// fuzz-seeds: assets/Maps/Map*.json

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "battle/map_file.h"
#include "battle_fuzzing.h"
#include "platform/core/resources.h"
#include "platform/headless/headless_runner.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"

namespace {

namespace fs = std::filesystem;

// The game's assets, but for a stage 1 map of the fuzzer's: links to everything else.
const fs::path& Assets() {
  static const fs::path assets = [] {
    const fs::path real = fs::absolute(bf::AssetsDir());
    const fs::path copy = bf::fuzzing::Scratch("map-battle") / "assets";
    fs::create_directories(copy / "Maps");
    for (const auto& entry : fs::directory_iterator(real)) {
      if (entry.path().filename() != "Maps")
        fs::create_symlink(entry.path(), copy / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(real / "Maps")) {
      if (entry.path().filename() != "Map1.json") {
        fs::create_symlink(entry.path(), copy / "Maps" / entry.path().filename());
      }
    }
    bf::SetAssetsDir(copy.string());
    return copy;
  }();
  return assets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fs::path file = Assets() / "Maps" / "Map1.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  bf::MapFile map;
  std::string fault;
  const bool accepted = bf::MapFile::Parse(text, kTileCodes, map, fault);
  BF_FUZZ_CHECK(accepted || !fault.empty(), "a refusal says why");
  bf::Engine& engine = bf::fuzzing::Game();
  const bool started = bf::StartBattleScene(engine, 1);
  BF_FUZZ_CHECK(started == accepted, "the battle takes exactly the maps the reader takes");
  if (!started) return 0;
  BF_FUZZ_CHECK(bf::GameController::NumRow == map.height && bf::GameController::NumCol == map.width,
                "the field has the map's size");
  bf::HeadlessRunner(engine).StepFrames(100);
  bf::fuzzing::CheckBattle(1);
  return 0;
}
