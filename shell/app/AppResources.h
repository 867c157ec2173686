#pragma once
// Resource and command ids of the application shell: the frame's resources (menu, toolbar,
// accelerators, icon and title 128), the document template's resources (129), the two context
// toolbars, the status panes and the commands the main frame and the application handle. The
// tables themselves (menus, toolbars, keys, strings) are in AppResources.cpp.
#include "platform/base/FrameworkIds.h"
#include "platform/base/String.h"
#include "platform/ui/WinDefs.h"

#include <vector>

class CMenu;

// Resources.
inline constexpr UINT IDR_MAINFRAME = 128;     // menu, toolbar, accelerators, icon and title
inline constexpr UINT IDR_CONTROLTYPE = 129;   // the document template: menu and document string
inline constexpr UINT IDR_TRANSFERBAR = 135;   // transfer functions of a classic design
inline constexpr UINT IDR_BLOCKBAR = 291;      // windows of a three-phase design
inline constexpr UINT IDR_SIMULATOR_EXPORTS = 313; // the simulator export button's drop-down
// The drop-down's item pictures: the circuit-simulator schematic, its parameters file, updating
// that file, and the other simulator's project.
inline constexpr UINT IDB_EXPORT_SCHEMATIC = 421;
inline constexpr UINT IDB_EXPORT_PARAMETERS = 422;
inline constexpr UINT IDB_EXPORT_UPDATE = 423;
inline constexpr UINT IDB_EXPORT_PROJECT = 418;

// Window class of the main frame: the circuit simulator finds the program's window by it.
inline constexpr const char* kMainFrameClassName = "DravolineFrame1";

// The main frame's one timer: the start-up sequence, once, half a second after creation.
inline constexpr UINT_PTR kStartupTimerId = 23;
inline constexpr UINT kStartupTimerMs = 500;

// Status panes (their strings size the panes).
inline constexpr UINT ID_INDICATOR_FC = 32781;
inline constexpr UINT ID_INDICATOR_PHM = 32794;
inline constexpr UINT ID_INDICATOR_GM = 32795;
inline constexpr UINT ID_INDICATOR_ATT = 32796;

// Commands of the main frame.
inline constexpr UINT ID_INITIAL_DIALOG = 32941;
inline constexpr UINT ID_OPEN_SAMPLE_DESIGNS = 33006;
inline constexpr UINT ID_OPEN_DEFAULT = 33133;
inline constexpr UINT ID_GENERIC_TOPOLOGY_SDOMAIN = 33151;
inline constexpr UINT ID_GENERIC_TOPOLOGY_TXTFILE = 33152;
inline constexpr UINT ID_SETTINGS = 33085;
inline constexpr UINT ID_CHECK_FOR_UPDATES = 33305;
inline constexpr UINT ID_WHAT_IS_NEW = 33204;
inline constexpr UINT ID_TILE_VERTICAL = 32856;
inline constexpr UINT ID_MAXIMIZE_ACTIVE_WINDOW = 32858;
inline constexpr UINT ID_ORGANIZE_ALL = 32843;
inline constexpr UINT ID_ORGANIZE_AUTOMATICALLY = 33156;
inline constexpr UINT ID_HELP_CONTENTS = 32885;

// Commands of the design document that the start choices and toolbar 128 name.
inline constexpr UINT ID_DESIGN_COMPLETE = 33161;
inline constexpr UINT ID_DESIGN_SINGLE_LOOP = 33139;
inline constexpr UINT ID_DESIGN_PEAK_CURRENT = 33086;
inline constexpr UINT ID_DESIGN_AVERAGE_CURRENT = 32868;
inline constexpr UINT ID_DESIGN_PFC_BOOST = 32904;
inline constexpr UINT ID_DESIGN_THREE_PHASE_PFC = 33241;
inline constexpr UINT ID_DESIGN_GENERIC_CONTROL = 33153;

// Keys of accelerator table 128 whose commands no window of the program handles.
inline constexpr UINT ID_ACCEL_ENTER = 33177;
inline constexpr UINT ID_ACCEL_CTRL_U = 32907;
inline constexpr UINT ID_ACCEL_CTRL_L = 32906;

namespace dv::shell {
// The button ids of the three toolbars in order, ID_SEPARATOR for a separator.
const std::vector<UINT>& MainToolBarItems();
const std::vector<UINT>& TransferToolBarItems();
const std::vector<UINT>& BlockToolBarItems();
// A picture file of the shell (toolbar strips, the program's icon) in the installed data folder.
CString ShellPicturePath(const char* name);
// Points the toolbars' image strips and the frame's icon at their files; start-up calls it
// before the main frame is made (again is harmless).
void RegisterShellResources();
// Puts the item pictures on the simulator export drop-down (the first popup of menu 313), in the
// check column of its submenus and their items, the face greys in the system's colours.
void SetSimulatorExportMarks(CMenu& popup);
} // namespace dv::shell
