#pragma once
// Where a window returns to when it is neither minimised nor maximised, and its show state. The
// rectangle follows the rule of every window rectangle (Wnd.h): the outer rectangle, frame
// included, in screen coordinates for a top-level window and in the parent's client coordinates
// for a child; so what GetWindowPlacement answers, SetWindowPlacement and MoveWindow take back
// unchanged.
#include "platform/ui/WinDefs.h"

struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition{-1, -1};
    POINT ptMaxPosition{-1, -1};
    RECT rcNormalPosition{};
};

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);
