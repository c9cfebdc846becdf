/*
 * Walks the first child's tree depth first with one shared counter, so the numbering runs on from
 * page to page.
 */
#include "ui/setting_level.h"

#include "platform/core/object.h"
#include "ui/item_level.h"

namespace bf {

namespace {

void Number(Object& parent, int& next) {
  for (Object* child : parent.Children()) {
    if (ItemLevel* item = child->Get<ItemLevel>()) {
      // A numbered button is not searched further, so nothing nested inside it gets a number.
      item->SetLevel(next++);
    } else {
      Number(*child, next);
    }
  }
}

}  // namespace

void SettingLevel::InitStart() {
  const auto& children = GetObject().Children();
  if (children.empty()) return;
  int next = 1;
  Number(*children.front(), next);
}

}  // namespace bf
