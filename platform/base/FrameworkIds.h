#pragma once
// The ids that the application framework itself gives meaning to: its standard commands, its
// status-bar indicators and its own strings. They keep the Windows class library's numbers,
// because menus, accelerators and toolbars of the program name commands by these numbers.
#include "platform/base/Types.h"

// Strings of the application (the program's table may give its own texts).
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;        // 57344, the application's title
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;      // 57345, the status-bar text at rest
inline constexpr UINT AFX_IDS_HELPMODEMESSAGE = 0xE002;  // 57346

// File commands.
inline constexpr UINT ID_FILE_NEW = 0xE100;            // 57600
inline constexpr UINT ID_FILE_OPEN = 0xE101;           // 57601
inline constexpr UINT ID_FILE_CLOSE = 0xE102;          // 57602
inline constexpr UINT ID_FILE_SAVE = 0xE103;           // 57603
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;        // 57604
inline constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;     // 57605
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;    // 57606
inline constexpr UINT ID_FILE_PRINT = 0xE107;          // 57607
inline constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;   // 57608
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;  // 57609
// The recent-file commands: one per entry, the first entry 57616.
inline constexpr UINT ID_FILE_MRU_FIRST = 0xE110;      // 57616
inline constexpr UINT ID_FILE_MRU_FILE1 = ID_FILE_MRU_FIRST;
inline constexpr UINT ID_FILE_MRU_LAST = 0xE11F;       // 57631
// Edit commands.
inline constexpr UINT ID_EDIT_CLEAR = 0xE120;       // 57632
inline constexpr UINT ID_EDIT_CLEAR_ALL = 0xE121;   // 57633
inline constexpr UINT ID_EDIT_COPY = 0xE122;        // 57634
inline constexpr UINT ID_EDIT_CUT = 0xE123;         // 57635
inline constexpr UINT ID_EDIT_FIND = 0xE124;        // 57636
inline constexpr UINT ID_EDIT_PASTE = 0xE125;       // 57637
inline constexpr UINT ID_EDIT_REPEAT = 0xE128;      // 57640
inline constexpr UINT ID_EDIT_REPLACE = 0xE129;     // 57641
inline constexpr UINT ID_EDIT_SELECT_ALL = 0xE12A;  // 57642
inline constexpr UINT ID_EDIT_UNDO = 0xE12B;        // 57643
inline constexpr UINT ID_EDIT_REDO = 0xE12C;        // 57644
// Window commands.
inline constexpr UINT ID_WINDOW_NEW = 0xE130;        // 57648
inline constexpr UINT ID_WINDOW_ARRANGE = 0xE131;    // 57649
inline constexpr UINT ID_WINDOW_CASCADE = 0xE132;    // 57650
inline constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;  // 57651
inline constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;  // 57652
inline constexpr UINT ID_WINDOW_SPLIT = 0xE135;      // 57653
// Application and help commands.
inline constexpr UINT ID_APP_ABOUT = 0xE140;      // 57664
inline constexpr UINT ID_APP_EXIT = 0xE141;       // 57665
inline constexpr UINT ID_HELP_INDEX = 0xE142;     // 57666
inline constexpr UINT ID_HELP_FINDER = 0xE143;    // 57667
inline constexpr UINT ID_HELP_USING = 0xE144;     // 57668
inline constexpr UINT ID_CONTEXT_HELP = 0xE145;   // 57669
inline constexpr UINT ID_HELP = 0xE146;           // 57670
inline constexpr UINT ID_DEFAULT_HELP = 0xE147;   // 57671
// Panes of a split window.
inline constexpr UINT ID_NEXT_PANE = 0xE150;  // 57680
inline constexpr UINT ID_PREV_PANE = 0xE151;  // 57681

// Status-bar indicators; each one's string is the text whose width the pane takes.
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_INDICATOR_EXT = 0xE700;   // 59136
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;  // 59137
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;   // 59138
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;  // 59139
inline constexpr UINT ID_INDICATOR_OVR = 0xE704;   // 59140
inline constexpr UINT ID_INDICATOR_REC = 0xE705;   // 59141

// Bars shown and hidden from the View menu.
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;     // 59392
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;  // 59393

// The framework's own texts: titles and filters of its dialogs and the messages that opening and
// saving documents show. Texts with "%s" are printf formats.
inline constexpr UINT AFX_IDS_UNTITLED = 0xF000;         // "Untitled"
inline constexpr UINT AFX_IDS_SAVEFILE = 0xF001;         // title of the Save As dialog
inline constexpr UINT AFX_IDS_SAVEFILECOPY = 0xF002;     // title of the Save Copy As dialog
inline constexpr UINT AFX_IDS_OPENFILE = 0xF003;         // title of the Open dialog
inline constexpr UINT AFX_IDS_ALLFILTER = 0xF004;        // the last filter of the Open dialog
inline constexpr UINT AFX_IDS_RECENT_FILE = 0xF005;      // the recent-file item with no entries
inline constexpr UINT AFX_IDS_BROWSEFOLDER = 0xF006;     // title of the folder picker

inline constexpr UINT AFX_IDP_INVALID_FILENAME = 0xF100;      // %s: the name typed
inline constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF101;    // %s: the path, %s: the reason
inline constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF102;    // %s: the path, %s: the reason
inline constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF103;           // %s: the document's title
inline constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF104;
inline constexpr UINT AFX_IDP_FILE_NOT_FOUND = 0xF105;        // %s: the path
inline constexpr UINT AFX_IDP_PATH_NOT_REPRESENTABLE = 0xF106;  // %s: the path as UTF-8 shows it
inline constexpr UINT AFX_IDP_COMMAND_FAILURE = 0xF107;

// Reasons that follow the open and save failures, one per file or archive failure.
inline constexpr UINT AFX_IDP_FILE_GENERIC = 0xF180;
inline constexpr UINT AFX_IDP_FILE_NOT_FOUND_REASON = 0xF181;
inline constexpr UINT AFX_IDP_FILE_BAD_PATH = 0xF182;
inline constexpr UINT AFX_IDP_FILE_TOO_MANY_OPEN = 0xF183;
inline constexpr UINT AFX_IDP_FILE_ACCESS_DENIED = 0xF184;
inline constexpr UINT AFX_IDP_FILE_DISK_FULL = 0xF185;
inline constexpr UINT AFX_IDP_FILE_READ_ERROR = 0xF186;
inline constexpr UINT AFX_IDP_FILE_SHARING = 0xF187;
inline constexpr UINT AFX_IDP_ARCHIVE_END_OF_FILE = 0xF1A0;
inline constexpr UINT AFX_IDP_ARCHIVE_BAD_FORMAT = 0xF1A1;
inline constexpr UINT AFX_IDP_ARCHIVE_BAD_CLASS = 0xF1A2;
inline constexpr UINT AFX_IDP_ARCHIVE_BAD_SCHEMA = 0xF1A3;
