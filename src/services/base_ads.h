#pragma once
// An empty scene component kept for scenes that name it; no provider derives from it.

#include "platform/core/component.h"

namespace bf {

class BaseAds : public Component {};

}  // namespace bf
