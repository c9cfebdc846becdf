#pragma once
// The common base of the three pages: the level page, the game page and the popup page.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

/// A page is switched on and off whole: showing it activates its object.
class PageBase : public Component {
 public:
  virtual void Show() { GetObject().Activate(); }
  virtual void Hide() { GetObject().Deactivate(); }
};

}  // namespace bf
