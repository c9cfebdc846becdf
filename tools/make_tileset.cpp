// make_tileset: writes the map tileset picture from the text-art sources.
//
//   make_tileset [OUT.png]     default: Maps/tiles.png in the assets folder
//   make_tileset --check       exit 1 when the committed tiles.png differs from its sources

#include <cstdio>
#include <string>

#include "platform/core/resources.h"
#include "platform/render/png_reader.h"
#include "platform/render/png_writer.h"
#include "platform/render/text_art.h"
#include "scene/game_art.h"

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
      std::fprintf(stderr, "usage: make_tileset [OUT.png] | make_tileset --check\n");
      return 2;
    }
  }
  if (out.empty()) out = *bf::AssetPath("Maps/tiles.png");
  bf::TextArt art;
  if (!LoadGameArt(art)) return 1;
  const bf::Image tileset = BuildTileset(art);
  if (check) {
    std::string error;
    const auto committed = bf::ReadFileText(out, std::size_t{1} << 22, &error);
    const auto decoded = committed ? bf::DecodePng(*committed) : std::nullopt;
    if (!decoded || decoded->width != tileset.width || decoded->rgba != tileset.rgba) {
      std::fprintf(stderr, "%s does not match the art sources; run make_tileset\n", out.c_str());
      return 1;
    }
    return 0;
  }
  if (!bf::WritePng(tileset, out)) return 1;
  std::printf("wrote %s (%d x %d)\n", out.c_str(), tileset.width, tileset.height);
  return 0;
}
