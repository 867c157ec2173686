#include "platform/ui/MDIWindowList.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/MDIChildWnd.h"

IMPLEMENT_DYNAMIC(CMDIWindowListDlg, CDialog)

BEGIN_MESSAGE_MAP(CMDIWindowListDlg, CDialog)
    ON_LBN_DBLCLK(CMDIWindowListDlg::IDC_WINDOWS, &CMDIWindowListDlg::OnDoubleClick)
END_MESSAGE_MAP()

CMDIWindowListDlg::CMDIWindowListDlg(std::vector<CMDIChildWnd*> windows, CMDIChildWnd* active, CWnd* parent)
    : CDialog(IDD, parent), m_windows(std::move(windows)), m_active(active)
{
}

INT_PTR CMDIWindowListDlg::DoModal()
{
    using namespace dv::rc;
    m_listTemplate = dv::DialogTemplate{
        IDD, "Select Window", 0, 0, 186, 126, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8,
        {
            LTEXT("&Select Window:", -1, 7, 7, 120, 8),
            LISTBOX(IDC_WINDOWS, 7, 18, 118, 101, WS_VSCROLL),
            DEFPUSHBUTTON("OK", IDOK, 131, 18, 50, 14),
            PUSHBUTTON("Cancel", IDCANCEL, 131, 36, 50, 14),
        }};
    InitModalIndirect(&m_listTemplate);
    return CDialog::DoModal();
}

BOOL CMDIWindowListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_WINDOWS));
    int selected = 0;
    for (size_t i = 0; i < m_windows.size(); ++i) {
        CString title;
        m_windows[i]->GetWindowText(title);
        const int row = list->AddString(title);
        list->SetItemData(row, static_cast<DWORD_PTR>(i));
        if (m_windows[i] == m_active) selected = row;
    }
    list->SetCurSel(selected);
    list->SetFocus();
    return FALSE;
}

void CMDIWindowListDlg::OnOK()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_WINDOWS));
    const int row = list->GetCurSel();
    if (row < 0) return;
    const size_t index = static_cast<size_t>(list->GetItemData(row));
    m_chosen = index < m_windows.size() ? m_windows[index] : nullptr;
    CDialog::OnOK();
}

void CMDIWindowListDlg::OnDoubleClick() { OnOK(); }
