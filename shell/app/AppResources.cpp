// The shell's resource tables: menus 128 and 129, toolbars 128, 135 and 291 with their image
// strips, accelerator table 128, the frame and template strings, and the command strings
// ("status-bar prompt\ntool tip") of every command the menus and toolbars show.
#include "shell/app/AppResources.h"

#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ToolBar.h"

#include <algorithm>

namespace {

using namespace dv::rc;
constexpr UINT SEP = ID_SEPARATOR;

// The frame's File popup; the template's menu repeats it.
std::vector<dv::MenuItemTemplate> FileItems()
{
    return {MENUITEM("&New\tCtrl+N", ID_FILE_NEW),
            MENUITEM("&Initial dialog", ID_INITIAL_DIALOG),
            MENUITEM("&Open...\tCtrl+O", ID_FILE_OPEN),
            MENUITEM("Open samp&le designs...", ID_OPEN_SAMPLE_DESIGNS),
            MENUITEM("Open &default", ID_OPEN_DEFAULT),
            SEPARATOR(),
            MENUITEM("P&rinter Setup...", ID_FILE_PRINT_SETUP),
            SEPARATOR(),
            MENUITEM("Recent File", ID_FILE_MRU_FILE1),
            SEPARATOR(),
            MENUITEM("E&xit", ID_APP_EXIT)};
}

// Shown while no design window is open.
const dv::MenuTemplate kMainMenu = {
    IDR_MAINFRAME,
    {POPUP("&File", FileItems()),
     POPUP("&Options", {MENUITEM("&Check for Updates...", ID_CHECK_FOR_UPDATES)}),
     POPUP("&Help", {MENUITEM("&What is new in this version", ID_WHAT_IS_NEW), SEPARATOR(),
                     MENUITEM("&About Dravoline", ID_APP_ABOUT)})}};

// Shown while a design window is active. Besides the frame's commands, its items are the design
// document's commands (their texts are those the document's command table names).
// "\xBA" is the Windows-1252 degree sign the texts are kept in.
std::vector<dv::MenuItemTemplate> PanePrintItems(UINT magnitude, UINT phase, UINT nyquist, UINT transients)
{
    return {MENUITEM("Transfer function &magnitudes (dB)...", magnitude),
            MENUITEM("Transfer functions &phases (\xBA)...", phase), MENUITEM("&Nyquist diagram...", nyquist),
            MENUITEM("&Transients...", transients)};
}

std::vector<dv::MenuItemTemplate> TransientExportItems(UINT reference, UINT outputCurrent, UINT inputVoltage)
{
    return {MENUITEM("&Reference step...", reference), MENUITEM("Output &current...", outputCurrent),
            MENUITEM("Input &voltage...", inputVoltage)};
}

std::vector<dv::MenuItemTemplate> ExportItems()
{
    std::vector<dv::MenuItemTemplate> transients = TransientExportItems(33009, 33010, 33011);
    transients.push_back(POPUP("&Inner loop", TransientExportItems(33013, 33014, 33015)));
    return {MENUITEM("Transfer &functions...", 33304),
            MENUITEM("&Waveforms...", 33119),
            POPUP("Tr&ansient responses", std::move(transients)),
            POPUP("&Digital transfer functions", {MENUITEM("&Rz(f)    Digital compensator", 32975),
                                                  MENUITEM("&Tz(f)    Digital control to output", 32976),
                                                  MENUITEM("&CLz(f)   Digital reference to output", 32977)}),
            MENUITEM("Line &current...", 33028),
            MENUITEM("&Internal compensator output...", 33029),
            MENUITEM("&Global...\tCtrl+G", 33037),
            SEPARATOR(),
            POPUP("To &Zelt", {MENUITEM("&Schematic\tCtrl + Shift + S", 32955),
                               MENUITEM("&Parameters file\tCtrl + Shift + P", 32957),
                               MENUITEM("&Update parameters file\tCtrl + Shift + R", 32956)}),
            MENUITEM("To &SIMBA", 33328),
            MENUITEM("&to FPGA...\tShift+A", 33182)};
}

// The design window's File popup: the frame's, with the document's own commands.
std::vector<dv::MenuItemTemplate> DocumentFileItems()
{
    std::vector<dv::MenuItemTemplate> items = FileItems();
    const auto after = [&](UINT id) {
        return std::find_if(items.begin(), items.end(), [id](const dv::MenuItemTemplate& i) { return i.id == id; }) + 1;
    };
    items.insert(after(ID_FILE_OPEN), MENUITEM("&Close", ID_FILE_CLOSE));
    items.insert(after(ID_OPEN_DEFAULT),
                 {SEPARATOR(), MENUITEM("&Save\tCtrl+S", ID_FILE_SAVE), MENUITEM("Save &As...", ID_FILE_SAVE_AS),
                  SEPARATOR(), MENUITEM("I&mport (merge)...\tCtrl+E", 32847), POPUP("&Export", ExportItems()),
                  POPUP("&Generate report", {MENUITEM("To &Notepad", 32981), MENUITEM("To t&xt file", 32982)}),
                  MENUITEM("Open &txt files...", 32983)});
    const auto setup = std::find_if(items.begin(), items.end(),
                                    [](const dv::MenuItemTemplate& i) { return i.id == ID_FILE_PRINT_SETUP; });
    items.insert(setup, {POPUP("Print pre&view", PanePrintItems(32801, 32888, 32889, 32890)),
                         POPUP("&Print", PanePrintItems(32802, 32893, 32894, 32895))});
    return items;
}

std::vector<dv::MenuItemTemplate> DesignItems()
{
    return {POPUP("Prede&fined topologies",
                  {MENUITEM("&Complete design...", ID_DESIGN_COMPLETE),
                   POPUP("&DC-DC converters", {MENUITEM("&Single loop...", ID_DESIGN_SINGLE_LOOP),
                                               MENUITEM("&Peak Current Mode Control", ID_DESIGN_PEAK_CURRENT),
                                               MENUITEM("&Average current control...", ID_DESIGN_AVERAGE_CURRENT)}),
                   POPUP("&AC-DC converters", {MENUITEM("&PFC Boost converter...", ID_DESIGN_PFC_BOOST),
                                               MENUITEM("&Three-Phase PFC Boost Converter", ID_DESIGN_THREE_PHASE_PFC)})}),
            MENUITEM("Generic &control system...", ID_DESIGN_GENERIC_CONTROL),
            SEPARATOR(),
            MENUITEM("&Modify data...\tCtrl+D", 32926),
            MENUITEM("Mod&ify data (1)...\tCtrl+M", 33162),
            MENUITEM("&Digital control", 32973),
            POPUP("&Parametric sweep", {MENUITEM("&Input parameters", 32864), MENUITEM("Compensato&r components", 32884),
                                        MENUITEM("&Digital factors", 32971), MENUITEM("&Source code variables", 33192)}),
            SEPARATOR(),
            MENUITEM("&Reset all...", 32817)};
}

std::vector<dv::MenuItemTemplate> ViewItems()
{
    return {POPUP("Transfer &functions",
                  {MENUITEM("&Plant transfer function, G(s)", 32787),
                   MENUITEM("&Sensor transfer function, K(s) ", 32788),
                   MENUITEM("Compensato&r transfer function, R(s)", 32789),
                   MENUITEM("Sensor-Compensator transfer function, &K(s)*R(s)", 32879),
                   MENUITEM("Control to output with&out compensator transfer function, A(s)", 32823),
                   MENUITEM("Control to output &with compensator transfer function, T(s)", 32820),
                   MENUITEM("Referen&ce-to-output transfer function, CL(s)", 32821), SEPARATOR(),
                   MENUITEM("&Digital compensator transfer function", 32965),
                   MENUITEM("D&igital control to output transfer function", 32966),
                   MENUITEM("Digital r&eference-to-output transfer function", 32967)}),
            POPUP("&Additional transfer functions",
                  {MENUITEM("&Gvv(s)", 33041), MENUITEM("G&vi(s)", 33053), MENUITEM("Gi&Lvi(s)", 33054),
                   MENUITEM("GiLi&o(s)", 33055), MENUITEM("Gi&Dvi(s)", 33056), MENUITEM("Gi&2vi_ol(s)", 33283),
                   MENUITEM("&Zi_ol(s)", 33210), SEPARATOR(), MENUITEM("G&tvvi(s)", 33057), MENUITEM("Gtvio(&s)", 33058),
                   MENUITEM("Gtivi(s)", 33059), MENUITEM("Gtiio(s)", 33060), MENUITEM("Gi2vi_&cl(s)", 33284),
                   MENUITEM("Z&i(s)", 33194)}),
            MENUITEM("I&mported generic transfer functions", 33158),
            POPUP("&Transients", {MENUITEM("Re&ference step transient", 32833),
                                  MENUITEM("&Output current step transient", 32832),
                                  MENUITEM("&Input voltage step transient", 32831)}),
            POPUP("&Loop", {MENUITEM("&Outer", 32872), MENUITEM("&Inner", 32873)}),
            SEPARATOR(),
            MENUITEM("&Waveforms ...", 33211),
            MENUITEM("&Input data", 33017),
            MENUITEM("&Output data", 33018),
            MENUITEM("&Comments", 32985)};
}

const dv::MenuTemplate kDocumentMenu = {
    IDR_CONTROLTYPE,
    {POPUP("&File", DocumentFileItems()),
     POPUP("&Design", DesignItems()),
     POPUP("&View", ViewItems()),
     POPUP("&Tools", {MENUITEM("&Equation editor...", 33157)}),
     POPUP("&Options", {MENUITEM("&Settings...", ID_SETTINGS), SEPARATOR(),
                        MENUITEM("&Check for Updates...", ID_CHECK_FOR_UPDATES)}),
     POPUP("W&arehouse", {MENUITEM("&Update", 33176)}),
     POPUP("&Window", {MENUITEM("&New window", ID_WINDOW_NEW),
                       MENUITEM("&Maximize active window", ID_MAXIMIZE_ACTIVE_WINDOW), SEPARATOR(),
                       MENUITEM("&Cascade", ID_WINDOW_CASCADE), MENUITEM("&Tile horizontal", ID_WINDOW_TILE_HORZ),
                       MENUITEM("Tile &vertical", ID_TILE_VERTICAL), SEPARATOR(),
                       MENUITEM("&Split", ID_WINDOW_SPLIT), SEPARATOR(),
                       MENUITEM("&Organize all", ID_ORGANIZE_ALL),
                       MENUITEM("Organize &automatically", ID_ORGANIZE_AUTOMATICALLY)}),
     POPUP("&Help", {MENUITEM("&What is new in this version", ID_WHAT_IS_NEW),
                     MENUITEM("&Contents", ID_HELP_CONTENTS), SEPARATOR(),
                     MENUITEM("&About Dravoline", ID_APP_ABOUT)})}};

// The drop-down of the main toolbar's simulator export button.
const dv::MenuTemplate kSimulatorExportMenu = {
    IDR_SIMULATOR_EXPORTS,
    {POPUP("Simulators", {POPUP("To &Zelt", {MENUITEM("&Schematic", 32955), MENUITEM("&Parameters file", 32957),
                                            SEPARATOR(), MENUITEM("&Update parameters file", 32956)}),
                          SEPARATOR(), POPUP("To &SIMBA", {MENUITEM("&Project", 33328)})})}};

const dv::MenuTemplateRegistrar kRegisterMainMenu(kMainMenu);
const dv::MenuTemplateRegistrar kRegisterDocumentMenu(kDocumentMenu);
const dv::MenuTemplateRegistrar kRegisterSimulatorExportMenu(kSimulatorExportMenu);

const dv::ToolBarTemplate kMainToolBar = {
    IDR_MAINFRAME, 17, 15,
    {ID_FILE_NEW, ID_INITIAL_DIALOG, ID_FILE_OPEN, ID_OPEN_SAMPLE_DESIGNS, ID_FILE_CLOSE, SEP,
     ID_FILE_SAVE, SEP,
     32981, 32985, SEP,
     ID_DESIGN_COMPLETE, ID_DESIGN_SINGLE_LOOP, ID_DESIGN_PEAK_CURRENT, ID_DESIGN_AVERAGE_CURRENT,
     ID_DESIGN_PFC_BOOST, ID_DESIGN_THREE_PHASE_PFC, SEP,
     ID_GENERIC_TOPOLOGY_SDOMAIN, ID_GENERIC_TOPOLOGY_TXTFILE, ID_DESIGN_GENERIC_CONTROL, SEP,
     32926, 33162, SEP,
     32973, SEP,
     32940, 32847, SEP,
     ID_MAXIMIZE_ACTIVE_WINDOW, ID_WINDOW_TILE_VERT, ID_ORGANIZE_ALL, 32853, 33331, SEP,
     33017, 33018, SEP,
     33332}};

const dv::ToolBarTemplate kTransferToolBar = {
    IDR_TRANSFERBAR, 22, 18,
    {32787, 32788, 32823, 32879, SEP, 32789, 32965, SEP, 32820, 32966, SEP, 32821, 32967, SEP, 33158, SEP,
     32833, 32832, 32831, SEP, 33211, SEP, 32873, 32872, SEP, 33207, 32829, SEP, 32864, 32884, 32971, 33192, SEP,
     33041, 33053, 33054, 33055, 33056, 33283, 33210, SEP, 33057, 33058, 33059, 33060, 33284, 33194}};

const dv::ToolBarTemplate kBlockToolBar = {
    IDR_BLOCKBAR, 30, 18,
    {33242, 33245, 33243, 33324, 33246, 33282, 33280, 33281, 33271, 33277, 33309, SEP,
     33327, 33303, 33272, 33306, 33248, 33307, 33310, 33244, SEP, 33330}};

const dv::ToolBarTemplateRegistrar kRegisterMainToolBar(kMainToolBar);
const dv::ToolBarTemplateRegistrar kRegisterTransferToolBar(kTransferToolBar);
const dv::ToolBarTemplateRegistrar kRegisterBlockToolBar(kBlockToolBar);

// Accelerator table 128 (every entry a virtual key).
constexpr BYTE V = FVIRTKEY;
constexpr WORD kVkF6 = VK_F1 + 5;
const dv::FrameResources kMainResources = {
    IDR_MAINFRAME,
    "Dravoline",
    nullptr, // the icon's file lies in the installed data folder (RegisterShellResources)
    {{V, VK_RETURN, ID_ACCEL_ENTER},
     {V | FCONTROL, 'D', 32926},
     {V | FCONTROL, 'U', ID_ACCEL_CTRL_U},
     {V | FCONTROL, 'L', ID_ACCEL_CTRL_L},
     {V | FCONTROL, 'M', 33162},
     {V | FCONTROL, 'C', ID_EDIT_COPY},
     {V | FCONTROL, VK_INSERT, ID_EDIT_COPY},
     {V | FSHIFT, VK_DELETE, ID_EDIT_CUT},
     {V | FCONTROL, 'X', ID_EDIT_CUT},
     {V | FCONTROL, 'V', ID_EDIT_PASTE},
     {V | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
     {V | FALT, VK_BACK, ID_EDIT_UNDO},
     {V | FCONTROL, 'Z', ID_EDIT_UNDO},
     {V | FSHIFT, 'A', 33182},
     {V | FCONTROL, 'G', 33037},
     {V | FCONTROL | FSHIFT, 'R', 32956},
     {V | FCONTROL | FSHIFT, 'P', 32957},
     {V | FCONTROL | FSHIFT, 'S', 32955},
     {V | FCONTROL, 'E', 32847},
     {V | FCONTROL, 'N', ID_FILE_NEW},
     {V | FCONTROL, 'O', ID_FILE_OPEN},
     {V | FCONTROL, 'P', ID_FILE_PRINT},
     {V | FCONTROL, 'S', ID_FILE_SAVE},
     {V, kVkF6, ID_NEXT_PANE},
     {V | FSHIFT, kVkF6, ID_PREV_PANE},
     {V | FSHIFT, 'S', 33187},
     {V | FCONTROL | FSHIFT, 'U', 32942},
     {V | FCONTROL | FSHIFT, 'J', 32943},
     {V | FCONTROL | FSHIFT, 'O', 32946},
     {V | FCONTROL | FSHIFT, 'I', 32944},
     {V | FCONTROL | FSHIFT, 'L', 32947},
     {V | FCONTROL | FSHIFT, 'K', 32945}}};
// The document windows take their keys from the frame's table.
const dv::FrameResources kDocumentResources = {
    IDR_CONTROLTYPE, "\nControl\nControl\nControl Files (*.tro)\n.tro\nControl.Document\nControl Document", nullptr,
    {}};
const dv::FrameResourcesRegistrar kRegisterMainResources(kMainResources);
const dv::FrameResourcesRegistrar kRegisterDocumentResources(kDocumentResources);

// Strings: titles, the template's document string, the status panes and the commands.
const dv::StringResource kStrings[] = {
    {AFX_IDS_APP_TITLE, "Dravoline"},
    {IDR_MAINFRAME, "Dravoline"},
    {IDR_CONTROLTYPE, "\nControl\nControl\nControl Files (*.tro)\n.tro\nControl.Document\nControl Document"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_INDICATOR_FC, " fc(Hz)=_______________"},
    {ID_INDICATOR_PHM, "PhM(\xBA)=_______________"},
    {ID_INDICATOR_GM, "GM(dB)=_______________"},
    {ID_INDICATOR_ATT, "Ripple gain(dB)=______________"},

    // Toolbar 128 and the frame's menus.
    {ID_FILE_NEW, "Create a new design\nNew"},
    {ID_INITIAL_DIALOG, "Choose how to start a design\nLaunch initial dialog"},
    {ID_FILE_OPEN, "Open a design file\nOpen"},
    {ID_OPEN_SAMPLE_DESIGNS, "Open one of the sample designs\nOpen sample design"},
    {ID_OPEN_DEFAULT, "Open the default design\nOpen default"},
    {ID_FILE_CLOSE, "Close the active design\nClose"},
    {ID_FILE_SAVE, "Save the active design\nSave"},
    {ID_FILE_PRINT_SETUP, "Choose the printer\nPrinter Setup"},
    {ID_APP_EXIT, "Quit the program; asks to save modified designs\nExit"},
    {ID_APP_ABOUT, "Program version and information\nAbout"},
    {ID_CHECK_FOR_UPDATES, "Look for a newer version of the program\nCheck for Updates"},
    {ID_WHAT_IS_NEW, "What changed in this version\nWhat is new"},
    {ID_SETTINGS, "Default frequency range and window layout\nSettings"},
    {32981, "Write a report of the design\nGenerate report"},
    {32985, "Show the comments of the design\nView document comments"},
    {ID_DESIGN_COMPLETE, "Design the power stage and the loop of a DC-DC converter\nDC-DC Complete Design"},
    {ID_DESIGN_SINGLE_LOOP, "Design a single-loop DC-DC converter\nSingle loop DC-DC converter"},
    {ID_DESIGN_PEAK_CURRENT,
     "Design a DC-DC converter with peak current mode control\nSingle loop DC-DC converter (Peak Current Mode Control)"},
    {ID_DESIGN_AVERAGE_CURRENT,
     "Design a DC-DC converter with average current mode control\nDC-DC converter (Average Current Mode Control)"},
    {ID_DESIGN_PFC_BOOST, "Design a PFC boost converter\nPFC Boost converter"},
    {ID_DESIGN_THREE_PHASE_PFC, "Design a three-phase PFC boost converter\nThree-Phase PFC Boost Converter"},
    {ID_GENERIC_TOPOLOGY_SDOMAIN,
     "Design a converter given by its s-domain model\nDesign a generic topology using a s-domain model editor"},
    {ID_GENERIC_TOPOLOGY_TXTFILE,
     "Design a converter given by a frequency-response file\nDesign a generic topology from txt file"},
    {ID_DESIGN_GENERIC_CONTROL, "Design a generic control loop\nDesign a generic control system"},
    {32926, "Change the data of the design\nModify data"},
    // Menu items whose commands the toolbars do not show: the prompt alone.
    {32817, "Clear the design and start again in this window"},
    {32898, "Copy the pane's picture"},
    {32899, "Copy the pane's picture"},
    {32900, "Copy the pane's picture"},
    {32901, "Copy the pane's picture"},
    {33020, "Copy the pane's picture"},
    {33023, "Copy the pane's picture"},
    {33025, "Copy the pane's picture"},
    {33127, "Copy the window's picture"},
    {33130, "Copy the window's picture"},
    {32902, "Change the steps and the time of the transients"},
    {32949, "Help on this pane"},
    {32950, "Help on this pane"},
    {32951, "Help on this pane"},
    {32952, "Help on this pane"},
    {33022, "Help on this pane"},
    {33024, "Help on this pane"},
    {33026, "Help on this pane"},
    {33129, "Help on this window"},
    {33132, "Help on this window"},
    {33033, "A short help on this pane"},
    {33034, "A short help on this pane"},
    {33035, "A short help on this pane"},
    {33036, "A short help on this pane"},
    {32955, "Export the design's schematic to the circuit simulator"},
    {32956, "Write the design's values into the circuit simulator's parameters file again"},
    {32957, "Write the design's values to a parameters file of the circuit simulator"},
    {32982, "Write the design's report to a text file"},
    {32983, "Open text files in the program's viewer"},
    {33009, "Export the response to a reference step to a file"},
    {33010, "Export the response to an output current step to a file"},
    {33011, "Export the response to an input voltage step to a file"},
    {33013, "Export the inner loop's response to a reference step to a file"},
    {33014, "Export the inner loop's response to an output current step to a file"},
    {33015, "Export the inner loop's response to an input voltage step to a file"},
    {33016, "Export the transients to a file"},
    {33027, "Show the spectrum of the waveform"},
    {33028, "Export the line current to a file"},
    {33029, "Export the internal compensator's output to a file"},
    {33037, "Export every curve of the design at once"},
    {33119, "Export the waveforms to a file"},
    {33157, "Write a plant or a sensor as an equation"},
    {33176, "Add parts to the Warehouse's lists"},
    {33182, "Export the digital compensator to an FPGA"},
    {33304, "Export the transfer functions to a file"},
    {33315, "Keep the number of rows of the inputs as the window is sized"},
    {33316, "Keep the number of columns of the inputs as the window is sized"},
    {33322, "Choose how the inputs are laid out"},
    {33328, "Export the design to the SIMBA simulator"},
    {32975, "Export the digital compensator's response to a file"},
    {32976, "Export the digital control-to-output response to a file"},
    {32977, "Export the digital reference-to-output response to a file"},
    {33180, "Add the curves copied from another design to this pane"},
    {33181, "Add the curves copied from another design to this pane"},
    {33160, "Show the phases shifted by a whole turn"},
    // File > Print preview and Print: the pane each prints, as the panes' own menus name it.
    {32801, "Show the transfer functions' magnitudes pane as it will print"},
    {32888, "Show the transfer functions' phases pane as it will print"},
    {32889, "Show the Nyquist diagram pane as it will print"},
    {32890, "Show the transients pane as it will print"},
    {32802, "Print the transfer functions' magnitudes pane"},
    {32893, "Print the transfer functions' phases pane"},
    {32894, "Print the Nyquist diagram pane"},
    {32895, "Print the transients pane"},
    {33162, "Change the data of the complete design\nModify data "},
    {32973, "Make the compensator digital\nSet digital factors"},
    {32940, "Write transfer functions to a file\nExport transfer functions"},
    {32847, "Add transfer functions of another file\nImport and merge with other transfer functions"},
    {ID_MAXIMIZE_ACTIVE_WINDOW, "Maximize the active design window\nMaximize active window"},
    {ID_WINDOW_TILE_VERT, "Show the design windows side by side\nTile Windows"},
    {ID_ORGANIZE_ALL, "Arrange the panels and windows of the design\nOrganize all panels"},
    {32853, "Show every panel of the design\nSee all panels"},
    {33331, "Center all windows\nCenter all windows"},
    {33017, "Show the input data of the design\nView input data"},
    {33018, "Show the results of the design\nView output data"},
    {33332, "Export the design to a circuit simulator\nExport to third-party simulators"},

    // The document window's menu.
    {ID_WINDOW_NEW, "Open another window on the design\nNew window"},
    {ID_WINDOW_CASCADE, "Arrange the windows overlapping\nCascade"},
    {ID_WINDOW_TILE_HORZ, "Arrange the windows one above the other\nTile horizontal"},
    {ID_TILE_VERTICAL, "Arrange the windows side by side\nTile vertical"},
    {ID_WINDOW_SPLIT, "Move the panel dividers\nSplit"},
    {ID_ORGANIZE_AUTOMATICALLY, "Arrange the windows after every change\nOrganize automatically"},
    {ID_HELP_CONTENTS, "Open the help\nContents"},

    // Toolbar 135: transfer functions of a classic design.
    {32787, "Show the plant transfer function\nPlant transfer function, G(s)"},
    {32788, "Show the sensor transfer function\nSensor transfer function, K(s) "},
    {32823, "Show the loop gain without compensator\nControl to output without compensator transfer function, A(s)"},
    {32879, "Show the sensor times the compensator\nSensor-Compensator transfer function, K(s)*R(s)"},
    {32789, "Show the compensator transfer function\nCompensator transfer function, R(s)"},
    {32965, "Show the digital compensator\nDigital compensator transfer function"},
    {32820, "Show the loop gain with compensator\nControl to output with compensator transfer function, T(s)"},
    {32966, "Show the digital loop gain\nDigital control to output transfer function"},
    {32821, "Show the closed-loop response to the reference\nReference-to-output transfer function, CL(s)"},
    {32967, "Show the digital closed-loop response\nDigital reference-to-output transfer function"},
    {33158, "Show the imported transfer functions\nImported generic transfer functions"},
    {32833, "Show the step response to the reference\nReference step transient"},
    {32832, "Show the step response to the output current\nOutput current step transient"},
    {32831, "Show the step response to the input voltage\nInput voltage step transient"},
    {33211, "Show the waveforms window\nWaveforms ..."},
    {32873, "Show the inner loop\nInner"},
    {32872, "Show the outer loop\nOuter"},
    {33207, "Show the method box of the inner loop\nLaunch inner method box"},
    {32829, "Show the method box\nLaunch method box"},
    {32864, "Sweep the input parameters\nInput parameters"},
    {32884, "Sweep the compensator components\nCompensator components"},
    {32971, "Sweep the digital factors\nDigital factors"},
    {33192, "Sweep the source code variables\nSource code variables"},
    {33041, "Show Gvv(s)\nGvv(s)"},
    {33053, "Show Gvi(s)\nGvi(s)"},
    {33054, "Show GiLvi(s)\nGiLvi(s)"},
    {33055, "Show GiLio(s)\nGiLio(s)"},
    {33056, "Show GiDvi(s)\nGiDvi(s)"},
    {33283, "Show Gi2vi_ol(s)\nGi2vi_ol(s)"},
    {33210, "Show Zi_ol(s)\nZi_ol(s)"},
    {33057, "Show Gtvvi(s)\nGtvvi(s)"},
    {33058, "Show Gtvio(s)\nGtvio(s)"},
    {33059, "Show Gtivi(s)\nGtivi(s)"},
    {33060, "Show Gtiio(s)\nGtiio(s)"},
    {33284, "Show Gi2vi_cl(s)\nGi2vi_cl(s)"},
    {33194, "Show Zi(s)\nZi(s)"},

    // Toolbar 291: windows of a three-phase design.
    {33242, "Show the single-line diagram\nSingle-Line Diagram"},
    {33245, "Show the control structure\nControl Structure"},
    {33243, "Show the power stage\nPower Stage"},
    {33324, "Show the EMI filter\nEMI Filter"},
    {33246, "Show the phase-locked loop\nPhase-Locked Loop"},
    {33282, "Show the current sensor\nCurrent Sensor"},
    {33280, "Show the grid voltage sensor\nGrid Voltage Sensor"},
    {33281, "Show the output voltage sensor\nOutput Voltage Sensor"},
    {33271, "Show the modulator\nModulator"},
    {33277, "Show the inductor current compensator\nInductor Current Compensator"},
    {33309, "Show the output voltage compensator\nOutput Voltage Compensator"},
    {33327, "Show the attenuation functions\nAttenuation Functions"},
    {33303, "Show the solution map of the phase-locked loop\nPhase-Locked Loop Solution Map"},
    {33272, "Show the Nyquist diagram\nNyquist Diagram"},
    {33306, "Show the transients\nTransients"},
    {33248, "Show the waveforms\nWaveforms"},
    {33307, "Show the solution map of the inductor current compensator\nInductor Current Compensator Solution Map"},
    {33310, "Show the solution map of the output voltage compensator\nOutput Voltage Compensator Solution Map"},
    {33244, "Show the transfer functions\nTransfer Functions"},
    {33330, "Show the schematic\nSchematic"},
};
DV_REGISTER_STRING_TABLE(kStrings)

} // namespace

namespace dv::shell {

const std::vector<UINT>& MainToolBarItems() { return kMainToolBar.items; }
const std::vector<UINT>& TransferToolBarItems() { return kTransferToolBar.items; }
const std::vector<UINT>& BlockToolBarItems() { return kBlockToolBar.items; }

CString ShellPicturePath(const char* name) { return dv::JoinPath(dv::JoinPath(dv::InstalledDataFolder(), "bitmaps"), name); }

void RegisterShellResources()
{
    // The image strips and the icon are files of the installed data folder, found when the
    // program starts (the folder may be given by the environment).
    dv::RegisterBitmapResource(IDR_MAINFRAME, ShellPicturePath("toolbar128.png"));
    dv::RegisterBitmapResource(IDR_TRANSFERBAR, ShellPicturePath("toolbar135.png"));
    dv::RegisterBitmapResource(IDR_BLOCKBAR, ShellPicturePath("toolbar291.png"));
    // The transfer-functions window's curve buttons.
    dv::RegisterBitmapResource(290, ShellPicturePath("toolbar290.png"));
    // The program's own bitmaps, named by their resource number ("319.png").
    dv::RegisterNumberedPictures(ShellPicturePath(""));
    static CString iconPath;
    iconPath = ShellPicturePath("dravoline.png");
    static dv::FrameResources withIcon;
    withIcon = kMainResources;
    withIcon.iconPath = iconPath.c_str();
    dv::RegisterFrameResources(&withIcon);
}

void SetSimulatorExportMarks(CMenu& popup)
{
    struct Mark {
        CMenu* menu;
        UINT position;
        UINT bitmap;
    };
    CMenu* toCircuit = popup.GetSubMenu(0);
    CMenu* toProject = popup.GetSubMenu(2);
    const Mark marks[] = {
        {&popup, 0, IDB_EXPORT_SCHEMATIC},     {&popup, 2, IDB_EXPORT_PROJECT},
        {toCircuit, 0, IDB_EXPORT_SCHEMATIC},  {toCircuit, 1, IDB_EXPORT_PARAMETERS},
        {toCircuit, 3, IDB_EXPORT_UPDATE},     {toProject, 0, IDB_EXPORT_PROJECT},
    };
    for (const Mark& m : marks) {
        if (!m.menu) continue;
        CBitmap bitmap;
        // The menu keeps a copy; a picture file that is missing leaves the plain item.
        if (!bitmap.Attach(static_cast<HGDIOBJ>(
                LoadImage(nullptr, MAKEINTRESOURCE(m.bitmap), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS))))
            continue;
        m.menu->SetMenuItemBitmaps(m.position, MF_BYPOSITION, &bitmap, &bitmap);
    }
}

} // namespace dv::shell
