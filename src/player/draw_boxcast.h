#pragma once
// A probe kind that does nothing; kept so scenes that carry it still load.

#include "platform/core/component.h"

namespace bf {

class DrawBoxcast : public Component {
 public:
  void OnStart() override {}
  void OnContactBegin(BoxShape&) override {}
  void OnContactEnd(BoxShape&) override {}
};

}  // namespace bf
