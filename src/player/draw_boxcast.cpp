#include "player/draw_boxcast.h"
