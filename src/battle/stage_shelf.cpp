/*
 * Manages a folder of stage files, using the plain file name as the key for each stage. Open, Save
 * and Remove all test that name with FileNameFits before they touch the stage's file, which keeps
 * them inside the folder. List goes through Open for each file, so both accept the same stages.
 * Nothing is cached: each call works on the disk as it is, and failures come back as text.
 */
#include "battle/stage_shelf.h"

#include <algorithm>
#include <system_error>

#include "maps/map_json.h"
#include "maps/map_writer.h"
#include "platform/core/kept_file.h"

namespace bf {
namespace {

using maps::MapJson;
using maps::MapWriter;
using maps::OwnStage;

namespace fs = std::filesystem;

constexpr std::size_t kMaxStem = 32;

}  // namespace

bool StageShelf::FileNameFits(const std::string& file) {
  // The 5 is the length of ".json", so a whole name has at most 37 characters.
  if (!file.ends_with(".json") || file.size() <= 5 || file.size() > kMaxStem + 5) return false;
  return std::all_of(file.begin(), file.end() - 5, [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-';
  });
}

// Each run of other characters becomes a single dash, and none is kept at either end: "  Two --
// Forts 2!" gives "two-forts-2".
std::string StageShelf::FileStem(const std::string& name) {
  std::string stem;
  for (char ch : name) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    const bool keep = (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
    if (keep)
      stem += ch;
    else if (!stem.empty() && stem.back() != '-')
      stem += '-';
  }
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  // Stops at 28, four short of what FileNameFits allows, which leaves room for characters FreeName
  // may add to find an unused name.
  if (stem.size() > kMaxStem - 4) stem.resize(kMaxStem - 4);
  // A name without a single Latin letter or digit leaves nothing, so it falls back to a fixed
  // stem.
  return stem.empty() ? "stage" : stem;
}

std::vector<ShelfStage> StageShelf::List(std::vector<std::string>& skipped) const {
  std::vector<std::string> files;
  std::error_code error;
  // The error_code forms do not throw: a missing folder gives an empty list, and an error midway
  // ends the walk with the names found so far.
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::string file = it->path().filename().string();
    if (file.ends_with(".json")) files.push_back(file);
  }
  // Directory order is unspecified; sorting also makes it repeatable which stages fall past the
  // limit.
  std::sort(files.begin(), files.end());
  std::vector<ShelfStage> stages;
  for (const std::string& file : files) {
    // Counts stages that opened, so unreadable files take up no places.
    if (stages.size() >= kMaxStages) {
      skipped.push_back(file + ": more than " + std::to_string(kMaxStages) +
                        " stages in the folder; left out");
      continue;
    }
    ShelfStage entry{file, {}, {}};
    std::string fault;
    if (!Open(file, entry.stage, fault)) {
      skipped.push_back(file + ": " + fault);
      continue;
    }
    // Broken rules do not hide a stage; they travel with it for the caller to act on.
    entry.faults = entry.stage.Rules();
    stages.push_back(std::move(entry));
  }
  return stages;
}

bool StageShelf::Open(const std::string& file, OwnStage& out, std::string& fault) const {
  if (!FileNameFits(file)) {
    fault = "not a stage file name (lower-case letters, digits and - before \".json\")";
    return false;
  }
  const std::string path = (folder_ / file).string();
  if (KeptFile::Check(path) != KeptFile::Kind::Regular) {
    fault = "not a plain file";
    return false;
  }
  std::string error;
  const std::optional<std::string> text = KeptFile::Read(path, MapJson::kMaxBytes, &error);
  if (!text) {
    fault = error;
    return false;
  }
  return OwnStage::Read(*text, out, fault);
}

bool StageShelf::Save(const OwnStage& stage, std::string& file, std::string& fault,
                      const fs::path& tilesPng) const {
  if (!OwnStage::NameFits(stage.name)) {
    fault = "the stage needs a name of 1 to " + std::to_string(OwnStage::kMaxName) +
            " letters, digits or blanks";
    return false;
  }
  std::error_code error;
  fs::create_directories(folder_, error);
  // This decides instead of the error from the call above, so a folder that already exists passes.
  if (!fs::is_directory(folder_, error)) {
    fault = "cannot make the folder " + folder_.filename().string();
    return false;
  }
  // Worked on as a copy; the caller's `file` changes only once the stage is written.
  std::string name = file;
  if (name.empty())
    name = fs::path(KeptFile::FreeName((folder_ / FileStem(stage.name)).string(), ".json"))
               .filename()
               .string();
  // Tests a name from the caller and a freshly made one alike.
  if (!FileNameFits(name)) {
    fault = "\"" + name + "\" is not a stage file name";
    return false;
  }
  // Tiled opens the stage only with its tileset (and draws it only with the picture) beside.
  std::string why;
  // Written only when missing, so a tileset already there is left alone.
  if (KeptFile::Check((folder_ / "tiles.tsj").string()) == KeptFile::Kind::Missing &&
      !KeptFile::Replace((folder_ / "tiles.tsj").string(), MapWriter::TilesetJson(), &why)) {
    fault = "cannot write tiles.tsj: " + why;
    return false;
  }
  // The picture is optional: a failed copy does not fail the save.
  if (!tilesPng.empty() && !fs::exists(folder_ / "tiles.png", error))
    fs::copy_file(tilesPng, folder_ / "tiles.png", error);
  if (!KeptFile::Replace((folder_ / name).string(), stage.Write(), &why)) {
    fault = "cannot write " + name + ": " + why;
    return false;
  }
  file = name;
  return true;
}

bool StageShelf::Remove(const std::string& file, std::string& fault) const {
  std::error_code error;
  // fs::remove also returns false when there was no such file, so that counts as a failure too.
  if (!FileNameFits(file) || !fs::remove(folder_ / file, error)) {
    fault = "cannot remove " + file;
    return false;
  }
  return true;
}

}  // namespace bf
