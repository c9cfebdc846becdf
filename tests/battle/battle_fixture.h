#pragma once
// A headless battle field: the controller with its pools, map root and map-cell template, 56
// tile sprites, and a temporary assets folder for maps written by the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/block.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "battle/game_pool.h"
#include "enemies/level_manager.h"
#include "platform/core/resources.h"
#include "platform/engine.h"
#include "platform/physics/box_shape.h"
#include "platform/render/sprite_view.h"
#include "scene/battle_templates.h"
#include "services/ads_manager.h"
#include "ui/popup_page.h"
#include "ui/ui_manager.h"

#include "platform/core/static_resets.h"

namespace bf::test {

/// A map of `height` x `width` cells, codes row by row.
struct Grid {
  int height = 56, width = 56;
  std::vector<std::uint64_t> codes = std::vector<std::uint64_t>(56 * 56, 0);
  Grid() = default;
  Grid(int h, int w) : height(h), width(w), codes(static_cast<std::size_t>(h * w), 0) {}
  Grid& Put(int row, int col, std::uint64_t code) {
    codes[static_cast<std::size_t>(col + row * width)] = code;
    return *this;
  }
  /// A 2 x 2 picture: `topLeft`, +1 to its right, +14 and +15 below (the tileset's layout).
  Grid& Picture(int row, int col, std::uint64_t topLeft) {
    return Put(row, col, topLeft)
        .Put(row, col + 1, topLeft + 1)
        .Put(row + 1, col, topLeft + 14)
        .Put(row + 1, col + 1, topLeft + 15);
  }
};

inline std::string DataText(const std::vector<std::uint64_t>& codes) {
  std::string out = "[";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i) out += ",";
    out += std::to_string(codes[i]);
  }
  return out + "]";
}

/// A Tiled-like map with the named layers, in order.
inline std::string MapText(const std::vector<std::pair<std::string, Grid>>& layers) {
  const int h = layers.empty() ? 56 : layers.front().second.height;
  const int w = layers.empty() ? 56 : layers.front().second.width;
  std::string out = "{\"type\":\"map\",\"height\":" + std::to_string(h) +
                    ",\"width\":" + std::to_string(w) + ",\"layers\":[";
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (i) out += ",";
    out += "{\"name\":\"" + layers[i].first +
           "\",\"type\":\"tilelayer\",\"data\":" + DataText(layers[i].second.codes) + "}";
  }
  return out + "]}";
}

class BattleFixture : public ::testing::Test {
 protected:
  Engine engine;
  std::string originalAssets = AssetsDir();
  std::filesystem::path assets;
  GameController* controller = nullptr;
  Object* gameMap = nullptr;

  void SetUp() override {
    StaticResets::ResetAll();
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string templ = (base / "bf_battle_XXXXXX").string();
    assets = mkdtemp(templ.data());
    std::filesystem::create_directories(assets / "Maps");
    SetAssetsDir(assets.string());
    for (int code = 1; code <= 56; ++code) {
      engine.atlas.AddSprite({"Tile-" + std::to_string(code), 0, 0, 8, 8, 0.5f, 0.5f});
    }
    Scene& scene = engine.scene;
    scene.BeginLoad();
    scene.CreateObject("GamePool").Add<GamePool>();
    Object& ingame = scene.CreateObject("IngameObjects");
    gameMap = &scene.CreateObject("GameMap", &ingame);
    controller = &scene.CreateObject("GameController").Add<GameController>();
    controller->IngameObjects = &ingame;
    controller->GameMap = gameMap;
    controller->BlockPrefab = &BlockTemplate();
    for (int code = 1; code <= 56; ++code) {
      controller->ImgsBlock.push_back(engine.atlas.Find("Tile-" + std::to_string(code)));
    }
    ExtendScene(scene);
    scene.EndLoad();
    // Map tests build without a battle: the map root must be awake.
    ingame.Activate();
  }

  /// More scene for a derived fixture, made inside the same load.
  virtual void ExtendScene(Scene&) {}

  void TearDown() override {
    SetAssetsDir(originalAssets);
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
    StaticResets::ResetAll();
  }

  void WriteMap(int stage, const std::string& text) {
    std::ofstream(assets / "Maps" / ("Map" + std::to_string(stage) + ".json")) << text;
  }

  void Frames(float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
  }

  /// Active map cells, in the order of the map root's children.
  std::vector<Block*> ActiveBlocks() const {
    std::vector<Block*> out;
    for (Object* child : gameMap->Children()) {
      if (child->IsActive()) out.push_back(child->Get<Block>());
    }
    return out;
  }

  /// The world position of cell (row, col) of the current map.
  Vec2 CellPos(int row, int col) const {
    return Vec2(col * controller->BlockSize, -row * controller->BlockSize) - controller->Margin;
  }
};

}  // namespace bf::test
