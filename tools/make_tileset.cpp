// make_tileset: writes the map tileset picture from the text-art sources.
//
//   make_tileset [OUT.png]     default: Maps/tiles.png in the assets folder
//   make_tileset --check       exit 1 when the committed tiles.png differs from its sources

#include <string>

#include "committed_picture.h"
#include "platform/core/resources.h"
#include "platform/render/text_art.h"
#include "scene/game_art.h"

int main(int argc, char** argv) {
  bf::tools::PictureCommand command;
  if (!command.Read(argc, argv, "make_tileset")) return 2;
  if (command.out.empty()) command.out = *bf::AssetPath("Maps/tiles.png");
  bf::TextArt art;
  if (!LoadGameArt(art)) return 1;
  return command.WriteOrCheck(BuildTileset(art), "make_tileset", "art sources");
}
