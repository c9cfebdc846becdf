#pragma once
// The stage-selection page, where the app opens.

#include "ui/page_base.h"

namespace bf {

/// The back key quits the app, but only while this page is shown (its per-frame step runs
/// only then).
class LevelPage : public PageBase {
 public:
  void OnUpdate() override;
};

}  // namespace bf
