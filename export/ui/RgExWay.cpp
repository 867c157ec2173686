/*
 * Lets the user choose how the regulator is exported and which extras go with it, working directly
 * on the ExportOptions the caller filled in. Opening the dialog lets the options work out what is
 * available, and OK reads the answers back and derives the keyword from the chosen way.
 */
#include "export/ui/RgExWay.h"

#include "libs/common/HelpTopics.h"

#include "platform/ui/DataExchange.h"

namespace {

using D = CRgExWay;

// The four radio buttons form one group: it starts at the first WS_GROUP and ends before the next,
// on the power stage box. Their order here fixes the number of each way.
const dv::DialogTemplate kTemplate = {
    D::IDD,
    "Exporting options",
    0, 0, 208, 199,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        dv::rc::GROUPBOX(" Regulator exporting way ", IDC_STATIC, 7, 7, 194, 78),
        dv::rc::AUTORADIOBUTTON("Components (R1, C1,... are given)", D::IDC_COMPONENTS, 17, 22, 170, 10,
                                WS_GROUP | WS_TABSTOP),
        dv::rc::AUTORADIOBUTTON("s domain coefficients", D::IDC_SDOMAIN, 17, 37, 170, 10),
        dv::rc::AUTORADIOBUTTON("z domain coefficients", D::IDC_ZDOMAIN, 17, 52, 170, 10),
        dv::rc::AUTORADIOBUTTON("C code", D::IDC_CCODE, 17, 67, 170, 10),
        dv::rc::AUTOCHECKBOX("Power stage and sensors", D::IDC_GET_POWER_STAGE, 17, 97, 170, 10,
                             WS_GROUP | WS_TABSTOP),
        dv::rc::AUTOCHECKBOX("Initial conditions", D::IDC_GET_INITIAL_CONDITIONS, 17, 112, 170, 10),
        dv::rc::AUTOCHECKBOX("Show files to be exported", D::IDC_SHOW_FILES, 17, 137, 170, 10),
        dv::rc::PUSHBUTTON("&Help", D::IDC_HELP_BUTTON, 7, 176, 50, 14),
        dv::rc::PUSHBUTTON("&Cancel", IDCANCEL, 94, 176, 50, 14),
        dv::rc::DEFPUSHBUTTON("&OK", IDOK, 151, 176, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CRgExWay, CDialog)

BEGIN_MESSAGE_MAP(CRgExWay, CDialog)
    ON_BN_CLICKED(CRgExWay::IDC_HELP_BUTTON, &CRgExWay::OnHelp)
END_MESSAGE_MAP()

CRgExWay::CRgExWay(CWnd* parent) : CDialog(IDD, parent) {}

void CRgExWay::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // The value is the position within the group that starts at IDC_COMPONENTS: 0 for components,
    // 1 and 2 for s and z domain, 3 for C code, and -1 when none is selected.
    DDX_Radio(dx, IDC_COMPONENTS, m_options.way);
    DDX_Check(dx, IDC_GET_POWER_STAGE, m_options.getPowerStage);
    DDX_Check(dx, IDC_GET_INITIAL_CONDITIONS, m_options.getInitialConditions);
    DDX_Check(dx, IDC_SHOW_FILES, m_options.showFiles);
}

BOOL CRgExWay::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Runs before the enabling and the UpdateData(FALSE) below, as both show what it leaves in
    // m_options.
    m_options.Initialize();
    for (int i = 0; i < 4; ++i)
        if (CWnd* button = GetDlgItem(ExportOptions::kWayIds[i])) button->EnableWindow(m_options.wayEnabled[i]);
    // Both boxes follow a single flag; the box for showing files is not limited here.
    for (int id : {IDC_GET_POWER_STAGE, IDC_GET_INITIAL_CONDITIONS})
        if (CWnd* box = GetDlgItem(id)) box->EnableWindow(m_options.getFlagsEnabled);
    UpdateData(FALSE);
    return TRUE;
}

void CRgExWay::OnOK()
{
    // `way` is current only after this read, so the keyword is derived after it. On Cancel the
    // keyword is not derived anew.
    if (!UpdateData(TRUE)) return;
    m_options.keyword = ExportOptions::KeywordOfWay(m_options.way);
    EndDialog(IDOK);
}

void CRgExWay::OnHelp() { OpenHelpTopic(kHelpTopic); }
