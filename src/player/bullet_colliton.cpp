#include "player/bullet_colliton.h"
