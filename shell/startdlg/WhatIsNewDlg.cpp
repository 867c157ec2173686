/*
 * Lists the news of a version as fixed lines of text, with a box that keeps the dialog from
 * opening by itself and a button that leads to the website. The flag makes a round trip:
 * ShouldOpen reads it from the state file into m_doNotOpen, DoDataExchange shows it in the box,
 * and OnButtonClose writes it back. ShouldOpen must therefore run on the same object before the
 * dialog is shown. The website button takes no part in this and leaves the dialog open.
 */
#include "shell/startdlg/WhatIsNewDlg.h"

#include "core/AppState.h"
#include "core/UpdateHost.h"
#include "shell/startdlg/DoNotOpenState.h"
#include "platform/base/Network.h"

#include "platform/ui/DataExchange.h"

namespace {

using namespace dv::rc;

constexpr int kLeft = 40;     // the headline and the first-level points
constexpr int kIndent = 56;   // the second-level items
constexpr int kWidth = 420;

// The width shrinks by the indent, so lines of both levels end at x = 460: 40 + 420 for the first,
// 56 + 404 for the second. In the texts below, the blank after "\x95" must stay, because a hex
// escape runs on through digits and the letters A to F; without it the F of "Four" would become
// part of the character code.
dv::DialogControl Line(const char* text, int id, int x, int y) { return LTEXT(text, id, x, y, kWidth - (x - kLeft), 8); }

// The texts stand in the program's single-byte code page: "\x95" is the bullet.
const dv::DialogTemplate kTemplate = {
    CWhatIsNewDlg::IDD,
    "What is new in this version",
    0, 0, 475, 369,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        CONTROL("", IDC_STATIC, WC_STATIC, SS_ICON, 10, 10, 20, 20),
        Line("New AC-DC converter topology: Three-Phase PFC Boost Converter.", 2074, kLeft, 12),
        Line("\x95 Two different control structures are fully supported:", 1922, kLeft, 28),
        Line("- Alpha-Beta control", 1923, kIndent, 39),
        Line("- DQ control", 1924, kIndent, 50),
        Line("\x95 Two main filter types can be selected:", 2062, kLeft, 63),
        Line("- L Filter", 1925, kIndent, 74),
        Line("- LCL Filter", 1926, kIndent, 85),
        Line("\x95 In the case of the LCL filter, active damping or passive damping can be chosen.", 2063, kLeft, 98),
        Line("\x95 Proportional-Resonant compensator can be tuned for alpha-beta control structure.", 2064, kLeft, 111),
        Line("\x95 The control loop of two different Phase-Locked Loop (PLL) can be tuned:", 2065, kLeft, 124),
        Line("- Synchronous Reference Frame PLL (SRFPLL) ", 1927, kIndent, 135),
        Line("- Quadrature Signal Generator - Synchronous Reference Frame PLL (QSG-SRFPLL)", 1928, kIndent, 146),
        Line("\x95 Four widely used EMI filter structures have been implemented. ", 2066, kLeft, 159),
        Line("\x95 A new way of defining the sensing chain is included. ", 2067, kLeft, 172),
        Line("\x95 Five types of modulators can be selected. ", 2068, kLeft, 185),
        Line("\x95 System level stability analysis tool has been developed.", 2069, kLeft, 198),
        Line("Output Impedance of EMI filter vs Input Impedance of the controlled converter.", 2075, kIndent, 209),
        Line("\x95 Designs can implement s-domain and full digital control loops.", 2070, kLeft, 222),
        Line("\x95 Independent floating windows to enhance user experience.", 2071, kLeft, 235),
        Line("It is recommended to set a high display resolution and 100% scaling in order to achieve optimal results.",
             2076, kIndent, 246),
        Line("\x95 Export to third-party simulators.", 2072, kLeft, 259),
        Line("\x95 Automated C-code generation.", 2073, kLeft, 272),
        AUTOCHECKBOX("Do not open anymore... (unless it is through menu item 'Help/What is new in this version')",
                     CWhatIsNewDlg::IDC_DO_NOT_OPEN, 10, 300, 455, 12),
        PUSHBUTTON("Go to the Dravoline website to know more...", CWhatIsNewDlg::IDC_WEBSITE, 10, 345, 170, 14),
        DEFPUSHBUTTON("Close", CWhatIsNewDlg::IDC_CLOSE, 415, 345, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CWhatIsNewDlg, CDialog)

BEGIN_MESSAGE_MAP(CWhatIsNewDlg, CDialog)
    ON_BN_CLICKED(CWhatIsNewDlg::IDC_DO_NOT_OPEN, &CWhatIsNewDlg::OnDoNotOpen)
    ON_BN_CLICKED(CWhatIsNewDlg::IDC_WEBSITE, &CWhatIsNewDlg::OnWebsite)
    ON_BN_CLICKED(CWhatIsNewDlg::IDC_CLOSE, &CWhatIsNewDlg::OnButtonClose)
END_MESSAGE_MAP()

CWhatIsNewDlg::CWhatIsNewDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Only a stored 1 keeps the dialog closed; a missing or short file reads as 0 and lets it open.
bool CWhatIsNewDlg::ShouldOpen()
{
    m_doNotOpen = dv::shell::ReadDoNotOpenFlag(m_stateFileName);
    return m_doNotOpen != 1;
}

void CWhatIsNewDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_DO_NOT_OPEN, m_doNotOpen);
}

// Asks for the host anew on each call and does not check it, so OnWebsite makes sure first that
// one is set.
CString CWhatIsNewDlg::WebsiteUrl() { return "https://" + GetDownloadHost() + "/"; }

// Updates the member alone; the state file changes when Close is pressed.
void CWhatIsNewDlg::OnDoNotOpen() { UpdateData(TRUE); }

void CWhatIsNewDlg::OnWebsite()
{
    // Without a host there is no address to open, so the user gets a message and the function ends
    // here.
    if (!IsUpdateHostSet()) {
        AfxMessageBox(NoWebsiteMessage(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The failure message carries the address, so the user can still type it into a browser.
    if (!dv::UrlOpeners().Open(WebsiteUrl())) AfxMessageBox("The website could not be opened:\n" + WebsiteUrl());
}

void CWhatIsNewDlg::OnButtonClose()
{
    // Reading the box must come before the write, which takes its value from m_doNotOpen.
    // WriteDoNotOpenFlag returns nothing, so the dialog closes whether or not the flag was saved.
    // The answer is IDOK, unlike the initial dialog, whose Close answers IDCANCEL.
    UpdateData(TRUE);
    dv::shell::WriteDoNotOpenFlag(m_stateFileName, m_doNotOpen);
    EndDialog(IDOK);
}
