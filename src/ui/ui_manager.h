#pragma once
// The screens of the game, and the popup page the battle controller opens.

#include "battle/manual_singleton.h"

namespace bf {

class PopupPage;

/// The back key pauses a running battle and resumes a paused one.
class UiManager : public ManualSingleton<UiManager> {
 public:
  bf::PopupPage* PopupPage = nullptr;

  void OnUpdate() override;
};

}  // namespace bf
