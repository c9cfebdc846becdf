// Art files: alone against the game's palette, and after the game's own art (so inputs can
// derive from real pictures); every picture that parses is drawn.
// fuzz-seeds: assets/art/*.txt

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/text_art.h"
#include "scene/game_art.h"

namespace {

// Reads the art folder's first readable .palette file once and keeps it for later inputs. The
// error_code makes a missing folder look empty instead of throwing, so the result is then an empty
// string, which LLVMFuzzerInitialize checks for.
const std::string& PaletteText() {
  static const std::string text = [] {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(bf::AssetsDir() + "/art", ec)) {
      if (entry.path().extension() != ".palette") continue;
      std::string error;
      if (auto read = bf::ReadFileText(entry.path().string(), 1 << 20, &error)) return *read;
    }
    return std::string();
  }();
  return text;
}

const bf::TextArt& GameArt() {
  static const bf::TextArt art = [] {
    bf::TextArt loaded;
    LoadGameArt(loaded);
    return loaded;
  }();
  return art;
}

// Draws only the pictures this text added. If art held 40 before and Parse adds one, the loop
// draws index 40 alone, so the game's own pictures are not redrawn for each input.
void ParseAndDraw(bf::TextArt& art, std::string_view text) {
  const std::size_t before = art.Images().size();
  std::string error;
  if (!art.Parse(text, "fuzz.txt", &error)) return;
  for (std::size_t i = before; i < art.Images().size(); ++i) art.ToImage(art.Images()[i]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bf::SetLogToStderr(false);
  // These calls also fill both statics before the first input, so a missing art folder stops the
  // run at once.
  if (PaletteText().empty() || GameArt().Images().empty()) {
    std::fprintf(stderr, "text_art_fuzz: no game art in %s\n", bf::AssetsDir().c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bf::TextArt& game = GameArt();
  bf::TextArt alone;
  std::string error;
  if (alone.LoadPalette(game.PaletteName(), PaletteText(), "fuzz.palette", &error)) {
    ParseAndDraw(alone, text);
  }
  // Parse adds to the art it is given, so it works on a copy and the shared game art stays the
  // same for the next input.
  bf::TextArt after = game;
  ParseAndDraw(after, text);
  return 0;
}
