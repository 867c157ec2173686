/*
 * Offers its start choices as picture buttons and hands the picked one back as a number in
 * m_choice. The table kChoices drives both ends: OnInitDialog walks it to put a bitmap on each
 * button, and OnCommand walks it to turn a click into a code, so the picture buttons have no
 * message map entries. The do-not-open flag travels from the state file through m_doNotOpen to the
 * box and back. ShouldOpen must run on the same object before the dialog is shown, since it loads
 * the value that the box displays and Close saves.
 */
#include "shell/startdlg/InitialDlg.h"

#include "libs/common/HelpTopics.h"
#include "shell/startdlg/DoNotOpenState.h"

#include "platform/base/Screen.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"

namespace {

using namespace dv::rc;

constexpr int kHelpTopic = 2;
// BS_BITMAP makes the button draw the image that SetBitmap hands it; the caption is empty.
constexpr DWORD kPictureButton = BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP;

// The id must also have a row in kChoices, or the button gets neither a picture nor an effect.
dv::DialogControl Picture(int id, int x, int y) { return CONTROL("", id, WC_BUTTON, kPictureButton, x, y, 30, 25); }

// Six predefined topologies in two columns, the generic topologies and the generic control
// system side by side, the three ways of opening a file in one row, then the box and the buttons.
const dv::DialogTemplate kTemplate = {
    CInitialDlg::IDD,
    "Initial dialog",
    0, 0, 383, 350,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        GROUPBOX(" Design a predefined topology ", IDC_STATIC, 7, 7, 369, 133),
        Picture(1589, 15, 22),
        LTEXT("DC-DC power stage and", IDC_STATIC, 51, 25, 135, 8),
        LTEXT("control circuit design", IDC_STATIC, 51, 35, 135, 8),
        Picture(1286, 195, 22),
        LTEXT("DC-DC converter - Single loop", 1760, 231, 25, 140, 8),
        LTEXT("Voltage Mode Control or ACMC", IDC_STATIC, 231, 35, 140, 8),
        Picture(1713, 15, 62),
        LTEXT("DC-DC converter", 1761, 51, 65, 135, 8),
        LTEXT("Peak current mode control", 1730, 51, 75, 135, 8),
        Picture(1408, 195, 62),
        LTEXT("DC-DC converter", 1670, 231, 65, 140, 8),
        LTEXT("Average Current Mode Control", 1762, 231, 75, 140, 8),
        Picture(1409, 15, 102),
        LTEXT("PFC Boost converter", 1476, 51, 110, 135, 8),
        Picture(1411, 195, 102),
        LTEXT("Three-Phase PFC Boost Converter", 1477, 231, 110, 140, 8),

        GROUPBOX(" Design a generic topology ", IDC_STATIC, 7, 146, 181, 78),
        Picture(1410, 15, 160),
        LTEXT("s-domain model editor", 1480, 51, 168, 130, 8),
        Picture(1742, 15, 192),
        LTEXT("Import frequency response data", 1763, 51, 195, 130, 8),
        LTEXT("from txt file", 1764, 51, 205, 130, 8),

        GROUPBOX(" Design a generic control system ", IDC_STATIC, 195, 146, 181, 45),
        Picture(1660, 203, 160),
        LTEXT("Equation editor ", 1765, 239, 168, 130, 8),

        GROUPBOX(" Open a ... ", 1414, 7, 230, 369, 45),
        Picture(1719, 15, 244),
        LTEXT("default file", 1766, 51, 252, 70, 8),
        Picture(1474, 131, 244),
        LTEXT("sample design...", 1479, 167, 252, 80, 8),
        Picture(1412, 255, 244),
        LTEXT("previously saved file...", 1478, 291, 252, 82, 8),

        AUTOCHECKBOX("Do not open anymore... (unless it is through menu item 'File/Initial dialog' or "
                     "'Launch initial dialog' button)",
                     CInitialDlg::IDC_DO_NOT_OPEN, 7, 283, 369, 20, BS_MULTILINE),
        PUSHBUTTON("Help", CInitialDlg::IDC_HELP_BUTTON, 7, 327, 50, 14),
        DEFPUSHBUTTON("Close", CInitialDlg::IDC_CLOSE, 326, 327, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

// Each row holds the button id, the bitmap id and the code answered. The codes are not row
// positions: the first row answers 14. The order of rows is free, but button ids and codes must
// stay distinct, because OnCommand stops at the first match and the caller has only the code to go
// by.
const CInitialDlg::Choice CInitialDlg::kChoices[12] = {
    {1589, 319, 14}, {1286, 259, 1},  {1713, 303, 8},  {1408, 258, 2},  {1409, 260, 3},  {1411, 415, 5},
    {1410, 311, 4},  {1742, 313, 12}, {1660, 306, 9},  {1719, 309, 10}, {1474, 271, 7},  {1412, 257, 6},
};

IMPLEMENT_DYNAMIC(CInitialDlg, CDialog)

BEGIN_MESSAGE_MAP(CInitialDlg, CDialog)
    ON_BN_CLICKED(CInitialDlg::IDC_DO_NOT_OPEN, &CInitialDlg::OnDoNotOpen)
    ON_BN_CLICKED(CInitialDlg::IDC_HELP_BUTTON, &CInitialDlg::OnHelpButton)
    ON_BN_CLICKED(CInitialDlg::IDC_CLOSE, &CInitialDlg::OnButtonClose)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CInitialDlg::CInitialDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Any value other than 1 lets the dialog open, including the 0 that stands for a missing file.
bool CInitialDlg::ShouldOpen()
{
    m_doNotOpen = dv::shell::ReadDoNotOpenFlag(m_stateFileName);
    return m_doNotOpen != 1;
}

void CInitialDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_DO_NOT_OPEN, m_doNotOpen);
}

// Adding left and top matters when the area does not start at 0,0, as with a task bar on the left.
// For an area from 0,0 to 1920,1040 and a dialog of 600 by 500 the result is 660,270. A dialog
// wider than the area gets a negative offset and sticks out about equally on both sides.
CPoint CInitialDlg::CentredIn(const RECT& area, const CSize& size)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    return CPoint(area.left + (width - size.cx) / 2, area.top + (height - size.cy) / 2);
}

BOOL CInitialDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const Choice& c : kChoices) {
        auto* button = static_cast<CButton*>(GetDlgItem(c.buttonId));
        CBitmap picture;
        // A button that is not found or a bitmap that does not load is passed over, and the dialog
        // still opens.
        if (button && picture.LoadBitmap(c.bitmapId)) button->SetBitmap(picture);
    }
    UpdateData(FALSE);
    CentreOnWorkArea();
    return TRUE;
}

// Centred on the desktop's work area, wherever its task bar lies. Once more when the window is
// shown: only then does the window system know the frame around the dialog's client area.
void CInitialDlg::CentreOnWorkArea()
{
    CRect window;
    GetWindowRect(&window);
    const CPoint at = CentredIn(dv::Screen().WorkArea(), window.Size());
    // The flags make the other arguments idle: SWP_NOSIZE ignores the two zeros and SWP_NOZORDER
    // the null window. SWP_NOACTIVATE keeps the move from activating the dialog.
    SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CInitialDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    // The message also arrives when the window is hidden, and then there is nothing to place.
    if (show) CentreOnWorkArea();
}

BOOL CInitialDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // The high word carries the notification code, so other notifications from a picture button do
    // not count as a choice.
    if (HIWORD(wParam) == BN_CLICKED) {
        for (const Choice& c : kChoices) {
            if (c.buttonId != id) continue;
            m_choice = c.code;
            EndDialog(IDOK);
            // The click is finished here and does not reach the base class. This way out leaves
            // the state file alone, even if the box was ticked just before.
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Brings the tick into m_doNotOpen at once; the file is not written until Close.
void CInitialDlg::OnDoNotOpen() { UpdateData(TRUE); }

void CInitialDlg::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

void CInitialDlg::OnButtonClose()
{
    // The box is read first so that the flag written is the one on screen. m_choice is not touched
    // and stays -1 unless it was set earlier.
    UpdateData(TRUE);
    dv::shell::WriteDoNotOpenFlag(m_stateFileName, m_doNotOpen);
    EndDialog(IDCANCEL);
}
