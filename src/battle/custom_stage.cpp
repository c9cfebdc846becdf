/*
 * Holds the own stage that battles are played on and keeps best scores in the preferences by
 * content hash. Play and Clear change the stage and the unstored roster number together.
 */
#include "battle/custom_stage.h"

#include "battle/game_data.h"
#include "maps/stage_code.h"
#include "platform/engine.h"

namespace bf {
namespace {
constexpr const char* kBestKey = "OwnBest-";
}  // namespace

void CustomStage::Play(const maps::OwnStage& stage) {
  current_ = Infor{ToMapFile(stage.map), stage.roster, stage.name, stage.ContentHash(),
                   maps::StageCode::Encode(stage)};
  GameData::PlayWithoutStoring(stage.roster);
}

void CustomStage::Clear() {
  // With no own stage set, a roster number given for the run stays untouched.
  if (!current_) return;
  current_.reset();
  GameData::PlayWithoutStoring(0);
}

MapFile CustomStage::ToMapFile(const maps::StageMap& map) {
  MapFile file;
  file.height = maps::kMapSize;
  file.width = maps::kMapSize;
  for (int l = 0; l < 3; ++l) file.layers.push_back({maps::kLayerNames[l], map.layers[l]});
  return file;
}

int CustomStage::BestScore(const std::string& hash) {
  return GetPrefs().ReadInt(kBestKey + hash, 0);
}

void CustomStage::RecordScore(const std::string& hash, int score) {
  if (score > BestScore(hash)) GetPrefs().WriteInt(kBestKey + hash, score);
}

}  // namespace bf
