#pragma once
// The player's own stages in one folder (the data folder's "stages"): listed, opened, saved
// whole, each a Tiled map beside the tileset Tiled needs to draw it.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "maps/own_stage.h"

namespace bf {

/// One stage of the folder as listed.
struct ShelfStage {
  std::string file;  ///< its file name in the folder, "name.json"
  maps::OwnStage stage;
  std::vector<std::string> faults;  ///< the rules it breaks: saved, but not played
};

class StageShelf {
 public:
  /// A folder holds at most this many stages; more are left out of the list.
  static constexpr std::size_t kMaxStages = 200;

  explicit StageShelf(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& Folder() const { return folder_; }

  /// The stages in the folder, by file name. A file that is not a stage of ours adds one line
  /// "FILE: fault" to `skipped` and is left out.
  std::vector<ShelfStage> List(std::vector<std::string>& skipped) const;
  /// Opens one stage by its file name (a plain "name.json", nothing that leaves the folder).
  bool Open(const std::string& file, maps::OwnStage& out, std::string& fault) const;
  /// Saves `stage` whole under `file`, or under a new name made from its name when `file` is
  /// empty (then set). Writes the tileset beside it when missing, and its picture from
  /// `tilesPng` when given. False with one sentence in `fault`; an old file stays as it was.
  bool Save(const maps::OwnStage& stage, std::string& file, std::string& fault,
            const std::filesystem::path& tilesPng = {}) const;
  /// Removes a stage's file.
  bool Remove(const std::string& file, std::string& fault) const;

  /// True for a file name this folder's stages may have: [a-z0-9-]+ then ".json".
  static bool FileNameFits(const std::string& file);
  /// A file name from a stage's name ("My Fort!" -> "my-fort").
  static std::string FileStem(const std::string& name);

 private:
  std::filesystem::path folder_;
};

}  // namespace bf
