#include "shell/settings/MultiMonitor.h"

#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"

#include "platform/ui/DataExchange.h"

namespace {

using namespace dv::rc;

constexpr int kHelpTopic = 7;

const dv::DialogTemplate kTemplate = {
    CMultiMonitor::IDD,
    "Layout",
    0, 0, 235, 156,
    DS_SETFONT | WS_CHILD | WS_CAPTION,
    "MS Shell Dlg",
    8,
    {
        GROUPBOX(" Organize windows automatically after... ", IDC_STATIC, 10, 12, 215, 62),
        AUTOCHECKBOX("...loading a new document", CMultiMonitor::IDC_AFTER_LOADING, 20, 28, 195, 10),
        AUTOCHECKBOX("...solution map modifications and some other actions", CMultiMonitor::IDC_AFTER_CHANGES, 20, 46,
                     200, 18, BS_MULTILINE),
        PUSHBUTTON("Set defaults", CMultiMonitor::IDC_SET_DEFAULTS, 15, 130, 60, 14),
        PUSHBUTTON("Help", CMultiMonitor::IDC_HELP_BUTTON, 165, 130, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CMultiMonitor, CPropertyPage)

BEGIN_MESSAGE_MAP(CMultiMonitor, CPropertyPage)
    ON_BN_CLICKED(CMultiMonitor::IDC_SET_DEFAULTS, &CMultiMonitor::OnSetDefaults)
    ON_BN_CLICKED(CMultiMonitor::IDC_HELP_BUTTON, &CMultiMonitor::OnHelpButton)
    ON_BN_CLICKED(CMultiMonitor::IDC_AFTER_LOADING, &CMultiMonitor::OnClicked)
    ON_BN_CLICKED(CMultiMonitor::IDC_AFTER_CHANGES, &CMultiMonitor::OnClicked)
END_MESSAGE_MAP()

CMultiMonitor::CMultiMonitor() : CPropertyPage(IDD) {}

void CMultiMonitor::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Check(dx, IDC_AFTER_LOADING, m_afterLoading);
    DDX_Check(dx, IDC_AFTER_CHANGES, m_afterChanges);
}

BOOL CMultiMonitor::OnApply()
{
    if (m_hWnd) UpdateData(TRUE);
    if (m_doc) {
        m_doc->SetOrganizeOptions(m_afterLoading, m_afterChanges);
        m_doc->SaveSettings();
    }
    return CPropertyPage::OnApply();
}

void CMultiMonitor::OnSetDefaults()
{
    // Re-arrange after loading only: unlike the start values, where both are on.
    m_afterLoading = 1;
    m_afterChanges = 0;
    UpdateData(FALSE);
    SetModified();
}

void CMultiMonitor::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

void CMultiMonitor::OnClicked() { SetModified(); }
