/*
 * Ties a map cell object to its grid place, tag and sprite. Init may run again on the same object
 * and then rewrites them all, while Reset goes back through the controller's grid.
 */
#include "battle/block.h"

#include <string>

#include "battle/game_controller.h"
#include "platform/render/sprite_view.h"

namespace bf {
void Block::OnCreate() {
  renderer_ = GetObject().Get<SpriteView>();
}

void Block::Init(int id, int row, int coll, std::string_view pre) {
  Object& object = GetObject();
  object.SetTag(pre);
  Row = row;
  Id = id;
  Coll = coll;
  // Short enough for the string's own buffer: a warm map build touches no heap.
  std::string name(pre);
  name += '[';
  name += std::to_string(row);
  name += ',';
  name += std::to_string(coll);
  name += ']';
  object.SetName(std::move(name));
  if (!renderer_) renderer_ = object.Get<SpriteView>();
  GameController* controller = GameController::Instance.Get();
  if (renderer_ && controller) {
    const auto& sprites = controller->ImgsBlock;
    const std::size_t index = static_cast<std::size_t>(id - 1);
    // Code 1 takes sprites[0]. For id 0 the index wraps to a huge number, but the id test comes
    // first and gives no sprite.
    renderer_->sprite = id >= 1 && index < sprites.size() ? sprites[index] : nullptr;
  }
}

void Block::Reset() {
  GameController* controller = GameController::Instance.Get();
  if (!controller) return;
  const int cells[4][2] = {{Row, Coll}, {Row, Coll + 1}, {Row + 1, Coll + 1}, {Row + 1, Coll}};
  for (const auto& cell : cells) {
    if (Block* block = controller->BlockAt(cell[0], cell[1])) block->GetObject().Activate();
  }
}

}  // namespace bf
