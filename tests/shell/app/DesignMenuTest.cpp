// The design window's main menu (129): every command the document runs is offered at its path,
// with the texts written byte for byte as the command table names them.
#include "shell/app/AppResources.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/base/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MenuPath {
    UINT id;
    std::vector<const char*> path; // popup texts from the menu bar, then the item's text
};

// Transcribed once from the command table ("\xBA" is the degree sign, "\t" the accelerator's tab).
const MenuPath kPaths[] = {
    {32787, {"&View", "Transfer &functions", "&Plant transfer function, G(s)"}},
    {32788, {"&View", "Transfer &functions", "&Sensor transfer function, K(s) "}},
    {32789, {"&View", "Transfer &functions", "Compensato&r transfer function, R(s)"}},
    {32817, {"&Design", "&Reset all..."}},
    {32823, {"&View", "Transfer &functions", "Control to output with&out compensator transfer function, A(s)"}},
    {32820, {"&View", "Transfer &functions", "Control to output &with compensator transfer function, T(s)"}},
    {32821, {"&View", "Transfer &functions", "Referen&ce-to-output transfer function, CL(s)"}},
    {32831, {"&View", "&Transients", "&Input voltage step transient"}},
    {32832, {"&View", "&Transients", "&Output current step transient"}},
    {32833, {"&View", "&Transients", "Re&ference step transient"}},
    {32843, {"&Window", "&Organize all"}},
    {57648, {"&Window", "&New window"}},
    {32847, {"&File", "I&mport (merge)...\tCtrl+E"}},
    {32864, {"&Design", "&Parametric sweep", "&Input parameters"}},
    {32872, {"&View", "&Loop", "&Outer"}},
    {32873, {"&View", "&Loop", "&Inner"}},
    {32879, {"&View", "Transfer &functions", "Sensor-Compensator transfer function, &K(s)*R(s)"}},
    {32884, {"&Design", "&Parametric sweep", "Compensato&r components"}},
    {32885, {"&Help", "&Contents"}},
    {32801, {"&File", "Print pre&view", "Transfer function &magnitudes (dB)..."}},
    {32888, {"&File", "Print pre&view", "Transfer functions &phases (\xBA)..."}},
    {32889, {"&File", "Print pre&view", "&Nyquist diagram..."}},
    {32890, {"&File", "Print pre&view", "&Transients..."}},
    {32802, {"&File", "&Print", "Transfer function &magnitudes (dB)..."}},
    {32893, {"&File", "&Print", "Transfer functions &phases (\xBA)..."}},
    {32894, {"&File", "&Print", "&Nyquist diagram..."}},
    {32895, {"&File", "&Print", "&Transients..."}},
    {32926, {"&Design", "&Modify data...\tCtrl+D"}},
    {32955, {"&File", "&Export", "To &Zelt", "&Schematic\tCtrl + Shift + S"}},
    {32957, {"&File", "&Export", "To &Zelt", "&Parameters file\tCtrl + Shift + P"}},
    {32956, {"&File", "&Export", "To &Zelt", "&Update parameters file\tCtrl + Shift + R"}},
    {33328, {"&File", "&Export", "To &SIMBA"}},
    {32965, {"&View", "Transfer &functions", "&Digital compensator transfer function"}},
    {32966, {"&View", "Transfer &functions", "D&igital control to output transfer function"}},
    {32967, {"&View", "Transfer &functions", "Digital r&eference-to-output transfer function"}},
    {32973, {"&Design", "&Digital control"}},
    {32971, {"&Design", "&Parametric sweep", "&Digital factors"}},
    {32975, {"&File", "&Export", "&Digital transfer functions", "&Rz(f)    Digital compensator"}},
    {32977, {"&File", "&Export", "&Digital transfer functions", "&CLz(f)   Digital reference to output"}},
    {32976, {"&File", "&Export", "&Digital transfer functions", "&Tz(f)    Digital control to output"}},
    {32981, {"&File", "&Generate report", "To &Notepad"}},
    {32982, {"&File", "&Generate report", "To t&xt file"}},
    {32983, {"&File", "Open &txt files..."}},
    {32985, {"&View", "&Comments"}},
    {33009, {"&File", "&Export", "Tr&ansient responses", "&Reference step..."}},
    {33010, {"&File", "&Export", "Tr&ansient responses", "Output &current..."}},
    {33011, {"&File", "&Export", "Tr&ansient responses", "Input &voltage..."}},
    {33013, {"&File", "&Export", "Tr&ansient responses", "&Inner loop", "&Reference step..."}},
    {33014, {"&File", "&Export", "Tr&ansient responses", "&Inner loop", "Output &current..."}},
    {33015, {"&File", "&Export", "Tr&ansient responses", "&Inner loop", "Input &voltage..."}},
    {33017, {"&View", "&Input data"}},
    {33018, {"&View", "&Output data"}},
    {33028, {"&File", "&Export", "Line &current..."}},
    {33029, {"&File", "&Export", "&Internal compensator output..."}},
    {33037, {"&File", "&Export", "&Global...\tCtrl+G"}},
    {33041, {"&View", "&Additional transfer functions", "&Gvv(s)"}},
    {33053, {"&View", "&Additional transfer functions", "G&vi(s)"}},
    {33054, {"&View", "&Additional transfer functions", "Gi&Lvi(s)"}},
    {33055, {"&View", "&Additional transfer functions", "GiLi&o(s)"}},
    {33056, {"&View", "&Additional transfer functions", "Gi&Dvi(s)"}},
    {33057, {"&View", "&Additional transfer functions", "G&tvvi(s)"}},
    {33058, {"&View", "&Additional transfer functions", "Gtvio(&s)"}},
    {33059, {"&View", "&Additional transfer functions", "Gtivi(s)"}},
    {33060, {"&View", "&Additional transfer functions", "Gtiio(s)"}},
    {33210, {"&View", "&Additional transfer functions", "&Zi_ol(s)"}},
    {33194, {"&View", "&Additional transfer functions", "Z&i(s)"}},
    {33283, {"&View", "&Additional transfer functions", "Gi&2vi_ol(s)"}},
    {33284, {"&View", "&Additional transfer functions", "Gi2vi_&cl(s)"}},
    {33161, {"&Design", "Prede&fined topologies", "&Complete design..."}},
    {33139, {"&Design", "Prede&fined topologies", "&DC-DC converters", "&Single loop..."}},
    {33086, {"&Design", "Prede&fined topologies", "&DC-DC converters", "&Peak Current Mode Control"}},
    {32868, {"&Design", "Prede&fined topologies", "&DC-DC converters", "&Average current control..."}},
    {32904, {"&Design", "Prede&fined topologies", "&AC-DC converters", "&PFC Boost converter..."}},
    {33241, {"&Design", "Prede&fined topologies", "&AC-DC converters", "&Three-Phase PFC Boost Converter"}},
    {33153, {"&Design", "Generic &control system..."}},
    {33119, {"&File", "&Export", "&Waveforms..."}},
    {33304, {"&File", "&Export", "Transfer &functions..."}},
    {33157, {"&Tools", "&Equation editor..."}},
    {33158, {"&View", "I&mported generic transfer functions"}},
    {33162, {"&Design", "Mod&ify data (1)...\tCtrl+M"}},
    {33182, {"&File", "&Export", "&to FPGA...\tShift+A"}},
    {33192, {"&Design", "&Parametric sweep", "&Source code variables"}},
    {33211, {"&View", "&Waveforms ..."}},
    {33176, {"W&arehouse", "&Update"}},
};

// The item at the path: its popups by text, then the item by text; 0 when a step is missing.
UINT ItemAt(CMenu& bar, const std::vector<const char*>& path)
{
    CMenu* menu = &bar;
    for (size_t step = 0; step < path.size(); ++step) {
        bool found = false;
        for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            if (text != CString(path[step])) continue;
            if (step + 1 == path.size()) return menu->GetMenuItemID(i);
            menu = menu->GetSubMenu(i);
            found = menu != nullptr;
            break;
        }
        if (!found) return 0;
    }
    return 0;
}

TEST(DesignMenu, EveryCommandAtItsPathWithItsText)
{
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(IDR_CONTROLTYPE));
    for (const MenuPath& p : kPaths) {
        std::string where;
        for (const char* step : p.path) where += std::string(where.empty() ? "" : " > ") + step;
        EXPECT_EQ(ItemAt(bar, p.path), p.id) << where;
    }
    // The document's own file commands, as users expect them.
    EXPECT_EQ(ItemAt(bar, {"&File", "&Close"}), ID_FILE_CLOSE);
    EXPECT_EQ(ItemAt(bar, {"&File", "&Save\tCtrl+S"}), ID_FILE_SAVE);
    EXPECT_EQ(ItemAt(bar, {"&File", "Save &As..."}), ID_FILE_SAVE_AS);
    bar.DestroyMenu();
}

TEST(DesignMenu, SimulatorDropDown)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_SIMULATOR_EXPORTS));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ItemAt(*popup, {"To &Zelt", "&Schematic"}), 32955u);
    EXPECT_EQ(ItemAt(*popup, {"To &Zelt", "&Parameters file"}), 32957u);
    EXPECT_EQ(ItemAt(*popup, {"To &Zelt", "&Update parameters file"}), 32956u);
    EXPECT_EQ(ItemAt(*popup, {"To &SIMBA", "&Project"}), 33328u);
    // The order: "To Zelt", a separator, "To SIMBA"; in "To Zelt" a separator before the update.
    ASSERT_EQ(popup->GetMenuItemCount(), 3);
    EXPECT_EQ(popup->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    CMenu* zelt = popup->GetSubMenu(0);
    ASSERT_NE(zelt, nullptr);
    ASSERT_EQ(zelt->GetMenuItemCount(), 4);
    EXPECT_EQ(zelt->GetMenuItemID(3), 32956u);
    menu.DestroyMenu();
}

// The pixels of a bitmap resource with its greys in the face colours, as GetBitmapBits gives them.
std::vector<DWORD> MappedPixels(UINT id)
{
    CBitmap bitmap;
    if (!bitmap.Attach(static_cast<HGDIOBJ>(LoadImage(nullptr, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS))))
        return {};
    BITMAP info;
    bitmap.GetBitmap(&info);
    std::vector<DWORD> pixels(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
    bitmap.GetBitmapBits(static_cast<DWORD>(pixels.size() * 4), pixels.data());
    return pixels;
}

TEST(DesignMenu, SimulatorDropDownShowsItsItemPictures)
{
    dv::shell::RegisterShellResources();
    const std::vector<DWORD> schematic = MappedPixels(IDB_EXPORT_SCHEMATIC);
    const std::vector<DWORD> parameters = MappedPixels(IDB_EXPORT_PARAMETERS);
    const std::vector<DWORD> update = MappedPixels(IDB_EXPORT_UPDATE);
    const std::vector<DWORD> project = MappedPixels(IDB_EXPORT_PROJECT);
    for (const auto* picture : {&schematic, &parameters, &update, &project}) ASSERT_EQ(picture->size(), 16u * 16u);
    EXPECT_NE(schematic, parameters);
    EXPECT_NE(parameters, update);
    EXPECT_NE(update, project);
    EXPECT_NE(project, schematic);
    // The pictures are drawn on the face grey, which the loading turns into the face colour.
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    EXPECT_EQ(schematic[0], static_cast<DWORD>(GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face)));

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_SIMULATOR_EXPORTS));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    dv::shell::SetSimulatorExportMarks(*popup);
    dv::MenuScripts menus;
    menus.Dismiss();
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0);
    ASSERT_EQ(menus.ShownMenus().size(), 1u);
    const auto& items = menus.ShownMenus()[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].markPixels, schematic);
    EXPECT_TRUE(items[1].markPixels.empty());
    EXPECT_EQ(items[2].markPixels, project);
    const auto& toCircuit = items[0].popupItems;
    ASSERT_EQ(toCircuit.size(), 4u);
    EXPECT_EQ(toCircuit[0].markPixels, schematic);
    EXPECT_EQ(toCircuit[1].markPixels, parameters);
    EXPECT_TRUE(toCircuit[2].separator);
    EXPECT_EQ(toCircuit[3].markPixels, update);
    ASSERT_EQ(items[2].popupItems.size(), 1u);
    EXPECT_EQ(items[2].popupItems[0].markPixels, project);
    menu.DestroyMenu();
}

} // namespace
