/*
 * Keeps the slider, the read-only percentage box and m_amplitude in step, and sends the amplitude
 * as a frame when Send is pressed. The slider is the source: its position is the negated
 * amplitude, read both when it is drawn and when sending. The port text travels through the data
 * exchange instead.
 */
#include "export/ui/ToFpgaStep.h"

#include "export/FpgaLink.h"

#include "libs/common/HelpTopics.h"

#include "platform/ui/CommonControls.h"
#include "platform/ui/DataExchange.h"

namespace {

using W = CToFpgaStep;

// Sets both ends of the slider's range; the +10% and -10% labels in the template have to agree
// with it.
constexpr int kMaxAmplitude = 10;

const dv::DialogTemplate kTemplate = {
    W::IDD,
    "Send step amplitude to FPGA",
    0, 0, 170, 122,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        dv::rc::LTEXT("Serial port", IDC_STATIC, 7, 9, 40, 8),
        dv::rc::EDITTEXT(W::IDC_PORT, 50, 7, 56, 14, ES_AUTOHSCROLL),
        dv::rc::LTEXT("+10%", IDC_STATIC, 7, 30, 22, 8),
        dv::rc::CONTROL("", W::IDC_SLIDER, TRACKBAR_CLASS, TBS_VERT | TBS_NOTICKS | WS_TABSTOP, 30, 28, 20, 86),
        dv::rc::LTEXT("-10%", IDC_STATIC, 7, 104, 22, 8),
        dv::rc::LTEXT("Step (%)", IDC_STATIC, 56, 58, 34, 8),
        dv::rc::EDITTEXT(W::IDC_AMPLITUDE, 56, 68, 30, 14, ES_READONLY | ES_RIGHT),
        dv::rc::DEFPUSHBUTTON("Send", IDOK, 113, 7, 50, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 113, 25, 50, 14),
        dv::rc::PUSHBUTTON("Help", W::IDC_HELP_BUTTON, 113, 43, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CToFpgaStep, CDialog)

BEGIN_MESSAGE_MAP(CToFpgaStep, CDialog)
    ON_NOTIFY(NM_CUSTOMDRAW, CToFpgaStep::IDC_SLIDER, &CToFpgaStep::OnSliderDraw)
    ON_BN_CLICKED(CToFpgaStep::IDC_HELP_BUTTON, &CToFpgaStep::OnHelpButton)
END_MESSAGE_MAP()

CToFpgaStep::CToFpgaStep(CWnd* parent) : CDialog(IDD, parent) {}

void CToFpgaStep::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SLIDER, m_slider);
    DDX_Text(dx, IDC_PORT, m_port);
    DDX_Text(dx, IDC_AMPLITUDE, m_amplitudeText);
}

BOOL CToFpgaStep::OnInitDialog()
{
    // The base call runs the first data exchange, which attaches m_slider to its window, so it has
    // to precede the slider calls.
    CDialog::OnInitDialog();
    // A vertical slider has its minimum at the top, where the step is largest.
    m_slider.SetRange(-kMaxAmplitude, kMaxAmplitude, TRUE);
    // An amplitude of 7 becomes position -7, near the top.
    m_slider.SetPos(-m_amplitude);
    m_amplitudeText.Format("%d", m_amplitude);
    // Needed again because the amplitude text was formatted after the base's exchange.
    UpdateData(FALSE);
    return TRUE;
}

// The slider asks for custom drawing whenever it repaints, so this follows the thumb however it is
// moved.
void CToFpgaStep::OnSliderDraw(NMHDR*, LRESULT* result)
{
    if (result) *result = 0; // the default drawing
    // A notification can arrive before the slider is attached, when it has no position to read.
    if (!m_slider.GetSafeHwnd()) return;
    m_amplitude = -m_slider.GetPos();
    m_amplitudeText.Format("%d", m_amplitude);
    // Only the amplitude is written: a port typed but not sent yet stays in its box.
    CString shown;
    GetDlgItemText(IDC_AMPLITUDE, shown);
    if (shown != m_amplitudeText) SetDlgItemText(IDC_AMPLITUDE, m_amplitudeText);
}

// Leaves out the base OnOK, which would close the dialog.
void CToFpgaStep::OnOK()
{
    if (!UpdateData(TRUE)) return;
    m_amplitude = -m_slider.GetPos();
    fpga::SendFrame(m_port, fpga::StepFrame(m_amplitude), fpga::kStepSent);
}

void CToFpgaStep::OnHelpButton() { OpenHelpTopic(kHelpTopic); }
