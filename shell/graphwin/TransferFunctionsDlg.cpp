/*
 * Shows transfer function curves in a graph window whose toolbar picks the curves to draw. A
 * static table ties each button to one or two curve types, and the button's check state together
 * with the chosen loop decides which curves of the set are visible. A click changes the button
 * first; the handlers then copy the states into the set and have the base class redraw from it.
 * When the set is replaced, the bar is rebuilt from the curves it holds, with visibility carrying
 * the checks over. Outside attenuation mode, changes to graph 0 are repeated on graph 1, where a
 * curve has the same index.
 */
#include "shell/graphwin/TransferFunctionsDlg.h"

#include "document/CtrolDoc.h"
#include "shell/startdlg/QuickHelpDlg.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WinDefs.h"

#include <algorithm>
#include <cstring>

namespace {

struct CommandRow {
    UINT id;
    int primary;
    int secondary;
};

// Toolbar command -> (curve type, its outer-loop or discrete companion); the image of a button
// is its row. 121 is no curve.
constexpr CommandRow kCommands[] = {
    {33215, 1, 18},  {33216, 21, 121}, {33217, 39, 48},  {33218, 121, 121}, {33219, 22, 121},
    {33220, 40, 49}, {33221, 41, 50},  {33222, 2, 19},   {33223, 3, 20},    {33224, 4, 121},
    {33225, 5, 121}, {33226, 6, 121},  {33227, 7, 121},  {33228, 8, 121},   {33229, 42, 51},
    {33230, 43, 52}, {33231, 44, 121}, {33232, 45, 121}, {33233, 46, 121},  {33234, 47, 53},
    {33268, 25, 121}, {33269, 26, 121}, {33270, 27, 121}, {33273, 9, 121},  {33274, 28, 121},
    {33275, 29, 121}, {33276, 30, 121}, {33278, 10, 121}, {33279, 32, 121}, {33287, 34, 121},
    {33288, 35, 121}, {33289, 11, 121}, {33290, 12, 121}, {33291, 33, 121}, {33292, 36, 121},
    {33293, 37, 121}, {33296, 13, 121}, {33297, 14, 121}, {33298, 15, 121}, {33301, 16, 121},
    {33302, 17, 121}, {33323, 38, 121}, {33325, 54, 121}, {33326, 55, 121},
};

// The curve buttons come first and in table order, so a button's position here equals its row. The
// 44 rows take positions 0 to 43, and 33235 and 33236 follow at 44 and 45, the images
// RebuildToolBar gives the loop buttons.
std::vector<UINT> ToolBarItems()
{
    std::vector<UINT> ids;
    for (const CommandRow& r : kCommands) ids.push_back(r.id);
    for (UINT id : {33235u, 33236u, 33238u, 33239u, 33240u}) ids.push_back(id);
    return ids;
}

const dv::ToolBarTemplate kToolBar = {CTransferFunctionsDlg::IDR_TOOLBAR, 22, 18, ToolBarItems()};
// Must stay below kToolBar: objects at namespace scope in one source file are initialised in the
// order of their definitions.
const dv::ToolBarTemplateRegistrar kToolBarRegistrar(kToolBar);

// Tool tips of the buttons; the others have none.
const dv::StringResource kTips[] = {
    {33215, "Display plant transfer function"},
    {33222, "Open loop audiosusceptibility"},
    {33223, "Open loop output impedance"},
    {33224, "Open loop input voltage to inductor current"},
    {33225, "Open loop output current to inductor current"},
    {33226, "Open loop input voltage to diode current"},
    {33227, "Open loop input voltage to output current"},
    {33228, "Open loop intput impedance"},
    {33268, "Phase-Locked Loop Plant"},
    {33269, "Phase-Locked Loop Open Loop"},
    {33270, "Phase-Locked Loop Closed Loop"},
    {33273, "Current Plant"},
    {33274, "Current Sensor"},
    {33275, "Grid Voltage Sensor"},
    {33276, "Output Voltage Sensor"},
    {33278, "Current Open Loop without Compensator"},
    {33279, "Current Compensator"},
    {33287, "Current Open Loop"},
    {33288, "Current Closed Loop"},
    {33289, "Voltage Plant"},
    {33290, "Voltage Open Loop without Compensator"},
    {33291, "Voltage Compensator"},
    {33292, "Voltage Open Loop"},
    {33293, "Voltage Closed Loop"},
    {33296, "Closed Loop d-axis Audiosusceptibility"},
    {33297, "Closed Loop q-axis Audiosusceptibility"},
    {33298, "Closed Loop d-axis Input Impedance"},
    {33301, "Closed Loop q-axis Input Impedance"},
    {33302, "Closed Loop Output Impedance"},
    {33323, "Output Impedance of EMI filter"},
    {33325, "Differential mode"},
    {33326, "Common mode"},
    {33235, "Inner loop"},
    {33236, "Outer loop"},
};
DV_REGISTER_STRING_TABLE(kTips)

constexpr int kExternal = CGraphicsSetData::kImportedFunction;
constexpr int kQuickHelpTransferFunctions = 31;

} // namespace

// The second argument tells the bar whether to grey buttons that have no command handler. The
// curve and loop buttons are handled in OnCommand and not in the message map, so passing the
// caller's value on could disable them.
void TransferFunctionsToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    CToolBar::OnUpdateCmdUI(target, FALSE);
}

IMPLEMENT_DYNAMIC(CTransferFunctionsDlg, CConverterGraphicsDlg)

BEGIN_MESSAGE_MAP(CTransferFunctionsDlg, CConverterGraphicsDlg)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CTransferFunctionsDlg::CTransferFunctionsDlg() : CConverterGraphicsDlg(IDD)
{
    SetWindowRect(0, 0, kDefaultWidth, kDefaultHeight);
    m_topOffset = 100;
    m_rightMargin = 0;
    m_marginTop = 35;
    m_marginBottom = 45;
    m_marginLeft = 70;
    m_marginRight = 10;
}

CTransferFunctionsDlg::~CTransferFunctionsDlg() = default;

// Can be run again at any time, and Serialize may need it before the window exists. With 44 rows
// m_lastCommandImage becomes 43, and the loop buttons take the next two images.
void CTransferFunctionsDlg::FillCommandMap()
{
    m_commands.clear();
    for (const CommandRow& r : kCommands) m_commands[r.id] = {r.primary, r.secondary};
    m_lastCommandImage = static_cast<int>(m_commands.size()) - 1;
}

BOOL CTransferFunctionsDlg::OnInitDialog()
{
    m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS);
    // Without its picture strip the bar still holds its buttons; they show blank.
    m_toolBar.LoadToolBar(IDR_TOOLBAR);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    // The bar and the map are ready before the base class initialises, because a refresh started
    // from there reads both.
    FillCommandMap();
    CConverterGraphicsDlg::OnInitDialog();
    // Set only after the base call: until then ApplyButtonStates shows the first curve even though
    // no button is checked, so the window does not open empty.
    m_initialised = true;
    SetWindowText(m_attenuationMode ? "EMI Filter Attenuation graphics" : "Transfer functions graphics");
    m_zoomAllowed = false;
    return TRUE;
}

BOOL CTransferFunctionsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == kInnerLoop || id == kOuterLoop) {
        OnLoopButton(id);
        return TRUE;
    }
    // Curve commands are recognised by looking them up in the map, so a new row in kCommands needs
    // no handler of its own.
    if (m_commands.count(id)) {
        OnCurveButton();
        return TRUE;
    }
    return CConverterGraphicsDlg::OnCommand(wParam, lParam);
}

BOOL CTransferFunctionsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW)) {
        // The bar reads the answer of the notification: nonzero when the text was filled in.
        const BOOL filled = OnToolTipNeedText(header);
        *result = filled;
        return filled;
    }
    return CConverterGraphicsDlg::OnNotify(wParam, lParam, result);
}

BOOL CTransferFunctionsDlg::OnToolTipNeedText(NMHDR* header)
{
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    UINT id = static_cast<UINT>(header->idFrom);
    // With this flag idFrom holds the window handle of a control instead of a command id, so the
    // id has to be asked from the control. A handle that leads to no window gives 0, and no tip is
    // supplied.
    if (info->uFlags & TTF_IDISHWND) {
        CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(header->idFrom));
        id = control ? static_cast<UINT>(control->GetDlgCtrlID()) : 0;
    }
    if (id == 0) return FALSE;
    const CString text = dv::LoadString(id);
    std::strncpy(info->szText, text.c_str(), sizeof(info->szText) - 1);
    // strncpy writes no terminator when the text fills the space it was given, so the last byte is
    // set by hand; longer tips are cut.
    info->szText[sizeof(info->szText) - 1] = '\0';
    info->lpszText = info->szText;
    return TRUE;
}

void CTransferFunctionsDlg::OnClose()
{
    // A true result ends the handling here. Otherwise the document is asked to close the window,
    // and the base class handler is not called.
    if (RequestClose()) return;
    if (m_doc) m_doc->CloseTransferFunctionsWnd();
}

// Measures the bar as it stands now and leaves 10 pixels below it, so the graphs move down when
// the buttons wrap onto more rows. Until the bar exists the base class's value holds.
int CTransferFunctionsDlg::GetAreaTop()
{
    if (!m_toolBar.GetSafeHwnd()) return CConverterGraphicsDlg::GetAreaTop();
    CRect r;
    m_toolBar.GetWindowRect(&r);
    ScreenToClient(&r);
    return r.bottom + 10;
}

bool CTransferFunctionsDlg::LayoutArea(int dx, int dy)
{
    // The bar is placed before the base class lays out the graphs, since GetAreaTop depends on the
    // bar's current bottom edge.
    if (m_toolBar.GetSafeHwnd()) RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    return CConverterGraphicsDlg::LayoutArea(dx, dy);
}

// Widens the window to fit 22 buttons with a pixel between them, but never below the default
// width: buttons 29 pixels wide ask for (29 + 1) * 22 = 660. The low word of the answer is the
// button width; without a bar it counts as 0. In attenuation mode the size is left alone.
void CTransferFunctionsDlg::InitLayout()
{
    if (m_attenuationMode) return;
    const LRESULT size = m_toolBar.GetSafeHwnd() ? m_toolBar.SendMessage(TB_GETBUTTONSIZE, 0, 0) : 0;
    const int width = std::max<int>(kDefaultWidth, (LOWORD(size) + 1) * 22);
    CRect r;
    GetWindowRect(&r);
    MoveWindow(r.left, r.top, width, kDefaultHeight * 3 / 2, TRUE);
}

void CTransferFunctionsDlg::SaveWindowRect()
{
    // The base class goes first so that GetSavedRect returns the new rectangle when it is copied
    // to the document.
    CConverterGraphicsDlg::SaveWindowRect();
    if (m_doc) m_doc->m_transferFunctionsRect = GetSavedRect();
}

// ---- buttons and loops -----------------------------------------------------------------

UINT CTransferFunctionsDlg::CommandOfCurve(int type) const
{
    for (const auto& [id, types] : m_commands)
        if (types.first == type || types.second == type) return id;
    return 0;
}

// After RebuildToolBar the bar holds buttons just for the curves found in the set, so a command
// known to the map may still have no button.
bool CTransferFunctionsDlg::HasButton(UINT id) const
{
    return m_toolBar.GetSafeHwnd() && m_toolBar.CommandToIndex(id) >= 0;
}

bool CTransferFunctionsDlg::IsChecked(UINT id) const
{
    return HasButton(id) && const_cast<TransferFunctionsToolBar&>(m_toolBar).GetToolBarCtrl().IsButtonChecked(static_cast<int>(id));
}

bool CTransferFunctionsDlg::HasOuterCurves() const
{
    if (m_set.IsEmpty()) return false;
    for (int c = 0; c < m_set.getNumFunctions(0); ++c)
        if (m_set.getCatalogFlag(0, c)) return true;
    return false;
}

// The caller must pass an index valid in graph 0; only the second graph is checked, as it may hold
// fewer curves.
void CTransferFunctionsDlg::SetVisibleBoth(int c, bool visible)
{
    m_set.setVisible(0, c, visible);
    if (!m_attenuationMode && m_set.getNumGraphics() > 1 && c < m_set.getNumFunctions(1)) m_set.setVisible(1, c, visible);
}

// Copies the button states into the visibility of the curves. Two curves can share a button, and
// the catalog flag separates them: with 33222 checked, an unflagged curve of type 2 shows in the
// inner loop and a flagged one of type 19 in the outer loop.
void CTransferFunctionsDlg::ApplyButtonStates()
{
    if (m_set.IsEmpty()) return;
    for (int j = 0; j < m_set.getNumFunctions(0); ++j) {
        const int type = m_set.getFunctionId(0, j);
        // Imported curves have no button and belong to neither loop, so they stay visible whatever
        // is checked.
        if (type == kExternal) {
            SetVisibleBoth(j, true);
            continue;
        }
        const UINT command = CommandOfCurve(type);
        bool show;
        // A button, where there is one, decides. A curve without one is shown only if its command
        // is 33215 or, before initialisation ends, if it is the first curve.
        if (HasButton(command))
            show = IsChecked(command) || (!m_initialised && j == 0);
        else
            show = (!m_initialised && j == 0) || command == 33215;
        const bool outer = m_set.getCatalogFlag(0, j);
        SetVisibleBoth(j, show && (m_innerLoop ? !outer : outer));
    }
}

void CTransferFunctionsDlg::RebuildToolBar()
{
    // Must come first: SetButtons below replaces the buttons and their checks, and the curve
    // visibility set here is what the new checks are read back from.
    ApplyButtonStates();
    if (m_set.IsEmpty() || m_set.getNumFunctions(0) == 0 || !m_toolBar.GetSafeHwnd()) return;
    auto occurs = [&](int type) { return type != kNoCurve && m_set.FindFunction(0, type) >= 0; };
    const bool outer = HasOuterCurves();
    std::vector<std::pair<UINT, int>> buttons;  // command, image
    int image = 0;
    for (const auto& [id, types] : m_commands) {
        if (occurs(types.first) || occurs(types.second)) buttons.push_back({id, image});
        // Counts entries without a button too, so the image stays tied to the entry's place in the
        // map and not to its place on the bar.
        ++image;
    }
    // The three extra places are for the separator and the two loop buttons, which appear only
    // when the set has outer curves.
    m_toolBar.SetButtons(nullptr, static_cast<int>(buttons.size()) + (outer ? 3 : 0));
    int pos = 0;
    for (const auto& [id, img] : buttons) m_toolBar.SetButtonInfo(pos++, id, TBBS_CHECKBOX, img);
    CToolBarCtrl& ctrl = m_toolBar.GetToolBarCtrl();
    if (outer) {
        // For a separator the last argument is its width in pixels, not an image.
        m_toolBar.SetButtonInfo(pos++, ID_SEPARATOR, TBBS_SEPARATOR, 10);
        m_toolBar.SetButtonInfo(pos++, kInnerLoop, TBBS_CHECKBOX, m_lastCommandImage + 1);
        m_toolBar.SetButtonInfo(pos++, kOuterLoop, TBBS_CHECKBOX, m_lastCommandImage + 2);
        ctrl.CheckButton(kInnerLoop, m_innerLoop);
        ctrl.CheckButton(kOuterLoop, !m_innerLoop);
    }
    const bool outerShown = outer && !m_innerLoop;
    for (const auto& [id, types] : m_commands) {
        const int a = types.first == kNoCurve ? -1 : m_set.FindFunction(0, types.first);
        const int b = types.second == kNoCurve ? -1 : m_set.FindFunction(0, types.second);
        if (a < 0 && b < 0) continue;
        // One enabled curve of the pair is enough to keep the button usable. If neither is
        // enabled, both are hidden before the check state is worked out from visibility.
        const bool enabled = (a >= 0 && m_set.isEnabled(0, a)) || (b >= 0 && m_set.isEnabled(0, b));
        if (!enabled) {
            if (a >= 0) SetVisibleBoth(a, false);
            if (b >= 0) SetVisibleBoth(b, false);
        }
        // Only the curve of the loop on display counts. Row 33216 has no companion, so its button
        // is greyed while the outer loop is shown.
        const int relevant = outerShown ? b : a;
        if (relevant >= 0 && enabled) {
            ctrl.EnableButton(static_cast<int>(id), TRUE);
            const bool checked = (m_innerLoop && a >= 0 && m_set.isVisible(0, a)) ||
                                 (!m_innerLoop && b >= 0 && m_set.isVisible(0, b));
            ctrl.CheckButton(static_cast<int>(id), checked);
        } else {
            ctrl.EnableButton(static_cast<int>(id), FALSE);
        }
    }
    // A different number of buttons can change the height of the bar.
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    m_toolBar.Invalidate();
}

void CTransferFunctionsDlg::RefreshGraphs()
{
    // The rebuild settles which curves are visible, and the base class builds its graphs from
    // that.
    RebuildToolBar();
    CConverterGraphicsDlg::RefreshGraphs();
}

// The checkbox button has already changed its state when the command arrives, so reading the
// buttons is enough. The set of curves is the same, so the bar is not rebuilt.
void CTransferFunctionsDlg::OnCurveButton()
{
    ApplyButtonStates();
    UpdateGraphics();
}

// The two buttons exclude each other, and a click on either one changes the loop. Clicking the
// inner button while it is checked unchecks it, so m_innerLoop becomes false and the outer button
// is checked.
void CTransferFunctionsDlg::OnLoopButton(UINT id)
{
    CToolBarCtrl& ctrl = m_toolBar.GetToolBarCtrl();
    if (id == kOuterLoop) {
        m_innerLoop = !ctrl.IsButtonChecked(kOuterLoop);
        ctrl.CheckButton(kInnerLoop, m_innerLoop);
    } else {
        m_innerLoop = ctrl.IsButtonChecked(kInnerLoop) != 0;
        ctrl.CheckButton(kOuterLoop, !m_innerLoop);
    }
    // Needs m_innerLoop at its new value, and must run before RefreshGraphs, which turns the
    // restored checks into visible curves.
    SwapLoopButtonStates();
    RefreshGraphs();
}

// Each loop keeps the buttons the user left it with: the states of the loop left are saved, those
// of the loop entered put back.
void CTransferFunctionsDlg::SwapLoopButtonStates()
{
    // m_innerLoop already names the loop being entered, so the states on the bar belong to the
    // other one.
    std::map<UINT, bool>& leaving = m_innerLoop ? m_outerStates : m_innerStates;
    const std::map<UINT, bool>& entering = m_innerLoop ? m_innerStates : m_outerStates;
    leaving.clear();
    CToolBarCtrl& ctrl = m_toolBar.GetToolBarCtrl();
    for (int i = 0; i < ctrl.GetButtonCount(); ++i) {
        const UINT id = m_toolBar.GetItemID(i);
        if (id == ID_SEPARATOR || id == kInnerLoop || id == kOuterLoop) continue;
        leaving[id] = ctrl.IsButtonChecked(static_cast<int>(id)) != 0;
    }
    // On the first visit to a loop nothing has been saved for it, so the buttons keep the checks
    // of the loop just left.
    for (const auto& [id, checked] : entering) ctrl.CheckButton(static_cast<int>(id), checked);
}

// ---- graphs ------------------------------------------------------------------------------

void CTransferFunctionsDlg::FillGraphic(CGraphic& graphic, CGraphicsSetData& set, int index)
{
    CConverterGraphicsDlg::FillGraphic(graphic, set, index);
    graphic.m_grafi.AllocateHorzLines(1);
    if (index == 0)
        graphic.m_grafi.setHorzLine(0, 0, "0 dB");
    else
        graphic.m_grafi.setHorzLine(0, -180, "-180\xBA");
    const int curves = set.getNumFunctions(index);
    if (curves == 0) return;
    // The marks are gathered first because the number of lines must be known when they are
    // allocated. Hidden curves add none: of three curves with a line, one of them hidden, two
    // lines are drawn.
    std::vector<double> marks;
    for (int c = 0; c < curves; ++c)
        if (set.isVisible(index, c) && set.hasVertLine(index, c)) marks.push_back(set.getVertLine(index, c));
    graphic.m_grafi.AllocateVertLines(static_cast<int>(marks.size()));
    for (size_t i = 0; i < marks.size(); ++i) graphic.m_grafi.setVertLine(static_cast<int>(i), marks[i], "");
}

// TPM_RETURNCMD makes the menu return the chosen id instead of sending a command, so these ids are
// handled in the switch and do not pass through OnCommand. Dismissing the menu returns 0 and does
// nothing.
void CTransferFunctionsDlg::OnGraphRightClick(int x, int y)
{
    if (m_attenuationMode) return;
    CMenu menu;
    menu.CreatePopupMenu();
    // The document offers no export of these curves yet: its item is greyed.
    menu.AppendMenu(MF_STRING | MF_GRAYED, 33304, "&Export...");
    menu.AppendMenu(MF_STRING, 33313, "&Import...");
    menu.AppendMenu(MF_STRING, 33314, "&Manage imports...");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 33285, "&Quick help...");
    CPoint at(x, y);
    ClientToScreen(&at);
    switch (menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, at.x, at.y, this)) {
    case 33313:
        ImportExternalFunction();
        // Importing only adds the curve to the set, so the graphs are refreshed here. The base
        // class version is enough because an imported curve gets no button.
        CConverterGraphicsDlg::RefreshGraphs();
        break;
    case 33314:
        ManageImports();
        break;
    case 33285:
        RunQuickHelp(kQuickHelpTransferFunctions);
        break;
    default:
        break;
    }
}
