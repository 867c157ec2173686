#pragma once
// The numbers of the class library's own commands, strings and child windows. Menus, toolbars,
// accelerators and message maps of the program name them, and stored menus and toolbar tables
// carry the numbers, so they keep their Windows values.
#include "platform/ui/WinDefs.h"

// File commands
inline constexpr UINT ID_FILE_NEW = 0xE100;             // 57600
inline constexpr UINT ID_FILE_OPEN = 0xE101;            // 57601
inline constexpr UINT ID_FILE_CLOSE = 0xE102;           // 57602
inline constexpr UINT ID_FILE_SAVE = 0xE103;            // 57603
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;         // 57604
inline constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;      // 57605
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;     // 57606
inline constexpr UINT ID_FILE_PRINT = 0xE107;           // 57607
inline constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;    // 57608
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;   // 57609
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;       // 57616, the first recent-file entry
inline constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;      // 57631, the last one

// Edit commands
inline constexpr UINT ID_EDIT_COPY = 0xE122;            // 57634
inline constexpr UINT ID_EDIT_CUT = 0xE123;             // 57635
inline constexpr UINT ID_EDIT_PASTE = 0xE125;           // 57637
inline constexpr UINT ID_EDIT_UNDO = 0xE12B;            // 57643

// Window commands
inline constexpr UINT ID_WINDOW_NEW = 0xE130;           // 57648
inline constexpr UINT ID_WINDOW_ARRANGE = 0xE131;       // 57649
inline constexpr UINT ID_WINDOW_CASCADE = 0xE132;       // 57650
inline constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;     // 57651
inline constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;     // 57652
inline constexpr UINT ID_WINDOW_SPLIT = 0xE135;         // 57653

// Application commands
inline constexpr UINT ID_APP_ABOUT = 0xE140;            // 57664
inline constexpr UINT ID_APP_EXIT = 0xE141;             // 57665
inline constexpr UINT ID_HELP_INDEX = 0xE142;           // 57666
inline constexpr UINT ID_HELP = 0xE146;                 // 57670
inline constexpr UINT ID_CONTEXT_HELP = 0xE145;         // 57669

// Pane commands
inline constexpr UINT ID_NEXT_PANE = 0xE150;            // 57680
inline constexpr UINT ID_PREV_PANE = 0xE151;            // 57681

// Bar commands
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;         // 59392
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;      // 59393

// Strings
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;       // 57344, the program's title
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;     // 57345, "Ready"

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
