/*
 * Lays out the form for one device in code and moves its texts between the edit boxes and m_Name
 * and m_Values. The template has room for every kind: OnInitDialog labels the rows the current
 * kind uses and hides the others. DoDataExchange runs both ways, and on the way out it also checks
 * the typed texts when a list was given. The caller sets the members before DoModal and reads them
 * after IDOK.
 */
#include "libs/zurorezor/ui/DeviceDlg.h"

#include "libs/zurorezor/KindList.h"

#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"

namespace {

// Twelve rows of a right-aligned label, an edit box and a description, then OK and Cancel.
dv::DialogTemplate makeTemplate()
{
    dv::DialogTemplate t{
        CDeviceDlg::IDD,
        "Device",
        0, 0, 364, 255,
        DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
        "MS Shell Dlg",
        8,
        {},
    };
    const auto row = [&t](int label, const char* text, int edit, int description, int y) {
        t.controls.push_back(dv::rc::RTEXT(text, label, 7, y + 3, 60, 8));
        t.controls.push_back(dv::rc::EDITTEXT(edit, 72, y, 78, 14, ES_CENTER | ES_AUTOHSCROLL));
        t.controls.push_back(dv::rc::LTEXT("", description, 158, y + 3, 192, 8));
    };
    row(CDeviceDlg::IDC_NAME_LABEL, "Name", CDeviceDlg::IDC_NAME, CDeviceDlg::IDC_NAME_DESCRIPTION, 10);
    // Value rows start at 28 and are 17 units apart, so the last one, r = 10, sits at 198 and ends
    // at 212, clear of the buttons at 232.
    for (int r = 0; r < CDeviceDlg::kRows; ++r)
        row(CDeviceDlg::LabelId(r), "", CDeviceDlg::EditId(r), CDeviceDlg::DescriptionId(r), 28 + 17 * r);
    t.controls.push_back(dv::rc::DEFPUSHBUTTON("OK", IDOK, 246, 232, 50, 14));
    t.controls.push_back(dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 304, 232, 50, 14));
    return t;
}

const dv::DialogTemplate kTemplate = makeTemplate();
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(CDeviceDlg, CDialog)

CDeviceDlg::CDeviceDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CDeviceDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NAME, m_Name);
    for (int r = 0; r < kRows; ++r) DDX_Text(dx, EditId(r), m_Values[r]);
    // The check runs only when texts are read from the controls and a list is set. It passes on
    // just the first ValueCount() texts, a count that must not exceed kRows.
    if (!dx->m_bSaveAndValidate || !m_List) return;
    const std::vector<CString> values(m_Values, m_Values + m_List->ValueCount());
    const zuro::TypedDeviceProblem problem = zuro::CheckTypedDevice(*m_List, m_Name, values, m_NewDevice);
    if (problem.ok()) return;
    AfxMessageBox(problem.message);
    // A negative field means the name is at fault; otherwise it is the 0-based value row, so 2
    // puts the focus on the third value. The control is named before Fail ends the exchange.
    dx->PrepareEditCtrl(problem.field < 0 ? IDC_NAME : EditId(problem.field));
    dx->Fail();
}

BOOL CDeviceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IDC_NAME_DESCRIPTION)->ShowWindow(SW_HIDE);
    if (m_Kind >= 0 && m_Kind < zuro::kKindCount) {
        const std::vector<zuro::ShownField> fields = zuro::ShownFields(m_Kind);
        SetWindowText(zuro::WordsOf(m_Kind).singular);
        for (int r = 0; r < kRows; ++r) {
            // A kind with four fields labels rows 0 to 3 and hides rows 4 to 10 whole.
            if (static_cast<size_t>(r) < fields.size()) {
                SetDlgItemText(LabelId(r), fields[static_cast<size_t>(r)].name);
                SetDlgItemText(DescriptionId(r), fields[static_cast<size_t>(r)].description);
            } else {
                for (int id : {LabelId(r), EditId(r), DescriptionId(r)}) GetDlgItem(id)->ShowWindow(SW_HIDE);
            }
        }
    }
    UpdateData(FALSE);
    return TRUE;
}
