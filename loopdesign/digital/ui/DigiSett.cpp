#include "loopdesign/digital/ui/DigiSett.h"

#include "libs/common/HelpTopics.h"
#include "loopdesign/digital/DigiSettCheck.h"

#include "platform/base/FieldRefusal.h"
#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FieldName.h"
#include "platform/ui/TitleBar.h"

#include <algorithm>

namespace {

using S = CDigiSett;

// The two loop groups stand side by side and the buttons under the first, so that a single-loop
// design can narrow the window to the first half.
const dv::DialogTemplate kTemplate = {
    S::IDD,
    "Digital control settings",
    0, 0, 262, 128,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        dv::rc::AUTOCHECKBOX("Calculate digital compensator", S::IDC_CALCULATE, 7, 7, 120, 10),
        dv::rc::GROUPBOX(" Single loop ", S::IDC_FIRST_GROUP, 7, 22, 120, 76),
        dv::rc::LTEXT("Sampling frequency (Hz)", IDC_STATIC, 13, 36, 62, 16),
        dv::rc::EDITTEXT(S::IDC_FS, 77, 35, 44, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Bits number", IDC_STATIC, 13, 57, 62, 8),
        dv::rc::EDITTEXT(S::IDC_BITS, 77, 55, 44, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Accumulated delay (s)", IDC_STATIC, 13, 76, 62, 16),
        dv::rc::EDITTEXT(S::IDC_DELAY, 77, 75, 44, 13, ES_AUTOHSCROLL),
        dv::rc::GROUPBOX("Inner loop ", IDC_STATIC, 136, 22, 120, 76),
        dv::rc::LTEXT("Sampling frequency (Hz)", IDC_STATIC, 142, 36, 62, 16),
        dv::rc::EDITTEXT(S::IDC_INNER_FS, 206, 35, 44, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Bits number", IDC_STATIC, 142, 57, 62, 8),
        dv::rc::EDITTEXT(S::IDC_INNER_BITS, 206, 55, 44, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Accumulated delay (s)", IDC_STATIC, 142, 76, 62, 16),
        dv::rc::EDITTEXT(S::IDC_INNER_DELAY, 206, 75, 44, 13, ES_AUTOHSCROLL),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 7, 106, 38, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 48, 106, 38, 14),
        dv::rc::PUSHBUTTON("&Help", S::IDC_HELP_BUTTON, 89, 106, 38, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CDigiSett, CDialog)

BEGIN_MESSAGE_MAP(CDigiSett, CDialog)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(CDigiSett::IDC_HELP_BUTTON, &CDigiSett::OnHelpButton)
END_MESSAGE_MAP()

CDigiSett::CDigiSett(CWnd* parent) : CDialog(IDD, parent) {}

void CDigiSett::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_CALCULATE, m_calculate);
    DDX_Text(dx, IDC_DELAY, m_delay);
    DDX_Text(dx, IDC_INNER_DELAY, m_innerDelay);
    DDX_Text(dx, IDC_FS, m_fs);
    DDX_Text(dx, IDC_INNER_FS, m_innerFs);
    DDX_Text(dx, IDC_BITS, m_bits);
    DDV_MinMaxInt(dx, m_bits, kMinBits, kMaxBits);
    DDX_Text(dx, IDC_INNER_BITS, m_innerBits);
    // The inner loop's fields are hidden where there is no inner loop.
    if (HasInnerLoop()) DDV_MinMaxInt(dx, m_innerBits, kMinBits, kMaxBits);
}

bool CDigiSett::HasInnerLoop() const { return m_designType == 2 || m_designType == 3; }


BOOL CDigiSett::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_designType == 2 || m_designType == 3) SetDlgItemText(IDC_FIRST_GROUP, " Outer loop ");
    return TRUE;
}

// Narrowed once the window is shown: only then does the window system know the frame around the
// client area, and the half is of the whole window.
void CDigiSett::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (!show || m_narrowed || (m_designType != 1 && m_designType != 5218)) return;
    m_narrowed = true;
    CRect r;
    GetWindowRect(&r);
    // Half the window holds the first group, but its title bar needs room for the caption too: the
    // window keeps that width, and the inner loop's group and fields, which it may then reach,
    // are hidden.
    CString caption;
    GetWindowText(caption);
    const int width = std::max(r.Width() / 2 + 4, dv::CaptionWindowWidth(caption));
    CRect first;
    GetDlgItem(IDC_FIRST_GROUP)->GetWindowRect(&first);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect c;
        child->GetWindowRect(&c);
        if (c.left >= first.right) child->ShowWindow(SW_HIDE);
    }
    SetWindowPos(nullptr, 0, 0, width, r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDigiSett::OnOK()
{
    if (!UpdateData(TRUE)) return;
    bool inner = false;
    const CString refusal = CheckDigitalSettings(m_designType, m_fs, m_innerFs, m_fsw, &inner);
    if (!refusal.IsEmpty()) {
        const int field = inner ? IDC_INNER_FS : IDC_FS;
        AfxMessageBox(dv::NameTheField(refusal, dv::FieldNameOf(this, field)), MB_OK);
        if (CWnd* edit = GetDlgItem(field)) edit->SetFocus();
        return;
    }
    EndDialog(IDOK);
}

void CDigiSett::OnHelpButton() { OpenHelpTopic(kHelpTopic); }
