#pragma once
// Every UI widget at once, for scene code that builds whole screens.

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_text.h"
