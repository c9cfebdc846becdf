// make_maps OUTPUT_FOLDER: writes Map1.json to Map100.json and tiles.tsj. The same program
// always writes the same maps; every map is checked before it is written.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hand_stages.h"
#include "maps/map_writer.h"
#include "stage_generator.h"

namespace {

using namespace bf::maps;

// Generated stages must stay well clear of each other, not only just past the checker's line.
constexpr int kGeneratedDifference = 4 * kMinDifference;
constexpr int kAttempts = 50;

// Designs the balance tool played and turned down. Stage 82's first maze ran a steel corridor
// from the middle spawn straight down to the castle, and the castle fell in most battles; of the
// next six, one did not come back from a stage code and the rest lost the castle in half their
// battles or more.
int FirstAttempt(int stage) {
  return stage == 82 ? 7 : 0;
}

bool Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "make_maps: cannot write %s\n", path.string().c_str());
  return static_cast<bool>(out);
}

bool FarFromAll(const StageMap& map, const std::vector<StageMap>& earlier) {
  for (const StageMap& other : earlier)
    if (MapChecker::Difference(map, other) < kGeneratedDifference) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).starts_with("-")) {
    std::fprintf(stderr, "usage: make_maps OUTPUT_FOLDER (Map1.json ... Map100.json go there)\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (!Write(dir / "tiles.tsj", MapWriter::TilesetJson())) return 1;

  std::vector<StageMap> maps;
  for (int stage = 1; stage <= kStageCount; ++stage) {
    StageMap map;
    std::string theme = "hand-drawn";
    if (stage <= kHandStageCount) {
      // Brick beside the ring on both flanks, as every early stage has.
      PictureGrid grid = HandStage(stage);
      grid.StampFlankCover(0, 2);
      StageGenerator::SealPockets(grid);
      map = grid.ToStageMap();
    } else {
      int attempt = FirstAttempt(stage);
      for (; attempt < kAttempts; ++attempt) {
        StageGenerator generator(stage, attempt);
        map = generator.Make().ToStageMap();
        theme = StageGenerator::ThemeName(generator.theme());
        if (MapChecker::CheckLayout(map).empty() && FarFromAll(map, maps)) break;
      }
      if (attempt == kAttempts) {
        std::fprintf(stderr, "make_maps: stage %d: no fitting design in %d attempts\n", stage,
                     kAttempts);
        for (const std::string& fault : MapChecker::CheckLayout(map))
          std::fprintf(stderr, "make_maps: the last one: %s\n", fault.c_str());
        return 1;
      }
    }
    const std::vector<std::string> faults = MapChecker::CheckLayout(map);
    for (const std::string& fault : faults)
      std::fprintf(stderr, "make_maps: Map%d.json: %s\n", stage, fault.c_str());
    if (!faults.empty()) return 1;
    if (!Write(dir / ("Map" + std::to_string(stage) + ".json"), MapWriter::MapJson(map))) return 1;
    std::printf("Map%d.json  %-10s  difficulty %.3f\n", stage, theme.c_str(),
                MapChecker::Difficulty(map));
    maps.push_back(map);
  }
  return 0;
}
