/*
 * Keeps stages as JSON files in one folder. List gathers the names and passes each through Open,
 * so a file that cannot be read lands in skipped with its reason and the rest go on. Save picks a
 * name if given none, puts the tileset beside the stage and writes the stage itself last. Open,
 * Save and Remove all ask FileNameFits, which admits no slash and no dot but the ending's, so a
 * name cannot lead out of the folder.
 */
#include "maps/stage_shelf.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "maps/map_checker.h"
#include "maps/map_writer.h"

namespace bf::maps {
namespace {

namespace fs = std::filesystem;

// Longest name before ".json"; FileStem stays 4 under it to leave room for a number up to "-999".
constexpr std::size_t kMaxStem = 32;

// Written whole under a temporary name, synced, then renamed over: a stage is never half saved.
bool WriteWhole(const fs::path& path, const std::string& text, std::string& fault) {
  // Beside the target, so the rename stays in one folder and replaces the old file in one step.
  // The ending also keeps List from taking a leftover for a stage.
  const fs::path temporary = path.string() + ".part";
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    fault = "cannot write " + path.filename().string() + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Synced before the rename, or a crash could leave the final name on contents that never reached
  // the disk.
  const bool written = done == text.size() && ::fdatasync(fd) == 0;
  // Kept because close may overwrite errno before the message is built.
  const int error = errno;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    fault =
        "cannot write " + path.filename().string() + ": " + std::strerror(written ? errno : error);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool StageShelf::FileNameFits(const std::string& file) {
  if (!file.ends_with(".json") || file.size() <= 5 || file.size() > kMaxStem + 5) return false;
  return std::all_of(file.begin(), file.end() - 5, [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-';
  });
}

// Each stretch of other characters becomes one hyphen, with none at either end of the name: "My
// Stage #2" gives "my-stage-2". A name without an ASCII letter or digit gives "stage".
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
  if (stem.size() > kMaxStem - 4) stem.resize(kMaxStem - 4);
  return stem.empty() ? "stage" : stem;
}

std::vector<ShelfStage> StageShelf::List(std::vector<std::string>& skipped) const {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::string file = it->path().filename().string();
    if (file.ends_with(".json")) files.push_back(file);
  }
  // Directory order is unspecified; sorting settles both the list's order and which files fall
  // past the limit.
  std::sort(files.begin(), files.end());
  std::vector<ShelfStage> stages;
  for (const std::string& file : files) {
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
  const fs::path path = folder_ / file;
  std::error_code error;
  // symlink_status does not follow links, so a link to a plain file is refused as well.
  if (!fs::is_regular_file(fs::symlink_status(path, error))) {
    fault = "not a plain file";
    return false;
  }
  std::string text;
  if (!MapChecker::ReadFile(path, text)) {
    fault = "unreadable or over 1 MiB";
    return false;
  }
  return OwnStage::Read(text, out, fault);
}

// An empty file asks for a new name; a given one is written over. file is set only after the stage
// is written, so a failed save leaves it as it was.
bool StageShelf::Save(const OwnStage& stage, std::string& file, std::string& fault,
                      const fs::path& tilesPng) const {
  if (!OwnStage::NameFits(stage.name)) {
    fault = "the stage needs a name of 1 to " + std::to_string(OwnStage::kMaxName) +
            " letters, digits or blanks";
    return false;
  }
  std::error_code error;
  fs::create_directories(folder_, error);
  if (!fs::is_directory(folder_, error)) {
    fault = "cannot make the folder " + folder_.filename().string();
    return false;
  }
  std::string name = file;
  if (name.empty()) {
    const std::string stem = FileStem(stage.name);
    name = stem + ".json";
    for (int n = 2; fs::exists(folder_ / name, error) && n < 1000; ++n)
      name = stem + "-" + std::to_string(n) + ".json";
  }
  if (!FileNameFits(name)) {
    fault = "\"" + name + "\" is not a stage file name";
    return false;
  }
  // Tiled opens the stage only with its tileset (and draws it only with the picture) beside.
  if (!fs::exists(folder_ / "tiles.tsj", error) &&
      !WriteWhole(folder_ / "tiles.tsj", MapWriter::TilesetJson(), fault))
    return false;
  // The copy's result is not looked at: the stage is saved even when the picture cannot be.
  if (!tilesPng.empty() && !fs::exists(folder_ / "tiles.png", error))
    fs::copy_file(tilesPng, folder_ / "tiles.png", error);
  if (!WriteWhole(folder_ / name, stage.Write(), fault)) return false;
  file = name;
  return true;
}

bool StageShelf::Remove(const std::string& file, std::string& fault) const {
  std::error_code error;
  // remove also returns false when there was no such file, so that counts as a failure too.
  if (!FileNameFits(file) || !fs::remove(folder_ / file, error)) {
    fault = "cannot remove " + file;
    return false;
  }
  return true;
}

}  // namespace bf::maps
