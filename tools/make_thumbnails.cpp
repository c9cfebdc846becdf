// make_thumbnails: draws every stage's picture for the level page into one sheet.
//
//   make_thumbnails [OUT.png]     default: Maps/thumbnails.png in the assets folder
//   make_thumbnails --check       exit 1 when the committed sheet differs from the maps

#include <cstdio>
#include <string>

#include "committed_picture.h"
#include "platform/core/resources.h"
#include "platform/render/sprite_atlas.h"
#include "scene/game_art.h"
#include "scene/stage_thumbnails.h"

int main(int argc, char** argv) {
  bf::tools::PictureCommand command;
  if (!command.Read(argc, argv, "make_thumbnails")) return 2;
  const auto committed = bf::AssetPath(bf::kThumbnailSheetPath);
  if (!committed) {
    std::fprintf(stderr, "make_thumbnails: no assets folder\n");
    return 1;
  }
  if (command.out.empty()) command.out = *committed;
  bf::SpriteAtlas atlas;
  BuildGameAtlas(atlas);
  // Plain rows: the sheet is decoded at every start, and a phone's browser spent most of that
  // undoing row filters.
  return command.WriteOrCheck(bf::DrawStageThumbnails(atlas), "make_thumbnails", "maps",
                              bf::PngRows::kPlain);
}
