#pragma once
// Every UI widget at once, for scene code that builds whole screens.

#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/ui_scroll_view.h"
#include "platform/ui_text.h"
