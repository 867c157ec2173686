/*
 * Runs two dialogs with one layout and one set of handlers. Picker builds both templates, and the
 * protected constructor takes what differs: the template number, the first radio button and the
 * help topic. DoDataExchange and OnHelpButton work from those stored values, so the derived class
 * adds no behaviour of its own.
 */
#include "shell/startdlg/ImportTrafunct.h"

#include "libs/common/HelpTopics.h"

#include "platform/ui/DataExchange.h"

namespace {

using namespace dv::rc;

constexpr int kSDomainHelpTopic = 19;
constexpr int kTxtFileHelpTopic = 20;

// The buttons hang 62 units from the right edge, so a width of 305 puts them at 243. The group box
// ends at 230, so a width below 292 would make them overlap it. The two radio buttons must stay
// next to each other with WS_GROUP on the first, as DDX_Radio counts from there.
dv::DialogTemplate Picker(UINT id, int width, const char* prompt, const char* group, int voltageId, int currentId)
{
    return {
        id,
        "Design a generic topology",
        0, 0, width, 111,
        DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
        "MS Shell Dlg",
        8,
        {
            LTEXT(prompt, IDC_STATIC, 10, 10, 220, 8),
            GROUPBOX(group, IDC_STATIC, 10, 26, 220, 56),
            AUTORADIOBUTTON("Voltage mode controlled", voltageId, 22, 42, 150, 10, WS_GROUP | WS_TABSTOP),
            AUTORADIOBUTTON("Current mode controlled", currentId, 22, 60, 150, 10),
            DEFPUSHBUTTON("OK", IDOK, width - 62, 10, 50, 14),
            PUSHBUTTON("Cancel", IDCANCEL, width - 62, 28, 50, 14),
            PUSHBUTTON("Help", CImportTrafunct::IDC_HELP_BUTTON, width - 62, 88, 50, 14),
        },
    };
}

const dv::DialogTemplate kSDomainTemplate =
    Picker(CImportTrafunct::IDD, 305, "Define the plant as:", " s-domain model (equation editor) ",
           CImportTrafunct::IDC_VOLTAGE_MODE, CImportTrafunct::IDC_CURRENT_MODE);
DV_REGISTER_DIALOG_TEMPLATE(kSDomainTemplate)

const dv::DialogTemplate kTxtFileTemplate =
    Picker(CImportTrafunct1::IDD, 304, "Import frequency response data from .txt file", " Txt file ",
           CImportTrafunct1::IDC_VOLTAGE_MODE, CImportTrafunct1::IDC_CURRENT_MODE);
DV_REGISTER_DIALOG_TEMPLATE(kTxtFileTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CImportTrafunct, CDialog)
IMPLEMENT_DYNAMIC(CImportTrafunct1, CImportTrafunct)

BEGIN_MESSAGE_MAP(CImportTrafunct, CDialog)
    ON_BN_CLICKED(CImportTrafunct::IDC_HELP_BUTTON, &CImportTrafunct::OnHelpButton)
END_MESSAGE_MAP()

CImportTrafunct::CImportTrafunct(CWnd* parent)
    : CImportTrafunct(IDD, IDC_VOLTAGE_MODE, kSDomainHelpTopic, parent)
{
}

CImportTrafunct::CImportTrafunct(UINT templateId, int firstRadio, int helpTopic, CWnd* parent)
    : CDialog(templateId, parent), m_firstRadio(firstRadio), m_helpTopic(helpTopic)
{
}

// IDD and IDC_VOLTAGE_MODE mean this class's own 315 and 1750 here, because they hide the base's
// names. Help clicks arrive through the base's message map, which works because Picker gives both
// dialogs the same help button id.
CImportTrafunct1::CImportTrafunct1(CWnd* parent)
    : CImportTrafunct(IDD, IDC_VOLTAGE_MODE, kTxtFileHelpTopic, parent)
{
}

void CImportTrafunct::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Exchanges the position within the radio group, not a control id: voltage is 0, current is 1.
    DDX_Radio(dx, m_firstRadio, m_controlMode);
}

BOOL CImportTrafunct::OnInitDialog()
{
    // Every design starts from voltage mode, whatever the last one chose.
    m_controlMode = 0;
    // Comes after the reset because the base call moves m_controlMode into the radio buttons.
    return CDialog::OnInitDialog();
}

void CImportTrafunct::OnHelpButton() { OpenHelpTopic(m_helpTopic); }
