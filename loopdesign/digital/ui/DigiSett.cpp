#include "loopdesign/digital/ui/DigiSett.h"

#include "libs/common/HelpTopics.h"
#include "loopdesign/digital/DigiSettCheck.h"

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

namespace {

using digital_settings::CheckBitsField;
using digital_settings::CheckDelayField;
using digital_settings::CheckSamplingField;

// One field's exchange with its check: a text that is no value of the field's range is refused
// naming the field and the range, with the focus on the field; the dialog stays open with what
// was typed, and the value is left as it was.
template <class Value, class Check>
void DDX_Checked(CDataExchange* dx, int id, CString& text, Value& value, const Check& check)
{
    DDX_Text(dx, id, text);
    if (!dx->m_bSaveAndValidate) return;
    Value read = value;
    const CString refusal = check(dv::FieldNameOf(dx->m_pDlgWnd, id), text, read);
    if (!refusal.IsEmpty()) {
        AfxMessageBox(refusal, MB_OK);
        dx->Fail();
    }
    value = read;
}

void DDX_Bits(CDataExchange* dx, int id, int& bits)
{
    CString text;
    if (!dx->m_bSaveAndValidate) text.Format("%d", bits);
    DDX_Checked(dx, id, text, bits, CheckBitsField);
}

void DDX_Delay(CDataExchange* dx, int id, CString& text)
{
    double td = 0;
    DDX_Checked(dx, id, text, td, CheckDelayField);
}

void DDX_SamplingFrequency(CDataExchange* dx, int id, CString& text, double fsw, const char* prefix)
{
    double fs = 0;
    DDX_Checked(dx, id, text, fs, [&](const CString& field, const CString& t, double& v) {
        return CheckSamplingField(prefix, field, t, fsw, v);
    });
}

} // namespace

void CDigiSett::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_CALCULATE, m_calculate);
    const bool two = HasInnerLoop();
    DDX_SamplingFrequency(dx, IDC_FS, m_fs, m_fsw, two ? "Outer loop sampling" : "Sampling");
    DDX_Bits(dx, IDC_BITS, m_bits);
    DDX_Delay(dx, IDC_DELAY, m_delay);
    // The inner loop's fields are hidden where there is no inner loop: loaded, never checked.
    if (two || !dx->m_bSaveAndValidate) {
        DDX_SamplingFrequency(dx, IDC_INNER_FS, m_innerFs, m_fsw, "Inner loop sampling");
        DDX_Bits(dx, IDC_INNER_BITS, m_innerBits);
        DDX_Delay(dx, IDC_INNER_DELAY, m_innerDelay);
    }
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
    // Every field checked by its exchange line: the dialog closes only with values of their ranges.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDigiSett::OnHelpButton() { OpenHelpTopic(kHelpTopic); }
