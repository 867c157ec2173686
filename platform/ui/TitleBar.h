#pragma once
// What a window manager's title bar needs to show a caption whole.
#include "platform/base/String.h"

namespace dv {

// The narrowest width (pixels) of a top-level window whose title bar shows `caption` whole. Window
// managers draw the caption in the desktop's bold sans font beside the window's icon and three
// buttons (minimise, maximise, close), which they give dialogs too, whatever the window asks for.
int CaptionWindowWidth(const CString& caption);

} // namespace dv
