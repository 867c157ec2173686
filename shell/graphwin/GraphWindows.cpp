/*
 * Sets up three kinds of graph window on top of the common converter window, differing in margins,
 * caption and closing. The waveform window adds a popup whose check marks hold the user's choice
 * of graphs once the window is up. Before that the shown flags of the graph set hold it, and
 * RebuildGraphMenu and ApplyMenuToGraphs carry the choice between the two. The flags must be
 * current before the base window builds its graphs, because it copies only the graphs marked as
 * shown.
 */
#include "shell/graphwin/GraphWindows.h"

#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "shell/startdlg/QuickHelpDlg.h"

#include "platform/base/Archive.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WinDefs.h"

#include <cstdint>

namespace {

// One registration serves two classes: the Nyquist window uses the same id, 340, and each class
// sets its own caption in OnInitDialog.
const dv::DialogTemplate kGraphics = {
    CTransientsDlg::IDD, "Graphics", 0, 0, 313, 250,
    DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, "MS Sans Serif", 8, {}};
DV_REGISTER_DIALOG_TEMPLATE(kGraphics)

const dv::DialogTemplate kWaveforms = {
    CWaveformsDlg::IDD,
    "Waveforms graphics",
    0, 0, 313, 250,
    DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    "MS Sans Serif",
    8,
    {dv::rc::PUSHBUTTON("Select graphics to show", CWaveformsDlg::IDC_SELECT_GRAPHICS, 3, 3, 103, 14)},
};
DV_REGISTER_DIALOG_TEMPLATE(kWaveforms)

// The three windows share the default size; the placement without a saved rectangle differs.
void Setup(CConverterGraphicsDlg& dlg, int top, int bottom)
{
    dlg.m_marginTop = top;
    dlg.m_marginBottom = bottom;
    dlg.m_marginLeft = 70;
    dlg.m_marginRight = 10;
    dlg.SetWindowRect(0, 0, CWaveformsDlg::kDefaultWidth, CWaveformsDlg::kDefaultHeight);
}

// Quick-help kind of the waveform graphs, and the popup's command that asks for it.
constexpr int kWaveformsHelp = 32;
constexpr UINT kCmdQuickHelpWaveforms = 33286;

} // namespace

// ---- transients --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTransientsDlg, CConverterGraphicsDlg)

BEGIN_MESSAGE_MAP(CTransientsDlg, CConverterGraphicsDlg)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CTransientsDlg::CTransientsDlg() : CConverterGraphicsDlg(IDD)
{
    Setup(*this, 35, 45);
    m_topOffset = 475;
    m_rightMargin = 60;
}

CTransientsDlg::~CTransientsDlg() = default;

BOOL CTransientsDlg::OnInitDialog()
{
    CConverterGraphicsDlg::OnInitDialog();
    SetWindowText("Transients graphics");
    return TRUE;
}

void CTransientsDlg::OnClose() { RequestClose(); }

// ---- Nyquist -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CNyquistDiagramDlg, CConverterGraphicsDlg)

BEGIN_MESSAGE_MAP(CNyquistDiagramDlg, CConverterGraphicsDlg)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CNyquistDiagramDlg::CNyquistDiagramDlg() : CConverterGraphicsDlg(IDD) { Setup(*this, 35, 45); }

CNyquistDiagramDlg::~CNyquistDiagramDlg() = default;

BOOL CNyquistDiagramDlg::OnInitDialog()
{
    // The x axis is the real part: a coloured y legend would name curves that are not y(x).
    m_colouredYLegend = false;
    // The base call already builds the graphs and reads the legend flag while doing so, so the
    // flag has to be set first.
    CConverterGraphicsDlg::OnInitDialog();
    SetWindowText("Nyquist diagram");
    return TRUE;
}

void CNyquistDiagramDlg::OnClose() { RequestClose(); }

// ---- waveforms ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWaveformsDlg, CConverterGraphicsDlg)

BEGIN_MESSAGE_MAP(CWaveformsDlg, CConverterGraphicsDlg)
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_SELECT_GRAPHICS, &CWaveformsDlg::OnSelectGraphics)
END_MESSAGE_MAP()

CWaveformsDlg::CWaveformsDlg() : CConverterGraphicsDlg(IDD)
{
    Setup(*this, 25, 40);
    m_topOffset = 225;
    m_rightMargin = 20;
}

CWaveformsDlg::~CWaveformsDlg() = default;

BOOL CWaveformsDlg::OnInitDialog()
{
    // The popup must exist before the base call, which ends in the virtual RefreshGraphs and so
    // fills in the graph items.
    m_graphMenu.CreatePopupMenu();
    m_graphMenu.AppendMenu(MF_STRING, kSelectAll, "Select &All");
    m_graphMenu.AppendMenu(MF_STRING, kUnselectAll, "&Unselect All");
    m_graphMenu.AppendMenu(MF_SEPARATOR);
    CConverterGraphicsDlg::OnInitDialog();
    // Set only now: during the first refresh the popup has no graph items yet, and reading them
    // back would hide every graph.
    m_menuReady = true;
    return TRUE;
}

void CWaveformsDlg::OnClose()
{
    // With a model link the observers have been told and nothing more is done here; otherwise the
    // document closes the window.
    if (RequestClose()) return;
    if (m_doc) m_doc->CloseWaveformsWnd();
}

bool CWaveformsDlg::IsChecked(int g) const
{
    if (!m_menuReady) return m_set.isShown(g);
    const UINT state = m_graphMenu.GetMenuState(static_cast<UINT>(m_set.getGraphicId(g)), MF_BYCOMMAND);
    // A missing item is reported as -1, which has all bits set, so testing MF_CHECKED alone would
    // take it for a checked one.
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

// Before the first refresh the graphs keep the shown flags their opener gave them; a graph whose
// id has no item becomes hidden.
void CWaveformsDlg::ApplyMenuToGraphs()
{
    if (!m_menuReady) return;
    for (int g = 0; g < m_set.getNumGraphics(); ++g) m_set.setShown(g, IsChecked(g));
}

void CWaveformsDlg::RebuildGraphMenu()
{
    // The old check marks are read into the set before the items are deleted, matched by graph id,
    // so a choice survives a change of graph order.
    ApplyMenuToGraphs();
    if (!m_graphMenu.GetSafeHmenu()) return;
    // Deleting from the end keeps the remaining positions valid. With two graphs there are five
    // items, and positions 4 and 3 go while the three fixed ones stay.
    for (int pos = m_graphMenu.GetMenuItemCount() - 1; pos >= 3; --pos)
        m_graphMenu.DeleteMenu(static_cast<UINT>(pos), MF_BYPOSITION);
    for (int g = 0; g < m_set.getNumGraphics(); ++g) {
        const UINT flags = MF_STRING | (m_set.isShown(g) ? MF_CHECKED : MF_UNCHECKED);
        // Graph ids double as command ids, so they must differ from 500 and 501 and from 0, which
        // stands for a dismissed popup.
        m_graphMenu.AppendMenu(flags, static_cast<UINT_PTR>(m_set.getGraphicId(g)), m_set.getTitle(g));
    }
}

void CWaveformsDlg::RefreshGraphs()
{
    // The rebuild comes first because it settles the shown flags that the base call counts.
    RebuildGraphMenu();
    CConverterGraphicsDlg::RefreshGraphs();
}

void CWaveformsDlg::OnSelectGraphics()
{
    CWnd* button = GetDlgItem(IDC_SELECT_GRAPHICS);
    if (!button) return;
    CRect r;
    button->GetWindowRect(&r);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message, so
    // the choice is handled right here.
    const UINT chosen = static_cast<UINT>(
        m_graphMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, r.left + 10, r.bottom, this));
    const int count = m_graphMenu.GetMenuItemCount();
    if (chosen == kSelectAll || chosen == kUnselectAll) {
        const UINT check = chosen == kSelectAll ? MF_CHECKED : MF_UNCHECKED;
        for (int pos = 3; pos < count; ++pos) m_graphMenu.CheckMenuItem(static_cast<UINT>(pos), MF_BYPOSITION | check);
    } else if (chosen != 0) {
        const UINT state = m_graphMenu.GetMenuState(chosen, MF_BYCOMMAND);
        if (state != static_cast<UINT>(-1))
            m_graphMenu.CheckMenuItem(chosen, MF_BYCOMMAND | ((state & MF_CHECKED) ? MF_UNCHECKED : MF_CHECKED));
    }
    // A dismissed popup re-applies too: the shown flags always follow the check marks.
    ApplyMenuToGraphs();
    UpdateGraphics();
}

int CWaveformsDlg::GetAreaTop()
{
    CWnd* button = GetDlgItem(IDC_SELECT_GRAPHICS);
    if (!button) return CConverterGraphicsDlg::GetAreaTop();
    CRect r;
    button->GetWindowRect(&r);
    ScreenToClient(&r);
    // The button's bottom edge, converted to client coordinates, plus a 10-pixel gap is where the
    // graphs begin.
    return r.bottom + 10;
}

void CWaveformsDlg::InitLayout()
{
    CRect r;
    GetWindowRect(&r);
    // Integer arithmetic gives 470 + 117 = 587 by 400 + 200 = 600 pixels.
    MoveWindow(r.left, r.top, kDefaultWidth + kDefaultWidth * 25 / 100, kDefaultHeight + kDefaultHeight * 50 / 100,
               TRUE);
}

void CWaveformsDlg::SaveWindowRect()
{
    // The base call goes first so that the document receives the rectangle just saved.
    CConverterGraphicsDlg::SaveWindowRect();
    if (m_doc) m_doc->m_waveformsRect = GetSavedRect();
}

void CWaveformsDlg::OnGraphRightClick(int x, int y)
{
    CMenu menu;
    menu.CreatePopupMenu();
    // The document has no waveform export yet: the item is offered greyed.
    menu.AppendMenu(MF_STRING | MF_GRAYED, doc_cmd::kCmdExportWaveforms, "&Export...");
    menu.AppendMenu(MF_STRING, kCmdQuickHelpWaveforms, "&Quick help...");
    CPoint at(x, y);
    // The point arrives in client coordinates, but a popup is placed in screen coordinates.
    ClientToScreen(&at);
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, at.x, at.y, this));
    if (chosen == kCmdQuickHelpWaveforms) RunQuickHelp(kWaveformsHelp);
}

void CWaveformsDlg::Serialize(CArchive& ar)
{
    CConverterGraphicsDlg::Serialize(ar);
    const int graphs = m_set.getNumGraphics();
    if (ar.IsStoring()) {
        for (int g = 0; g < graphs; ++g) {
            const std::uint8_t b = IsChecked(g) ? 1 : 0;
            ar.Write(&b, 1);
        }
        return;
    }
    for (int g = 0; g < graphs; ++g) {
        std::uint8_t b = 0;
        // Without a stored count, the set must already hold the same number of graphs in the same
        // order as when it was written.
        ar.ReadExact(&b, 1);
        // A window not up yet has no popup: its first refresh takes the set's flags.
        // A zero byte unchecks too: a window whose graphs all show must come back as it was saved.
        if (!m_menuReady)
            m_set.setShown(g, b != 0);
        else
            m_graphMenu.CheckMenuItem(static_cast<UINT>(m_set.getGraphicId(g)),
                                      MF_BYCOMMAND | (b ? MF_CHECKED : MF_UNCHECKED));
    }
    if (!m_menuReady) return;
    // The rebuild moves the restored check marks into the shown flags. The base refresh is then
    // called directly, since this class's own would rebuild the popup a second time.
    RebuildGraphMenu();
    CConverterGraphicsDlg::RefreshGraphs();
}
