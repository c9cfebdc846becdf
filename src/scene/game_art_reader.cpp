#include "scene/game_art_reader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace {

constexpr const char* kTag = "art";
constexpr const char* kPaletteName = "brickfire";

}  // namespace

void GameArtReader::ReadNext() {
  if (Done()) return;
  if (!begun_) {
    begun_ = true;
    if (!Begin()) {
      ok_ = false;
      files_.clear();
    }
    return;
  }
  const std::string relative = "art/" + files_[next_++];
  auto text = bf::LoadTextResource(relative);
  if (!text) {
    ok_ = false;  // LoadTextResource has logged why
    return;
  }
  std::string error;
  if (!art_.Parse(*text, relative, &error)) {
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
  std::sort(files_.begin(), files_.end());
  return true;
}
