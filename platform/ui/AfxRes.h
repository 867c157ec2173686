#pragma once
// The numbers of the framework's own child windows and window list (the commands and strings
// are in FrameworkIds.h). They keep their Windows values, as the program's code names them.
#include "platform/base/FrameworkIds.h"
#include "platform/ui/WinDefs.h"

// Child windows of a frame
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;         // 59392
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;      // 59393
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;      // 59648, the frame's view (or splitter)
inline constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;       // 59903

// The "&Window" popup lists the open windows from this command on.
inline constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;  // 65280

// Activation states (WM_ACTIVATE, CView::OnActivateFrame)
inline constexpr UINT WA_INACTIVE = 0;
inline constexpr UINT WA_ACTIVE = 1;
inline constexpr UINT WA_CLICKACTIVE = 2;

// A resource named by number where a name is expected (a frame's menu).
inline LPCTSTR MAKEINTRESOURCE(UINT id) { return reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(id & 0xFFFF)); }
inline bool IS_INTRESOURCE(LPCTSTR name) { return (reinterpret_cast<UINT_PTR>(name) >> 16) == 0; }
