// make_icons: draws the game's icon from its own art (the player's tank on a brick wall) and
// writes it in the sizes desktops and phones ask for.
//
//   make_icons DIR        writes DIR/NxN.png for every size, and DIR/maskable-NxN.png for a
//                         phone's home screen, which crops the picture to its own shape
//   make_icons --check DIR  exit 1 when a picture in DIR differs from what the art gives

#include <cstdio>
#include <string>
#include <vector>

#include "committed_picture.h"
#include "platform/render/png_writer.h"
#include "platform/render/text_art.h"
#include "scene/game_art.h"

namespace {

constexpr int kArtSize = 32;
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 180, 192, 256, 512};
// A maskable icon keeps what matters inside the middle circle of 80% of its side: the bricks
// run to the edges and the frame with the tank sits well inside.
constexpr int kMaskableArtSize = 48;
constexpr int kMaskableFrame = 11;
constexpr int kMaskableSizes[] = {192, 512};

// Bricks behind, a dark frame inside them (`frame` pixels from each edge), the tank on top.
bool DrawIcon(const bf::TextArt& art, int artSize, int frame, bf::Image& out) {
  const bf::TextArtImage* brick = art.Find("Tile-9");
  const bf::TextArtImage* tank = art.Find("Tank1-1-a");
  if (!brick || !tank) {
    std::fprintf(stderr, "make_icons: the art has no Tile-9 or Tank1-1-a\n");
    return false;
  }
  out = bf::Image(artSize, artSize);
  for (int y = 0; y < artSize; y += brick->height) {
    for (int x = 0; x < artSize; x += brick->width) art.Blit(*brick, out, x, y);
  }
  const std::uint32_t ink = art.Palette()['k'];
  for (int y = frame; y < artSize - frame; ++y) {
    for (int x = frame; x < artSize - frame; ++x) {
      std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * artSize + x) * 4];
      p[0] = ink >> 24, p[1] = ink >> 16, p[2] = ink >> 8, p[3] = 255;
    }
  }
  art.Blit(*tank, out, (artSize - tank->width) / 2, (artSize - tank->height) / 2);
  return true;
}

bf::Image Scaled(const bf::Image& art, int size) {
  bf::Image out(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int sx = x * art.width / size, sy = y * art.height / size;
      for (int c = 0; c < 4; ++c) {
        out.rgba[(static_cast<std::size_t>(y) * size + x) * 4 + c] =
            art.rgba[(static_cast<std::size_t>(sy) * art.width + sx) * 4 + c];
      }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: make_icons DIR | make_icons --check DIR\n");
    return 2;
  }
  const std::string dir = argv[argc - 1];
  bf::TextArt art;
  bf::Image icon;
  bf::Image maskable;
  if (!LoadGameArt(art) || !DrawIcon(art, kArtSize, 3, icon) ||
      !DrawIcon(art, kMaskableArtSize, kMaskableFrame, maskable)) {
    return 1;
  }
  struct Picture {
    std::string name;
    const bf::Image* art;
    int size;
  };
  std::vector<Picture> pictures;
  for (const int size : kSizes) pictures.push_back({"", &icon, size});
  for (const int size : kMaskableSizes) pictures.push_back({"maskable-", &maskable, size});
  int stale = 0;
  for (const auto& [prefix, source, size] : pictures) {
    const std::string path =
        dir + "/" + prefix + std::to_string(size) + "x" + std::to_string(size) + ".png";
    const bf::Image picture = Scaled(*source, size);
    if (!check) {
      if (!bf::WritePng(picture, path)) return 1;
      continue;
    }
    if (!bf::tools::FileHolds(path, picture)) {
      std::fprintf(stderr, "%s does not match the art; run make_icons %s\n", path.c_str(),
                   dir.c_str());
      ++stale;
    }
  }
  return stale ? 1 : 0;
}
