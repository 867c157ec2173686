/*
 * Keeps the six component lists in memory between the database file and the devices dialog.
 * Opening the dialog loads the lists; each kind button then hands a copy of one list to
 * CDevicesDlg and takes it back if the user accepts. The file is written when OK is pressed, so
 * edits accepted for one kind stay in memory until then. The select methods use the same copying
 * but do not load anything: the lists must be filled beforehand, for instance with LoadZurorezor.
 */
#include "libs/zurorezor/ui/WhMainDlg.h"

#include "libs/zurorezor/ui/DevicesDlg.h"

#include "libs/common/HelpTopics.h"
#include "platform/base/Services.h"

namespace {

const dv::DialogTemplate kTemplate = {
    CWhMainDlg::IDD,
    "Zurorezor",
    0, 0, 242, 129,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    {
        dv::rc::PUSHBUTTON("Conductors", CWhMainDlg::IDC_CONDUCTORS, 12, 12, 86, 14),
        dv::rc::PUSHBUTTON("Capacitors", CWhMainDlg::IDC_CAPACITORS, 12, 30, 86, 14),
        dv::rc::PUSHBUTTON("Diodes", CWhMainDlg::IDC_DIODES, 12, 48, 86, 14),
        dv::rc::PUSHBUTTON("Mosfets", CWhMainDlg::IDC_MOSFETS, 12, 66, 86, 14),
        dv::rc::PUSHBUTTON("Core geometries", CWhMainDlg::IDC_CORE_GEOMETRIES, 12, 84, 86, 14),
        dv::rc::PUSHBUTTON("Core materials", CWhMainDlg::IDC_CORE_MATERIALS, 12, 102, 86, 14),
        dv::rc::PUSHBUTTON("Help", CWhMainDlg::IDC_HELP_WARE, 177, 84, 50, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 119, 102, 50, 14),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 177, 102, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

// Copies the list of one kind between two holders of all six (this dialog and the devices dialog).
template <class From, class To>
void copyKind(const From& from, To& to, int kind)
{
    switch (kind) {
    case zuro::kConductors: to.m_ConductorLst = from.m_ConductorLst; break;
    case zuro::kCapacitors: to.m_CapacitorLst = from.m_CapacitorLst; break;
    case zuro::kDiodes: to.m_DiodeLst = from.m_DiodeLst; break;
    case zuro::kMosfets: to.m_MosfetLst = from.m_MosfetLst; break;
    case zuro::kCores: to.m_CoreLst = from.m_CoreLst; break;
    // Core materials, and also any value that is not one of the kinds above, so a new kind needs
    // its own case here.
    default: to.m_FerromagLst = from.m_FerromagLst; break;
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CWhMainDlg, CDialog)

BEGIN_MESSAGE_MAP(CWhMainDlg, CDialog)
    ON_BN_CLICKED(IDC_CONDUCTORS, &CWhMainDlg::OnBnClickedConductors)
    ON_BN_CLICKED(IDC_CAPACITORS, &CWhMainDlg::OnBnClickedCapacitors)
    ON_BN_CLICKED(IDC_DIODES, &CWhMainDlg::OnBnClickedDiodes)
    ON_BN_CLICKED(IDC_MOSFETS, &CWhMainDlg::OnBnClickedMosfets)
    ON_BN_CLICKED(IDC_CORE_GEOMETRIES, &CWhMainDlg::OnBnClickedCoreGeometries)
    ON_BN_CLICKED(IDC_CORE_MATERIALS, &CWhMainDlg::OnBnClickedCoreMaterials)
    ON_BN_CLICKED(IDC_HELP_WARE, &CWhMainDlg::OnBnClickedHelpWare)
END_MESSAGE_MAP()

CWhMainDlg::CWhMainDlg() : CDialog(IDD, nullptr) {}

CWhMainDlg::CWhMainDlg(CWnd* parent) : CDialog(IDD, parent) {}

CWhMainDlg::~CWhMainDlg() = default;

// The pointers lead to this dialog's own members, so Load fills them and Save reads them in place;
// they are valid only as long as the dialog object exists.
zuro::ZurorezorLists CWhMainDlg::lists()
{
    return {&m_ConductorLst, &m_CapacitorLst, &m_DiodeLst, &m_MosfetLst, &m_CoreLst, &m_FerromagLst};
}

int CWhMainDlg::LoadZurorezor() { return zuro::ZurorezorFile::Load(lists()); }

int CWhMainDlg::SaveZurorezor() { return zuro::ZurorezorFile::Save(lists()); }

BOOL CWhMainDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The result is not looked at: the dialog opens whether or not the lists could be read.
    LoadZurorezor();
    return TRUE;
}

void CWhMainDlg::OnOK()
{
    // A file that cannot be written keeps the dialog open: closing would lose the edits.
    if (!SaveZurorezor()) return;
    CDialog::OnOK();
}

void CWhMainDlg::editKind(int kind)
{
    CDevicesDlg dlg;
    dlg.m_Kind = kind;
    copyKind(*this, dlg, kind);
    const INT_PTR result = dlg.DoModal();
    // OK takes the list without a question. Any other way out asks only if the devices dialog
    // reports a change, so closing an untouched list is silent.
    const bool take = result == IDOK ||
                      (dlg.m_Changed && AfxMessageBox("Save changes?", MB_YESNO | MB_ICONQUESTION) == IDYES);
    if (!take) return;
    copyKind(dlg, *this, kind);
}

// `name` goes in as the preselection and comes out as the choice, so it must point to a string.
// The list is not copied back: this dialog's own list stays as it was whatever happens in select
// mode.
int CWhMainDlg::selectKind(int kind, CString* name)
{
    CDevicesDlg dlg;
    dlg.m_Kind = kind;
    dlg.m_SelectMode = 1;
    copyKind(*this, dlg, kind);
    dlg.m_SelectedName = *name;
    if (dlg.DoModal() == IDOK) {
        *name = dlg.m_SelectedName;
        return 1;
    }
    // Cancelling also drops the name the caller passed in, so a caller that wants to keep its old
    // choice must save it first.
    name->Empty();
    return 0;
}

int CWhMainDlg::SelectCapacitor(CString* name) { return selectKind(zuro::kCapacitors, name); }
int CWhMainDlg::SelectDiode(CString* name) { return selectKind(zuro::kDiodes, name); }
int CWhMainDlg::SelectMosfet(CString* name) { return selectKind(zuro::kMosfets, name); }

void CWhMainDlg::OnBnClickedConductors() { editKind(zuro::kConductors); }
void CWhMainDlg::OnBnClickedCapacitors() { editKind(zuro::kCapacitors); }
void CWhMainDlg::OnBnClickedDiodes() { editKind(zuro::kDiodes); }
void CWhMainDlg::OnBnClickedMosfets() { editKind(zuro::kMosfets); }
void CWhMainDlg::OnBnClickedCoreGeometries() { editKind(zuro::kCores); }
void CWhMainDlg::OnBnClickedCoreMaterials() { editKind(zuro::kMaterials); }

void CWhMainDlg::OnBnClickedHelpWare() { OpenHelpTopic(112); }
