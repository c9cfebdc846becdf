/*
 * Saves stages into a temporary folder through StageShelf and reads them back with List and Open.
 * A save with an empty file name picks a fresh one and hands it back, and passing that name in
 * again overwrites the same file. List returns the readable stages, with any broken rules
 * attached, and adds one line to the skipped list for each .json file it can't use.
 */
#include "battle/stage_shelf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "maps/map_writer.h"

namespace bf {
namespace {

namespace fs = std::filesystem;
using maps::MapWriter;
using maps::OwnStage;

class StageShelfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder. The
    // folder is only removed here, so saving has to work when it doesn't exist yet.
    folder_ = fs::temp_directory_path() / ("shelf-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / file) << text;
  }
  fs::path folder_;
};

TEST_F(StageShelfTest, SavesUnderFreshNamesAndListsWhatItSaved) {
  StageShelf shelf(folder_);
  OwnStage stage = OwnStage::Blank();
  stage.name = "My Fort!";
  std::string first, second, fault;
  ASSERT_TRUE(shelf.Save(stage, first, fault)) << fault;
  OwnStage open;  // no cover on the castle's flanks
  open.name = "OPEN";
  OwnStage::RestoreFixed(open.map);
  ASSERT_TRUE(shelf.Save(open, second, fault)) << fault;
  // Starts empty, so this save counts as a new stage. "my-fort.json" is taken and the name gets
  // "-2".
  std::string again;
  ASSERT_TRUE(shelf.Save(stage, again, fault));
  EXPECT_EQ(first, "my-fort.json");
  EXPECT_EQ(again, "my-fort-2.json") << "a new stage never overwrites another";
  EXPECT_TRUE(fs::exists(folder_ / "tiles.tsj")) << "Tiled needs the tileset beside the stage";
  stage.roster = 9;
  ASSERT_TRUE(shelf.Save(stage, first, fault)) << "saving again keeps its file";
  EXPECT_EQ(first, "my-fort.json");

  std::vector<std::string> skipped;
  // The list is ordered by file name, and "-" sorts before ".", so "my-fort-2.json" comes ahead of
  // "my-fort.json".
  const std::vector<ShelfStage> listed = shelf.List(skipped);
  EXPECT_TRUE(skipped.empty());
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].file, "my-fort-2.json");
  EXPECT_EQ(listed[1].stage.roster, 9);
  EXPECT_TRUE(listed[1].faults.empty());
  EXPECT_EQ(listed[2].file, "open.json");
  ASSERT_FALSE(listed[2].faults.empty()) << "a stage that breaks a rule is kept, not played";
  EXPECT_NE(listed[2].faults[0].find("flank"), std::string::npos);
}

TEST_F(StageShelfTest, LeavesHostileFilesOutWithOneLineEach) {
  StageShelf shelf(folder_);
  std::string file, fault;
  ASSERT_TRUE(shelf.Save(OwnStage::Blank(), file, fault));
  Write("broken.json", "{\"type\":");
  Write("deep.json", std::string(5000, '[') + std::string(5000, ']'));
  Write("plain-map.json", MapWriter::MapJson(OwnStage::Blank().map));
  Write("Upper.json", OwnStage::Blank().Write());
  // Reading /dev/zero never reaches an end, so the link has to be refused before its content is
  // read.
  fs::create_symlink("/dev/zero", folder_ / "zero.json");
  Write("notes.txt", "not a stage");
  std::vector<std::string> skipped;
  const std::vector<ShelfStage> listed = shelf.List(skipped);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].file, file);
  // Five lines for six extra files: "notes.txt" is passed over silently because it isn't a .json
  // file.
  ASSERT_EQ(skipped.size(), 5u);
  const char* expected[] = {"Upper.json: not a stage file name", "broken.json: broken JSON",
                            "deep.json: the JSON nests deeper",
                            "plain-map.json:", "zero.json: not a plain file"};
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  for (std::size_t i = 0; i < skipped.size(); ++i)
    EXPECT_EQ(skipped[i].rfind(expected[i], 0), 0u) << skipped[i];
  // Open takes only a plain file name, so a path leading out of the folder is refused.
  EXPECT_FALSE(shelf.Open("../prefs.json", *std::make_unique<OwnStage>(), fault));
}

}  // namespace
}  // namespace bf
