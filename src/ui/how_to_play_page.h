#pragma once
// How to play: the controls of the device in use, what each power-up does, the enemy kinds
// with their points and the castle rule. Shown once at the first start, then from the menu.

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "ui/page_base.h"

namespace bf {

class UiText;

class HowToPlayPage : public PageBase {
 public:
  /// The controls part, one label a line; rewritten when the player moves to another device.
  std::vector<UiText*> controlLines;
  /// Names the device the lines are about.
  UiText* controlsTitle = nullptr;

  void OnActivate() override;
  void OnUpdate() override;
  /// The lines for one device, with the keys as they are bound now.
  static std::vector<std::string> ControlsFor(InputSource device);
  static const char* DeviceTitle(InputSource device);

 private:
  void ShowControls();
  InputSource shown_ = InputSource::Script;
  int bindingsShown_ = -1;
};

}  // namespace bf
