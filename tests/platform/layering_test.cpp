// The layering check run on small trees of its own: the real tree only ever shows it passing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace bf {
namespace {

namespace fs = std::filesystem;

// Builds a small source tree in a temporary folder and runs a copy of the real script on it, so a
// rule can be broken without touching the project. The folder's name holds only the process id,
// which is enough because the tests of one process run one after another and SetUp empties it.
class Layering : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("brickfire-layering-" + std::to_string(::getpid()));

  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(root / "scripts");
    // Check neither passes a path nor changes directory, so the place of this copy is what ties
    // the script to the small tree.
    fs::copy_file(fs::path(BRICKFIRE_SOURCE_DIR) / "scripts/check_layers.sh",
                  root / "scripts/check_layers.sh");
    // A tree that keeps every rule: a room on core, the engine object, a game folder on both.
    Write("src/platform/core/log.h", "#include <string>\n");
    Write("src/platform/render/image.h", "#include \"platform/core/log.h\"\n");
    Write("src/platform/engine.h", "#include \"platform/render/image.h\"\n");
    // No block.h is ever written and the tree still passes: includes are judged by their text, not
    // by whether the file exists.
    Write("src/battle/block.cpp",
          "#include \"battle/block.h\"\n#include \"platform/engine.h\"\n#include \"block.h\"\n");
  }
  void TearDown() override { fs::remove_all(root); }

  // The parent folders come first because a stream does not create them. A file already there is
  // replaced.
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  }

  // The check's exit status and what it printed.
  std::pair<int, std::string> Check() {
    // Going through bash means the copy needs no execute permission, and 2>&1 brings error output
    // into the same pipe.
    const std::string command = "bash " + (root / "scripts/check_layers.sh").string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    // pclose gives a wait status, not an exit code. A script ended by a signal becomes -1, which
    // neither test accepts.
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }
};

TEST_F(Layering, PassesATreeThatKeepsTheRules) {
  const auto [status, out] = Check();
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "layering: ok\n");
}

TEST_F(Layering, NamesEachFaultWithItsFileAndRule) {
  struct Case {
    const char* file;
    const char* text;
    // A part of the expected output. The object.cpp case starts with an empty line so that the
    // reported line number must be 2, and the cases with empty text show that a folder without a
    // rule is a fault by itself.
    const char* said;
  } cases[] = {
      {"src/platform/render/camera.h", "#include \"platform/ui/ui_canvas.h\"\n",
       "src/platform/render/camera.h:1 includes \"platform/ui/ui_canvas.h\": platform/render may "
       "include only: platform/core"},
      {"src/platform/core/object.cpp", "\n#include \"platform/engine.h\"\n",
       "src/platform/core/object.cpp:2 includes \"platform/engine.h\": platform/core may include "
       "only: nothing else"},
      {"src/platform/ui/ui_text.h", "#include \"ui/score_view.h\"\n", "platform/ui may include"},
      {"src/services/ads.cpp", "#include \"battle/block.h\"\n", "services may include only"},
      {"src/maps/stage_map.h", "#include \"battle/tile_codes.h\"\n", "maps may include only"},
      {"src/battle/grid.cpp", "#include \"tools/art.h\"\n", "which is in no folder of src/"},
      {"src/maps/stage_map.cpp", "#include \"../battle/block.h\"\n", "climbs out"},
      {"src/battle/grid.cpp", "#include \"maps/../platform/sdl/sdl_window.h\"\n", "climbs out"},
      {"src/battle/grid.cpp", "#include \"src/platform/core/log.h\"\n", "climbs out"},
      {"src/gadgets/gadget.cpp", "", "src/gadgets has no rule"},
      {"src/platform/sound/voice.cpp", "", "src/platform/sound has no rule"},
      {"src/battle/grid.cpp", "#include <SDL.h>\n", "SDL is included outside src/platform/sdl"},
  };
  for (const Case& c : cases) {
    // Called again by hand to rebuild the clean tree, so only this case's fault is in it and the
    // previous one cannot cause the failure.
    SetUp();
    Write(c.file, c.text);
    const auto [status, out] = Check();
    EXPECT_EQ(status, 1) << c.file << ": " << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << c.file << ": " << out;
    // The script must not report a fault and still claim success.
    EXPECT_EQ(out.find("layering: ok"), std::string::npos) << c.file;
  }
}

}  // namespace
}  // namespace bf
