#include "battle/block.h"

#include <charconv>
#include <string>

#include "battle/game_controller.h"
#include "platform/sprite_renderer.h"

namespace bf {
namespace {

// Writes `value` at `out`; returns the end. Map names stay short enough to need no heap.
char* WriteInt(char* out, char* end, int value) {
  return std::to_chars(out, end, value).ptr;
}

}  // namespace

void Block::OnCreate() {
  renderer_ = GetObject().GetComponent<SpriteRenderer>();
}

void Block::Init(int id, int row, int coll, std::string_view pre) {
  Object& object = GetObject();
  object.SetTag(pre);
  Row = row;
  Id = id;
  Coll = coll;
  char name[48];
  char* const end = name + sizeof name;
  char* p = name;
  const std::size_t prefix = std::min(pre.size(), sizeof name - 24);
  p = std::copy_n(pre.data(), prefix, p);
  *p++ = '[';
  p = WriteInt(p, end, row);
  *p++ = ',';
  p = WriteInt(p, end, coll);
  *p++ = ']';
  object.SetName(std::string(name, p));
  if (!renderer_) renderer_ = object.GetComponent<SpriteRenderer>();
  GameController* controller = GameController::Instance.Get();
  if (renderer_ && controller) {
    const auto& sprites = controller->ImgsBlock;
    const std::size_t index = static_cast<std::size_t>(id - 1);
    renderer_->sprite = id >= 1 && index < sprites.size() ? sprites[index] : nullptr;
  }
}

void Block::Reset() {
  GameController* controller = GameController::Instance.Get();
  if (!controller) return;
  const int cells[4][2] = {{Row, Coll}, {Row, Coll + 1}, {Row + 1, Coll + 1}, {Row + 1, Coll}};
  for (const auto& cell : cells) {
    if (Block* block = controller->BlockAt(cell[0], cell[1])) block->GetObject().SetActive(true);
  }
}

}  // namespace bf
