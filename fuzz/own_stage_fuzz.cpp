// The reading of a player's own stage: as a file in the stages folder and as a share code.
// fuzz-seeds: tests/maps/data/*.json

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "maps/own_stage.h"
#include "maps/stage_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bf::maps::OwnStage stage;
  std::string fault;
  if (bf::maps::OwnStage::Read(text, stage, fault)) stage.Rules();
  bf::maps::StageCode::Decode(text, stage, fault);
  // Raw bytes under a right check sum reach the run reader too.
  bf::maps::StageCode::Decode(bf::maps::StageCode::Pack({data, data + size}), stage, fault);
  return 0;
}
