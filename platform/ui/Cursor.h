#pragma once
// Mouse cursors: the system's standard shapes and the program's own cursor pictures, registered
// at start-up by id as small pictures drawn in text. SetCursor shows a cursor over the window
// under the mouse until the next SetCursor, as a window does while it tracks the mouse.
#include "platform/ui/Resources.h"


// The standard cursors.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)

namespace dv {
// Registers cursor resource `id` of the program: `rows` are `height` strings of equal length,
// 'X' a black pixel, '.' a white one, anything else transparent; (hotX, hotY) the point that
// aims. The rows must outlive the program's use of the cursor.
void RegisterCursorResource(UINT id, const char* const* rows, int height, int hotX, int hotY);
struct CursorResourceRegistrar {
    CursorResourceRegistrar(UINT id, const char* const* rows, int height, int hotX, int hotY)
    {
        RegisterCursorResource(id, rows, height, hotX, hotY);
    }
};
} // namespace dv

// A standard cursor (any module) or a registered cursor of the program; null when there is
// none. Cursors are shared and live with the process.
HCURSOR LoadCursor(HINSTANCE module, LPCTSTR name);
// Shows the cursor over the window under the mouse; answers the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
