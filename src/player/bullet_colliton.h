#pragma once
// A marker kept with the shell's scene; it has no behaviour.

#include "platform/component.h"

namespace bf {

class BulletColliton : public Component {};

}  // namespace bf
