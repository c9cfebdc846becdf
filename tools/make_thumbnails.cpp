// make_thumbnails: draws every stage's picture for the level page into one sheet.
//
//   make_thumbnails [OUT.png]     default: Maps/thumbnails.png in the assets folder
//   make_thumbnails --check       exit 1 when the committed sheet differs from the maps

#include <cstdio>
#include <string>

#include "platform/core/resources.h"
#include "platform/render/png_reader.h"
#include "platform/render/png_writer.h"
#include "platform/render/sprite_atlas.h"
#include "scene/game_art.h"
#include "scene/stage_thumbnails.h"

int main(int argc, char** argv) {
  std::string out;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else if (out.empty() && arg[0] != '-') {
      out = arg;
    } else {
      std::fprintf(stderr, "usage: make_thumbnails [OUT.png] | make_thumbnails --check\n");
      return 2;
    }
  }
  const auto committed = bf::AssetPath(bf::kThumbnailSheetPath);
  if (!committed) {
    std::fprintf(stderr, "make_thumbnails: no assets folder\n");
    return 1;
  }
  if (out.empty()) out = *committed;
  bf::SpriteAtlas atlas;
  BuildGameAtlas(atlas);
  const bf::Image sheet = bf::DrawStageThumbnails(atlas);
  if (check) {
    const auto bytes = bf::ReadFileText(out, std::size_t{1} << 22, nullptr);
    const auto decoded = bytes ? bf::DecodePng(*bytes) : std::nullopt;
    if (!decoded || decoded->width != sheet.width || decoded->rgba != sheet.rgba) {
      std::fprintf(stderr, "%s does not match the maps; run make_thumbnails\n", out.c_str());
      return 1;
    }
    return 0;
  }
  if (!bf::WritePng(sheet, out)) return 1;
  std::printf("wrote %s (%d x %d)\n", out.c_str(), sheet.width, sheet.height);
  return 0;
}
