#include "inputdlg/VrefVo.h"

#include "libs/nimbrel/Nimbrel.h"
#include "libs/pixoran/Pixoran.h"
#include "plants/ui/PlantDlg.h"

#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PaintDC.h"

namespace {

using namespace dv::rc;

// The compensator's picture with its divider to Vcc stands at (10, 10) pixels above the text.
const dv::DialogTemplate kTemplate = {
    CVrefVo::IDD,
    "Warning",
    0, 0, 300, 230,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        EDITTEXT(CVrefVo::IDC_MESSAGE, 7, 110, 286, 80, ES_MULTILINE | ES_READONLY | WS_VSCROLL),
        LTEXT("Vcc(V)", IDC_STATIC, 7, 200, 30, 8),
        EDITTEXT(CVrefVo::IDC_VCC, 40, 198, 60, 12, ES_AUTOHSCROLL),
        DEFPUSHBUTTON("OK", IDOK, 186, 210, 50, 14),
        PUSHBUTTON("Cancel", IDCANCEL, 243, 210, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CVrefVo, CDialog)

BEGIN_MESSAGE_MAP(CVrefVo, CDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CVrefVo::CVrefVo(CWnd* parent) : CDialog(IDD, parent) {}

CString CVrefVo::Message(double Vref, double Vo)
{
    if (!(Vref > Vo)) return "";
    CString head;
    head.Format("Vref (%s) is greater than Vo( %s)", NumbToElectUnit(Vref, "V").c_str(),
                NumbToElectUnit(Vo, "V").c_str());
    return head + "\r\n" +
           "So, Rar resistance cannot be connected to ground but to Vcc (operational amplifier bias voltage), as "
           "can be seen in figure above.\r\n\r\n" +
           "If you wish to continue, introduce Vcc and press OK (Rar will be calculated accordingly).\r\n\r\n" +
           "On the contrary press Cancel\r\n";
}

void CVrefVo::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_MESSAGE, m_message);
    DDX_Text(dx, IDC_VCC, m_vcc);
}

BOOL CVrefVo::OnInitDialog()
{
    m_message = Message(m_Vref, m_Vo);
    CDialog::OnInitDialog();
    return TRUE;
}

void CVrefVo::OnOK()
{
    UpdateData(TRUE);
    double Vcc = 0;
    if (!ElectToNumb(m_vcc, Vcc)) {
        AfxMessageBox("Vcc format isn't correct, please, fix the problem and try again.");
        return;
    }
    if (Vcc <= m_Vref) {
        AfxMessageBox("Vcc should be greater than Vref.");
        return;
    }
    EndDialog(IDOK);
}

const CBmpPixs* CVrefVo::Picture() const
{
    if (m_position < 0 || m_position > 2) return nullptr;
    // The divider's lower resistor drawn to Vcc instead of ground.
    static const int kKeys[3][2] = {{1, 2}, {1, 0}, {0, 1}};
    const bool unattenuated = m_type >= 34 && m_type <= 37;
    return getBMPPixs(unattenuated ? m_type : 0, kKeys[m_position][0], kKeys[m_position][1], 1);
}

void CVrefVo::OnPaint()
{
    CPaintDC dc(this);
    DrawFramedPicture(dc, Picture(), 10, 10);
}
