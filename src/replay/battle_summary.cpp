/*
 * Takes a snapshot of the scene's battle and prints it as one line. Of() gathers the figures and
 * calls OutcomeNow() for the result and FieldHash() for the map; Line() formats what the snapshot
 * holds and reads nothing live. Each step copes with a scene that has no controller, so a summary
 * can be asked for at any moment.
 */
#include "replay/battle_summary.h"

#include <cinttypes>
#include <cstdio>
#include <numeric>

#include "battle/block.h"
#include "battle/custom_stage.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "player/player.h"
#include "ui/popup_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Takes the value's bytes lowest first by shifting, so the hash does not depend on the machine's
// byte order; the unsigned product simply wraps.
void Mix(std::uint64_t& hash, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    hash ^= (value >> (8 * i)) & 0xFF;
    hash *= kFnvPrime;
  }
}

}  // namespace

BattleSummary BattleSummary::Of(double startTime) {
  BattleSummary s;
  s.stage = GameData::State();
  s.custom = CustomStage::Current() != nullptr;
  s.time = Engine::Get().clock.Time() - startTime;
  s.score = GameController::Score();
  s.field = FieldHash();
  const GameController* gc = GameController::Instance.Get();
  // With no controller the outcome stays "running" and the counts stay 0, while field holds the
  // bare starting hash.
  if (!gc) return s;
  s.outcome = OutcomeNow();
  s.kills = std::accumulate(gc->Scores.begin(), gc->Scores.end(), 0);
  if (const Player* player = gc->Player1) {
    s.lives = player->Life;
    s.gifts = player->_numGiftCollect;
  }
  return s;
}

std::string BattleSummary::OutcomeNow() {
  const GameController* gc = GameController::Instance.Get();
  if (!gc) return "running";
  if (gc->GameState == 1) return "won";
  if (gc->GameState == 2) return "lost";
  // Declining the revive offer goes straight to the game-over popup.
  const UiManager* ui = UiManager::Instance.Get();
  const PopupPage* popups = ui ? ui->PopupPage : nullptr;
  const bool gameOver = popups && popups->GameoverPopup && popups->GameoverPopup->IsActiveInTree();
  // The popup alone does not decide it: the player must also be out of lives.
  return gameOver && gc->Player1 && gc->Player1->Life <= 0 ? "lost" : "running";
}

std::string BattleSummary::Line() const {
  char line[256];
  const std::string where = custom ? "custom" : std::to_string(stage);
  std::snprintf(line, sizeof line,
                "result: stage=%s outcome=%s time=%.3f score=%d lives=%d kills=%d gifts=%d "
                "field=%016" PRIx64,
                where.c_str(), outcome.c_str(), time, score, lives, kills, gifts, field);
  return line;
}

std::uint64_t BattleSummary::FieldHash() {
  std::uint64_t hash = kFnvOffset;
  const GameController* gc = GameController::Instance.Get();
  if (!gc) return hash;
  for (int r = 0; r < GameController::kGridRows; ++r) {
    for (int c = 0; c < GameController::kGridColumns; ++c) {
      // An empty or inactive cell still mixes in a 0, so a block's position counts as well as its
      // Id.
      const Block* block = gc->BlockAt(r, c);
      const bool there = block && block->GetObject().IsActiveInTree();
      Mix(hash, there ? static_cast<std::uint32_t>(block->Id) : 0u);
    }
  }
  for (const Handle<Block>& stone : gc->RocksProtect) {
    const Block* block = stone.Get();
    Mix(hash, block && block->GetObject().IsActive() ? 1u : 0u);
  }
  return hash;
}

}  // namespace bf
