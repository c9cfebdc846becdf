#pragma once
// The pixel sizes of the store screenshots, kept with the scene.

#include <vector>

#include "platform/core/component.h"
#include "ui/size_infor.h"

namespace bf {

/// The screenshot tool (tools/store_shots) renders the chosen moments at these sizes.
class PublishCapture : public Component {
 public:
  float tempTimeScale = 1;
  std::vector<SizeInfor> InforOfDevices{
      {"IPad", 2048, 2732}, {"IphoneX", 1242, 2688}, {"Iphone", 1242, 2208}};
};

}  // namespace bf
