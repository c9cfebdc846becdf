/*
 * Feeds the palette and the art files to a TextArt in small steps, one for each call of ReadNext.
 * The first call runs Begin, which loads the palette and lists the files; later calls open the
 * current file or go on with it, and next_ moves on once it is finished or has failed. Callers
 * repeat until Done, then ask Ok.
 */
#include "scene/game_art_reader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace {

constexpr const char* kTag = "art";
constexpr const char* kPaletteName = "brickfire";
// The largest file takes longer than a browser's slice: read in pieces of lines, a piece
// stays well under a millisecond on a desktop.
constexpr std::size_t kLinesAPiece = 64;

}  // namespace

void GameArtReader::ReadNext() {
  if (Done()) return;
  if (!begun_) {
    begun_ = true;
    if (!Begin()) {
      ok_ = false;
      // With the list empty, Done holds at once (0 >= 0), so no file is parsed without a palette.
      files_.clear();
    }
    return;
  }
  // While a file is half read, art_ holds its text and next_ still points at it, so it must not be
  // loaded again.
  if (!art_.Parsing()) {
    const std::string relative = "art/" + files_[next_];
    auto text = bf::LoadTextResource(relative);
    if (!text) {
      ++next_;
      ok_ = false;  // LoadTextResource has logged why
      return;
    }
    art_.BeginParse(std::move(*text), relative);
  }
  std::string error;
  const bf::TextArt::Piece piece = art_.ParseLines(kLinesAPiece, &error);
  if (piece == bf::TextArt::Piece::kMore) return;
  ++next_;
  if (piece == bf::TextArt::Piece::kFailed) {
    bf::LogError(kTag, error + "; the file's pictures are left out");
    ok_ = false;
  }
}

bool GameArtReader::Begin() {
  const std::string paletteFile = std::string("art/") + kPaletteName + ".palette";
  auto paletteText = bf::LoadTextResource(paletteFile);
  if (!paletteText) return false;  // LoadTextResource has logged why
  std::string error;
  if (!art_.LoadPalette(kPaletteName, *paletteText, paletteFile, &error)) {
    bf::LogError(kTag, error);
    return false;
  }
  auto folder = bf::AssetPath("art");
  if (!folder) return false;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
    if (entry.path().extension() == ".txt") files_.push_back(entry.path().filename().string());
  }
  if (ec || files_.empty()) {
    bf::LogError(kTag, "no art files (*.txt) in " + *folder);
    return false;
  }
  // Directory iteration has no set order; sorting makes the reading order the same everywhere.
  std::sort(files_.begin(), files_.end());
  return true;
}
