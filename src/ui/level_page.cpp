#include "ui/level_page.h"

#include "platform/engine.h"

namespace bf {

void LevelPage::OnUpdate() {
  if (GetInput().BackKeyDown()) GetApp().Quit();
}

}  // namespace bf
