/*
 * Builds a modal dialog from an in-memory template, listing window titles and remembering the one
 * picked. DoModal lays out the template, then OnInitDialog fills the list and widens the dialog to
 * fit the titles. Each row carries its index into m_windows as item data, and OnOK uses it to turn
 * the selected row back into a window pointer. A double click takes the same path as the OK
 * button.
 */
#include "platform/ui/MDIWindowList.h"

#include "platform/base/Screen.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/WndInternal.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {
// The list's frame and the margins of its rows.
constexpr int kListPadding = 12;
} // namespace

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
    // Held in a member, so the template passed by address below outlasts the whole modal run.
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
    // Row 0 stays selected when no window matches m_active, for instance when it is null.
    int selected = 0;
    for (size_t i = 0; i < m_windows.size(); ++i) {
        CString title;
        m_windows[i]->GetWindowText(title);
        const int row = list->AddString(title);
        list->SetItemData(row, static_cast<DWORD_PTR>(i));
        if (m_windows[i] == m_active) selected = row;
    }
    list->SetCurSel(selected);
    WidenForTitles();
    list->SetFocus();
    // FALSE keeps the focus just set on the list; TRUE would let the dialog give it to its default
    // control.
    return FALSE;
}

void CMDIWindowListDlg::WidenForTitles()
{
    // A design's title is its file name, often longer than the list is wide: the list, and the
    // window with it, grow until the longest title shows whole (within the screen), the buttons
    // keeping their place at its right.
    CWnd* list = GetDlgItem(IDC_WINDOWS);
    QWidget* widget = dv::detail::WidgetOf(list);
    if (!widget) return;
    int longest = 0;
    for (CMDIChildWnd* w : m_windows) {
        CString title;
        w->GetWindowText(title);
        longest = std::max(longest, widget->fontMetrics().horizontalAdvance(QString::fromStdString(title.ToUtf8())));
    }
    const int need = longest + widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + kListPadding;
    CRect listRect, window;
    list->GetWindowRect(&listRect);
    GetWindowRect(&window);
    const CRect area = dv::Screen().WorkArea();
    // The dialog may reach nine tenths of the work area: with need 300, a list 200 wide, a window
    // 320 wide and a work area of 1920, grow is min(100, 1728 - 320) = 100.
    const int grow = std::min(need - listRect.Width(), area.Width() * 9 / 10 - window.Width());
    if (grow <= 0) return;
    ScreenToClient(&listRect);
    list->SetWindowPos(nullptr, 0, 0, listRect.Width() + grow, listRect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    for (int id : {int(IDOK), int(IDCANCEL)}) {
        CWnd* button = GetDlgItem(id);
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        button->SetWindowPos(nullptr, r.left + grow, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    SetWindowPos(nullptr, 0, 0, window.Width() + grow, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    // The window grew only to the right, its left edge fixed, so it is centred again.
    CenterWindow();
}

void CMDIWindowListDlg::OnOK()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_WINDOWS));
    const int row = list->GetCurSel();
    // With no row selected the dialog stays open, since the base OnOK is not reached.
    if (row < 0) return;
    const size_t index = static_cast<size_t>(list->GetItemData(row));
    m_chosen = index < m_windows.size() ? m_windows[index] : nullptr;
    CDialog::OnOK();
}

void CMDIWindowListDlg::OnDoubleClick() { OnOK(); }
