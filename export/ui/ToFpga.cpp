/*
 * Sends a digital compensator or a test excitation to an FPGA over a serial port. The radio
 * buttons set m_excitation, which decides the fields shown, the sketch painted and the frame
 * built. On export the screen is read into the members, MakeFrame turns them into a frame and
 * fpga::SendFrame sends it. The duty cycle is held twice: as text in m_fields for the frame, and
 * as the fraction m_duty for the sketch.
 */
#include "export/ui/ToFpga.h"

#include "export/ui/ToFpgaSketch.h"

#include "libs/common/HelpTopics.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PaintDC.h"

namespace {

using W = CToFpga;

// The coefficient box covers the right-hand column, the sketch's frame included: the two are
// never shown together.
const dv::DialogTemplate kTemplate = {
    W::IDD,
    "Export to FPGA",
    0, 0, 296, 226,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        dv::rc::GROUPBOX("Send", IDC_STATIC, 7, 7, 124, 96),
        dv::rc::AUTORADIOBUTTON("Digital compensator", W::IDC_SEND_COEFFICIENTS, 14, 20, 112, 10, WS_GROUP | WS_TABSTOP),
        dv::rc::AUTORADIOBUTTON("Reference step", W::IDC_SEND_REFERENCE_STEP, 14, 33, 112, 10),
        dv::rc::AUTORADIOBUTTON("Input voltage (single step)", W::IDC_SEND_INPUT_STEP, 14, 46, 112, 10),
        dv::rc::AUTORADIOBUTTON("Input voltage (pulse train)", W::IDC_SEND_INPUT_PULSES, 14, 59, 112, 10),
        dv::rc::AUTORADIOBUTTON("Output current (single step)", W::IDC_SEND_OUTPUT_STEP, 14, 72, 112, 10),
        dv::rc::AUTORADIOBUTTON("Output current (pulse train)", W::IDC_SEND_OUTPUT_PULSES, 14, 85, 112, 10),
        dv::rc::LTEXT("Serial port", IDC_STATIC, 7, 114, 60, 8),
        dv::rc::EDITTEXT(W::IDC_PORT, 7, 124, 80, 14, ES_AUTOHSCROLL | WS_GROUP),
        dv::rc::EDITTEXT(W::IDC_COEFFICIENTS, 138, 7, 147, 187, ES_MULTILINE | ES_READONLY | WS_VSCROLL),
        dv::rc::LTEXT("Step amplitud (%)", W::IDC_STEP_LABEL, 138, 24, 84, 8),
        dv::rc::EDITTEXT(W::IDC_STEP_VALUE, 226, 22, 50, 14, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Duty cycle (%)", W::IDC_DUTY_LABEL, 138, 24, 84, 8),
        dv::rc::EDITTEXT(W::IDC_DUTY, 226, 22, 50, 14, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Period (ms)", W::IDC_PERIOD_LABEL, 138, 44, 84, 8),
        dv::rc::EDITTEXT(W::IDC_PERIOD, 226, 42, 50, 14, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Number of pulses", W::IDC_PULSES_LABEL, 138, 64, 84, 8),
        dv::rc::EDITTEXT(W::IDC_PULSES, 226, 62, 50, 14, ES_AUTOHSCROLL),
        dv::rc::DEFPUSHBUTTON("Export", IDOK, 7, 205, 55, 14),
        dv::rc::PUSHBUTTON("Stop control", W::IDC_STOP_CONTROL, 68, 205, 55, 14),
        dv::rc::PUSHBUTTON("Help", W::IDC_HELP_BUTTON, 169, 205, 55, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 230, 205, 55, 14),
    },
};
// Ties the template to IDD, the number that the constructor hands to CDialog.
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

const int kFieldIds[] = {W::IDC_COEFFICIENTS, W::IDC_STEP_VALUE, W::IDC_DUTY,         W::IDC_PERIOD,
                         W::IDC_PULSES,       W::IDC_PULSES_LABEL, W::IDC_PERIOD_LABEL, W::IDC_DUTY_LABEL,
                         W::IDC_STEP_LABEL};

} // namespace

// The range entry sends all six radio buttons to OnExcitation, so their IDs have to be consecutive
// and in the order of the template. A button outside the range would change the selection without
// changing the fields.
IMPLEMENT_DYNAMIC(CToFpga, CDialog)

BEGIN_MESSAGE_MAP(CToFpga, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CToFpga::IDC_SEND_COEFFICIENTS, CToFpga::IDC_SEND_OUTPUT_PULSES, &CToFpga::OnExcitation)
    ON_EN_CHANGE(CToFpga::IDC_DUTY, &CToFpga::OnDutyChanged)
    ON_BN_CLICKED(CToFpga::IDC_STOP_CONTROL, &CToFpga::OnStopControl)
    ON_BN_CLICKED(CToFpga::IDC_HELP_BUTTON, &CToFpga::OnHelpButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CToFpga::CToFpga(CWnd* parent) : CDialog(IDD, parent) {}

void CToFpga::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PORT, m_port);
    // Gives the position in the radio group, 0 to 5, while OnExcitation computes the same number
    // from the ID; the two agree as long as IDs and template order match.
    DDX_Radio(dx, IDC_SEND_COEFFICIENTS, m_excitation);
    DDX_Text(dx, IDC_STEP_VALUE, m_fields.step);
    DDX_Text(dx, IDC_DUTY, m_fields.duty);
    DDX_Text(dx, IDC_PERIOD, m_fields.period);
    DDX_Text(dx, IDC_PULSES, m_fields.pulses);
}

// Starts each showing with the compensator selected, fresh fields and a duty of one half. The port
// is not reset, so a value set by the opener is kept.
BOOL CToFpga::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_duty = 0.5;
    m_excitation = fpga::kSendCoefficients;
    m_fields = fpga::Fields{};
    // Hides the whole right-hand column, whose controls overlap, before the coefficient box is
    // shown alone.
    ShowParameterFields(kShow, false);
    GetDlgItem(IDC_COEFFICIENTS)->ShowWindow(SW_SHOW);
    if (auto* box = dynamic_cast<CEdit*>(GetDlgItem(IDC_COEFFICIENTS))) box->SetMargins(10, 10);
    ShowCoefficients();
    // Puts the values set above on the screen; the coefficient text is not part of the exchange
    // and is set on its own.
    UpdateData(FALSE);
    return TRUE;
}

// Applies one flag to all the controls in kFieldIds: kEnable switches their enabled state, any
// other mode their visibility. A control that does not exist is skipped.
void CToFpga::ShowParameterFields(int mode, bool flag)
{
    for (int id : kFieldIds) {
        CWnd* w = GetDlgItem(id);
        if (!w) continue;
        if (mode == kEnable)
            w->EnableWindow(flag ? TRUE : FALSE);
        else
            w->ShowWindow(flag ? SW_SHOW : SW_HIDE);
    }
}

void CToFpga::ShowCoefficients() { SetDlgItemText(IDC_COEFFICIENTS, fpga::CoefficientsText(m_compensator)); }

void CToFpga::OnExcitation(UINT id)
{
    // Distance from the first radio button: the ID three above IDC_SEND_COEFFICIENTS gives 3.
    m_excitation = static_cast<int>(id) - IDC_SEND_COEFFICIENTS;
    // Hiding everything first means that each case below has to name just the controls it needs.
    ShowParameterFields(kShow, false);
    auto show = [this](std::initializer_list<int> ids) {
        for (int i : ids) GetDlgItem(i)->ShowWindow(SW_SHOW);
    };
    switch (m_excitation) {
    case fpga::kSendCoefficients: show({IDC_COEFFICIENTS}); break;
    // The step label and its field are shared: a percentage for the reference step, a width in
    // milliseconds for the voltage and current steps. The label is therefore set anew in each
    // case.
    case fpga::kSendReferenceStep:
        SetDlgItemText(IDC_STEP_LABEL, "Step amplitud (%)");
        show({IDC_STEP_LABEL, IDC_STEP_VALUE});
        break;
    case fpga::kSendInputVoltageStep:
    case fpga::kSendOutputCurrentStep:
        SetDlgItemText(IDC_STEP_LABEL, "Step width (ms)");
        show({IDC_STEP_LABEL, IDC_STEP_VALUE});
        break;
    // The two pulse trains, which take the same three parameters.
    default: show({IDC_DUTY_LABEL, IDC_PERIOD_LABEL, IDC_PULSES_LABEL, IDC_DUTY, IDC_PERIOD, IDC_PULSES}); break;
    }
    // The sketch depends on the excitation, so it has to be painted again.
    Invalidate();
}

// Follows the typing so that the sketch keeps up: 25 gives a duty of 0.25 and a repaint. Values of
// 0 or less, or of 100 and more, leave the last duty in place, so a half-typed number does not
// spoil the drawing. The frame is not affected, as it uses the text in m_fields.
void CToFpga::OnDutyChanged()
{
    CString text;
    GetDlgItemText(IDC_DUTY, text);
    const double v = fpga::LeadingNumber(text);
    if (v > 0 && v < 100) {
        m_duty = v / 100;
        Invalidate();
    }
}

// Works from the members, not from the screen, so UpdateData(TRUE) has to come first, as in OnOK.
CString CToFpga::MakeFrame() { return fpga::MakeFrame(m_compensator, m_excitation, m_fields); }

// The dialog closes only when the frame was sent. An empty frame ends the attempt before the port
// is used, and any result other than Sent leaves the entries open for another try.
void CToFpga::OnOK()
{
    if (!UpdateData(TRUE)) return;
    const CString frame = MakeFrame();
    if (frame.IsEmpty()) return;
    if (fpga::SendFrame(m_port, frame, fpga::kDataSent) == fpga::SendResult::Sent) EndDialog(IDOK);
}

// Reads the port field alone, so a stop does not depend on what the other fields hold. The dialog
// stays open.
void CToFpga::OnStopControl()
{
    // The stop goes to the port shown, even one typed since the last export.
    GetDlgItemText(IDC_PORT, m_port);
    fpga::SendFrame(m_port, fpga::StopFrame(), fpga::kDataSent);
}

void CToFpga::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

// CPaintDC marks the window as painted; without it the paint message would keep coming back. The
// sketch is drawn afresh from m_excitation and m_duty, so code that changes either calls
// Invalidate.
void CToFpga::OnPaint()
{
    CPaintDC dc(this);
    fpga::DrawFpgaSketch(dc, m_excitation, m_duty);
}
