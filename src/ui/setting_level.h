#pragma once
// Numbers the stage buttons of the level page once, at start.

#include "platform/core/component.h"

namespace bf {

/// The buttons are the ItemLevel objects under its first child (page by page, each page's
/// buttons in child order): they get the stages 1, 2, 3... without gaps.
class SettingLevel : public Component {
 public:
  void OnStart() override { InitStart(); }
  void InitStart();
};

}  // namespace bf
