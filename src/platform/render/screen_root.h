#pragma once
// The root of a tree drawn in screen pixels by a screen pass, not by the world walk.

#include "platform/core/component.h"

namespace bf {

/// A room above render (the UI) marks its roots with a component derived from this one; the
/// draw collector's world walk leaves their trees to the screen pass.
class ScreenRoot : public Component {};

}  // namespace bf
