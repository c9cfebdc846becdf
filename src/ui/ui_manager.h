#pragma once
// The screens of the game: for now only the popup page the battle controller opens.

#include "battle/manual_singleton.h"

namespace bf {

class PopupPage;

class UiManager : public ManualSingleton<UiManager> {
 public:
  bf::PopupPage* PopupPage = nullptr;
};

}  // namespace bf
