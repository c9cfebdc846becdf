#pragma once
// The game binary of this build, run as a script runs it.

#include <filesystem>
#include <string>

namespace bf::test {

/// What one run printed and how it ended.
struct GameRun {
  std::string out, err;
  int status = -1;  ///< the exit status; -1 when it did not exit by itself
};

/// Runs brickfire with `--data-dir DIR/data` and `args`; its output goes through files in DIR.
GameRun RunGame(const std::filesystem::path& dir, const std::string& args);
/// A whole text file, "" when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

}  // namespace bf::test
