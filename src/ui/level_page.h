#pragma once
// The stage-selection page, where the app opens.

#include "ui/page_base.h"

namespace bf {

/// The back key quits the app, but only while this page is shown (its per-frame step runs
/// only then).
class LevelPage : public PageBase {
 public:
  /// Stage buttons on one page of the strip.
  int StagesPerPage = 20;

  void OnUpdate() override;
  /// Opens on the page of the stage last played (GameData::State()).
  void OnActivate() override;

 private:
  // The back press that led here from a popup must not also quit.
  long openedFrame_ = -1;
};

}  // namespace bf
