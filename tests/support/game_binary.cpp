/*
 * Runs the game through the shell with both output streams sent to files, then reads those files
 * back into the result.
 */
#include "support/game_binary.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace bf::test {

GameRun RunGame(const std::filesystem::path& dir, const std::string& args) {
  const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
  const std::string command = std::string(BRICKFIRE_BINARY_DIR) + "/brickfire --data-dir " +
                              (dir / "data").string() + " " + args + " >" + out + " 2>" + err;
  GameRun run;
  // Blocks until the command has ended, so both files are complete when they are read below.
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace bf::test
