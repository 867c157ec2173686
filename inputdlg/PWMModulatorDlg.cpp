// The PWM modulator dialog: template 334, its texts and the ordered checks of OK.
#include "inputdlg/PWMModulatorDlg.h"

#include "libs/common/HelpTopics.h"
#include "inputdlg/ModulatorPicture.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PaintDC.h"

namespace {

using namespace dv::rc;

// The picture of the ramp fills the top (drawn at (15, 30) pixels); the five rows below it.
const dv::DialogTemplate kTemplate = {
    CPWMModulatorDlg::IDD,
    "PWM Modulator",
    0, 0, 220, 206,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        LTEXT("Vp (V)", IDC_STATIC, 10, 112, 40, 8),
        EDITTEXT(CPWMModulatorDlg::IDC_VP, 54, 110, 60, 12, ES_AUTOHSCROLL),
        LTEXT("Vv (V)", IDC_STATIC, 10, 128, 40, 8),
        EDITTEXT(CPWMModulatorDlg::IDC_VV, 54, 126, 60, 12, ES_AUTOHSCROLL),
        LTEXT("tr (s)", IDC_STATIC, 10, 144, 40, 8),
        EDITTEXT(CPWMModulatorDlg::IDC_TR, 54, 142, 60, 12, ES_AUTOHSCROLL),
        LTEXT("Fsw (Hz)", IDC_STATIC, 10, 160, 40, 8),
        EDITTEXT(CPWMModulatorDlg::IDC_FSW, 54, 158, 60, 12, ES_AUTOHSCROLL | ES_READONLY),
        LTEXT("Tsw (s)", IDC_STATIC, 10, 176, 40, 8),
        EDITTEXT(CPWMModulatorDlg::IDC_TSW, 54, 174, 60, 12, ES_AUTOHSCROLL | ES_READONLY),
        DEFPUSHBUTTON("&OK", IDOK, 160, 110, 50, 14),
        PUSHBUTTON("&Cancel", IDCANCEL, 160, 128, 50, 14),
        PUSHBUTTON("Help", CPWMModulatorDlg::IDC_HELP_BUTTON, 160, 146, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

constexpr const char* kFormat = " format isn't correct.\nPlease, fix it and try again.";
// Ends the messages about values that read well but do not fit together; kFormat is for a text
// that does not read and follows the bare field name.
constexpr const char* kFix = "\nPlease, fix the problem and try again.";

CString Elect(double value) { return NumbToElect(value, true); }

} // namespace

IMPLEMENT_DYNAMIC(CPWMModulatorDlg, CDialog)

BEGIN_MESSAGE_MAP(CPWMModulatorDlg, CDialog)
    ON_BN_CLICKED(IDOK, &CPWMModulatorDlg::OnOK)
    ON_BN_CLICKED(CPWMModulatorDlg::IDC_HELP_BUTTON, &CPWMModulatorDlg::OnHelpButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPWMModulatorDlg::CPWMModulatorDlg(CWnd* parent) : CDialog(IDD, parent)
{
    // m_plant is still null here, so the record starts with the defaults for no plant; once a
    // plant is set, SetDefaults() has to run again to get that plant's ramp.
    m_data = PwmModulatorData{};
    m_data.SetDefaults(nullptr);
}

void CPWMModulatorDlg::SetDefaults() { m_data.SetDefaults(m_plant); }

// The texts must read before they are compared, so the Vp/Vv and period comparisons below work on
// numbers just stored in the record and not on old ones.
CString CPWMModulatorDlg::Check(const CString& vp, const CString& vv, const CString& tr, PwmModulatorData& record,
                                const CPlant* plant)
{
    if (!ElectToNumb(vp, record.m_Vp)) return CString("Vp") + kFormat;
    if (!ElectToNumb(vv, record.m_Vv)) return CString("Vv") + kFormat;
    // The switching frequency comes with the plant, not from the read-only box.
    if (!(record.m_Fsw > 0)) {
        // The negated test also catches a NaN frequency, and leaving here keeps a zero out of the
        // division 1/fc when there is no plant.
        CString message;
        message.Format("Switching frequency introduced together with plant data equals to %s but it should be "
                       "greater than zero.%s",
                       NumbToElectUnit(record.m_Fsw, "Hz").c_str(), kFix);
        return message;
    }
    if (!ElectToNumb(tr, record.m_tr)) return CString("tr") + kFormat;
    // Equal levels are refused as well, since the ramp would have no height: 3 and 3 fail, 3 and 1
    // pass, and so do 1 and -1, as only the order counts.
    if (!(record.m_Vv < record.m_Vp)) return CString("Vp should be greater than Vv.") + kFix;
    // The ramp restarts at the frequency the modulator acts at, which for a bridge is not Fsw.
    const double fc = plant ? plant->GetModulationFrequency(record.m_Fsw) : record.m_Fsw;
    const CString period = plant ? plant->GetTsExpression() : CString("1/fsw");
    // The limit follows fc, not the Tsw box. With Fsw = 100 kHz and a bridge running at twice
    // that, tc is 5 us, so tr = 6u is refused although 1/Fsw is 10 us.
    const double tc = 1 / fc;
    // A typed time that equals the period up to the rounding of its notation ("10u" against
    // 1/100k) is the period itself, and a ramp that fills the whole period never resets.
    if (!(record.m_tr < tc * (1 - 1e-9))) {
        // For tc = 10 us the margin is 10 fs: a typed 10u lands here, while 9.99u passes.
        CString message;
        message.Format("tr = %s.\nTc = %s = %s.\nHowever Tc should be greater than tr.%s",
                       NumbToElectUnit(record.m_tr, "s").c_str(), static_cast<const char*>(period),
                       NumbToElectUnit(tc, "s").c_str(), kFix);
        return message;
    }
    return CString();
}

// All five fields travel as plain text, so the exchange does not judge number formats; that is
// left to Check, which can then report the failures in its own order.
void CPWMModulatorDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_VP, m_vpText);
    DDX_Text(dx, IDC_VV, m_vvText);
    DDX_Text(dx, IDC_TR, m_trText);
    DDX_Text(dx, IDC_FSW, m_fswText);
    DDX_Text(dx, IDC_TSW, m_tswText);
}

BOOL CPWMModulatorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_vpText = Elect(m_data.m_Vp);
    m_vvText = Elect(m_data.m_Vv);
    m_trText = Elect(m_data.m_tr);
    m_fswText = Elect(m_data.m_Fsw);
    // The guard avoids dividing by zero. The box shows 1/Fsw even for a plant whose ramp runs at
    // another frequency.
    m_tswText = m_data.m_Fsw > 0 ? Elect(1 / m_data.m_Fsw) : CString("0");
    // The base call above exchanged the texts before they were filled, so they have to be sent to
    // the controls again.
    UpdateData(FALSE);
    return TRUE;
}

void CPWMModulatorDlg::OnOK()
{
    UpdateData(TRUE);
    // Fsw is taken from m_data as it was when the dialog opened; m_fswText is only shown and not
    // converted back.
    const CString message = Check(m_vpText, m_vvText, m_trText, m_data, m_plant);
    if (!message.IsEmpty()) {
        AfxMessageBox(message, MB_OK);
        // Returning without the base OnOK keeps the dialog open with the typed texts still in the
        // fields.
        return;
    }
    UpdateData(FALSE);
    CDialog::OnOK();
}

void CPWMModulatorDlg::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

void CPWMModulatorDlg::OnPaint()
{
    CPaintDC dc(this);
    // The position is in pixels while the template's rows are in dialog units, so a picture of
    // another height may need those rows moved.
    dv::DrawModulatorPicture(dc, m_plant ? m_plant->GetModulatorPictureId() : kDefaultPicture, 15, 30);
}
