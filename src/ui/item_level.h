#pragma once
// One stage button of the level page.

#include "platform/core/component.h"

namespace bf {

class UiText;

/// Starts its stage with a full reset. Besides its number it shows the stage's stored best
/// score and a mark once the stage has been cleared.
class ItemLevel : public Component {
 public:
  int Level = 0;
  UiText* TxtLevel = nullptr;
  /// Set by the scene; may be null.
  UiText* TxtBest = nullptr;
  Object* ClearedMark = nullptr;

  void OnActivate() override;
  /// Numbers the button "#<level>" and makes it start that stage. Call once.
  void SetLevel(int _Level);
  void LevelClick();
  /// Shows the stored best score and cleared mark of the stage.
  void ShowRecord();
};

}  // namespace bf
