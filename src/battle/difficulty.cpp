#include "battle/difficulty.h"

#include "platform/engine.h"

namespace bf {
namespace {

// Easy gives a player half as long again between shots to come out of cover; Hard cuts a
// third off, which the early stages' sparing tanks feel and the late ones' barrage shows.
constexpr float kFactors[Difficulty::kLevels] = {1.5f, 1.0f, 0.67f};
constexpr std::string_view kNames[Difficulty::kLevels] = {"easy", "normal", "hard"};
constexpr std::string_view kTitles[Difficulty::kLevels] = {"EASY", "NORMAL", "HARD"};

}  // namespace

Difficulty::Level Difficulty::Current() {
  if (unstored_) return *unstored_;
  return static_cast<Level>(GetPrefs().ReadIntIn(kKey, Easy, Hard, Normal));
}

void Difficulty::Set(Level level) {
  unstored_.reset();
  GetPrefs().WriteInt(kKey, level);
}

float Difficulty::FirePeriodFactor(Level level) {
  return kFactors[level];
}

std::string_view Difficulty::Name(Level level) {
  return kNames[level];
}

std::string_view Difficulty::Title(Level level) {
  return kTitles[level];
}

std::optional<Difficulty::Level> Difficulty::Parse(std::string_view name) {
  for (int l = 0; l < kLevels; ++l) {
    if (kNames[l] == name) return static_cast<Level>(l);
  }
  return std::nullopt;
}

}  // namespace bf
