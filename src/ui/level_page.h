#pragma once
// The stage-selection page, where the app opens.

#include "ui/page_base.h"

namespace bf {

class UiText;

/// The back key closes a menu page over it, else quits the app, but only while this page is
/// shown (its per-frame step runs only then). CONTINUE starts the first stage not cleared
/// from the last one played on; a label counts the stages cleared.
class LevelPage : public PageBase {
 public:
  /// "N / 100 CLEARED"; may be null.
  UiText* TxtCleared = nullptr;

  void OnActivate() override { ShowCleared(); }
  void OnUpdate() override;
  void ShowCleared();
  void OnContinueClick();
  /// The quit button (desktop only).
  void OnQuitClick();
};

}  // namespace bf
