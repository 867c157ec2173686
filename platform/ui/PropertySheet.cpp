/*
 * Runs a tabbed dialog whose template is computed from its pages. DoModal sizes the sheet to the
 * largest page, then OnInitDialog adds the tabs and shows the starting page. Page changes go
 * through ShowPage, which creates the window on first need, hides the former page and updates
 * m_active. ShowPage does not ask the page being left, so OnTabChanging and SetActivePage call its
 * OnKillActive beforehand. OK and Apply do the same before ApplyModifiedPages.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/ui/CommonControls.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_COMMAND(ID_APPLY_NOW, &CPropertySheet::OnApplyNow)
    ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, &CPropertySheet::OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, &CPropertySheet::OnTabChange)
END_MESSAGE_MAP()

namespace {
// Layout of the sheet in dialog units: a margin round the tabs, the row of tabs itself above the
// page, and the button row below.
constexpr int kMargin = 7;
constexpr int kTabRow = 16;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
} // namespace

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), m_title(caption ? caption : ""), m_active(static_cast<int>(selectPage))
{
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd) DestroyWindow();
    // A page may outlive the sheet, and its destructor calls ForgetPage through m_sheet, so the
    // pointer must not be left dangling.
    for (CPropertyPage* p : m_pages) p->m_sheet = nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page || GetPageIndex(page) >= 0) return;
    page->m_sheet = this;
    m_pages.push_back(page);
    // Before the window exists there is no tab control, and OnInitDialog adds the tabs for the
    // pages listed by then.
    if (CTabCtrl* tab = GetTabControl()) tab->InsertItem(GetPageCount() - 1, page->GetCaption());
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    int index = GetPageIndex(page);
    if (index < 0) return;
    // A neighbour is shown before the active page goes: removing page 0 shows page 1, and removing
    // page 2 also shows page 1. The page being removed is not asked and cannot refuse.
    if (m_hWnd && index == m_active && GetPageCount() > 1) ShowPage(index == 0 ? 1 : index - 1);
    if (page->m_hWnd) page->DestroyWindow();
    if (CTabCtrl* tab = GetTabControl()) tab->DeleteItem(index);
    ForgetPage(page);
    if (m_active > index) --m_active;
    if (m_hWnd && GetTabControl()) GetTabControl()->SetCurSel(m_active);
}

void CPropertySheet::ForgetPage(CPropertyPage* page)
{
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
    page->m_sheet = nullptr;
    // The inner max keeps the upper bound at 0 for an empty list, because std::clamp is undefined
    // when the upper bound lies below the lower.
    m_active = std::clamp(m_active, 0, std::max(0, GetPageCount() - 1));
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return m_hWnd ? DYNAMIC_DOWNCAST(CTabCtrl, GetDlgItem(AFX_IDC_TAB_CONTROL)) : nullptr;
}

void CPropertySheet::SetTitle(LPCTSTR title)
{
    m_title = title ? title : "";
    if (m_hWnd) SetWindowText(m_title);
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        m_active = index;
        return TRUE;
    }
    if (index == m_active) return TRUE;
    CPropertyPage* current = GetActivePage();
    // A page without a window has no controls to read back, so it is not asked.
    if (current && current->m_hWnd && !current->OnKillActive()) return FALSE;
    return ShowPage(index) ? TRUE : FALSE;
}

// A page that is not in this sheet gives index -1, which the other overload answers with FALSE.
BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

INT_PTR CPropertySheet::DoModal()
{
    using namespace dv::rc;
    // The page area is as large as the largest page.
    int pageCx = 0;
    int pageCy = 0;
    for (CPropertyPage* p : m_pages) {
        // A page whose template is not registered adds nothing to the size, and its CreatePage
        // fails later.
        if (const dv::DialogTemplate* t = dv::FindDialogTemplate(p->m_templateId)) {
            pageCx = std::max(pageCx, t->cx);
            pageCy = std::max(pageCy, t->cy);
        }
    }
    // For a largest page of 200 by 100 units the tab control is 204 by 118 and the sheet 218 by
    // 153. The buttons are placed from the right edge at y 132: Apply at x 161, Cancel at 107 and
    // OK at 53.
    int tabCx = pageCx + 4;
    int tabCy = pageCy + kTabRow + 2;
    int cx = tabCx + 2 * kMargin;
    int buttonY = kMargin + tabCy + kMargin;
    int cy = buttonY + kButtonHeight + kMargin;
    int applyX = cx - kMargin - kButtonWidth;
    int cancelX = applyX - kButtonGap - kButtonWidth;
    int okX = cancelX - kButtonGap - kButtonWidth;
    m_template = dv::DialogTemplate{
        0, "", 0, 0, cx, cy, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Shell Dlg", 8,
        {
            CONTROL("", AFX_IDC_TAB_CONTROL, WC_TABCONTROL, WS_TABSTOP, kMargin, kMargin, tabCx, tabCy),
            DEFPUSHBUTTON("OK", IDOK, okX, buttonY, kButtonWidth, kButtonHeight),
            PUSHBUTTON("Cancel", IDCANCEL, cancelX, buttonY, kButtonWidth, kButtonHeight),
            PUSHBUTTON("&Apply", ID_APPLY_NOW, applyX, buttonY, kButtonWidth, kButtonHeight),
        }};
    // The page objects can serve several runs, so a change left over from a cancelled run must not
    // count in this one.
    for (CPropertyPage* p : m_pages) p->m_modified = false;
    InitModalIndirect(&m_template);
    return CDialog::DoModal();
}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_title);
    CTabCtrl* tab = GetTabControl();
    for (int i = 0; i < GetPageCount(); ++i) {
        if (tab) tab->InsertItem(i, m_pages[static_cast<size_t>(i)]->GetCaption());
    }
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(FALSE);
    // A starting index past the end, such as 5 with three pages, falls back to the first page.
    if (m_active >= GetPageCount()) m_active = 0;
    ShowPage(m_active);
    return FALSE; // the page has put the focus on its first control
}

bool CPropertySheet::ShowPage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page) return false;
    if (!page->m_hWnd) {
        // Creation comes before anything is hidden, so if it fails the former page stays visible
        // and m_active is unchanged.
        if (!page->CreatePage(this)) return false;
        // Filling the controls from the page's data sends the same change notifications as an
        // edit; the page only counts as modified by what happens after it is shown.
        page->m_modified = false;
        UpdateApplyButton();
        if (CTabCtrl* tab = GetTabControl()) {
            CRect area;
            tab->GetWindowRect(&area);
            // The page is a child of the sheet, not of the tab control, so the rectangle goes from
            // screen to sheet coordinates before AdjustRect cuts it down to the area below the
            // tabs.
            ScreenToClient(&area);
            tab->AdjustRect(FALSE, &area);
            page->MoveWindow(area.left, area.top, area.Width(), area.Height());
        }
    }
    CPropertyPage* previous = GetActivePage();
    // On the first showing m_active already names this page, hence the test against hiding the
    // page itself.
    if (previous && previous != page && previous->m_hWnd) previous->ShowWindow(SW_HIDE);
    m_active = index;
    if (CTabCtrl* tab = GetTabControl()) tab->SetCurSel(index);
    page->ShowWindow(SW_SHOW);
    page->OnSetActive();
    if (CWnd* first = page->GetNextDlgTabItem(nullptr)) page->GotoDlgCtrl(first);
    return true;
}

void CPropertySheet::OnTabChanging(NMHDR*, LRESULT* result)
{
    // A TRUE result makes the tab control keep its selection, so OnTabChange runs only after the
    // page has agreed and need not ask again.
    CPropertyPage* page = GetActivePage();
    *result = page && page->m_hWnd && !page->OnKillActive() ? TRUE : FALSE;
}

void CPropertySheet::OnTabChange(NMHDR*, LRESULT* result)
{
    if (CTabCtrl* tab = GetTabControl()) ShowPage(tab->GetCurSel());
    *result = 0;
}

// Stops at the first refusal without undoing earlier pages. If pages 0 and 2 are modified and page
// 2 refuses, page 0 stays applied with its flag cleared, so the next attempt runs only page 2
// unless page 0 changes again.
bool CPropertySheet::ApplyModifiedPages()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* p = m_pages[static_cast<size_t>(i)];
        if (!p->m_hWnd || !p->m_modified) continue;
        if (!p->OnApply()) {
            if (i != m_active) ShowPage(i);
            UpdateApplyButton();
            return false;
        }
        p->m_modified = false;
    }
    UpdateApplyButton();
    return true;
}

void CPropertySheet::UpdateApplyButton()
{
    if (!m_hWnd) return;
    bool any = std::any_of(m_pages.begin(), m_pages.end(), [](const CPropertyPage* p) { return p->m_modified; });
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(any ? TRUE : FALSE);
}

void CPropertySheet::OnOK()
{
    CPropertyPage* page = GetActivePage();
    // Must come before applying: the base OnKillActive reads the controls back, and OnApply should
    // see those values.
    if (page && page->m_hWnd && !page->OnKillActive()) return;
    if (!ApplyModifiedPages()) return;
    EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow()
{
    CPropertyPage* page = GetActivePage();
    if (page && page->m_hWnd && !page->OnKillActive()) return;
    ApplyModifiedPages();
}

void CPropertySheet::OnCancel()
{
    // Two passes, so that no page's OnCancel has run when a later page refuses. Pages that were
    // never shown have no window and are skipped in both.
    for (CPropertyPage* p : m_pages) {
        if (p->m_hWnd && !p->OnQueryCancel()) return;
    }
    for (CPropertyPage* p : m_pages) {
        if (p->m_hWnd) p->OnCancel();
    }
    EndDialog(IDCANCEL);
}
