#include "ui/buzz_animation.h"

namespace bf {

void BuzzAnimation::End() {}

}  // namespace bf
