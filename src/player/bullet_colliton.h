#pragma once
// A marker kept with the shell's scene; it has no behaviour.

#include "platform/core/component.h"

namespace bf {

class BulletColliton : public Component {};

}  // namespace bf
