#include "shell/dialogkit/ResizableDlg.h"

#include "platform/ui/UiServices.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CResizableDlg, CDialog)

BEGIN_MESSAGE_MAP(CResizableDlg, CDialog)
    ON_WM_SIZING()
    ON_WM_SIZE()
    ON_WM_MOVE()
END_MESSAGE_MAP()

CResizableDlg::CResizableDlg(UINT templateId) : CDialog(templateId, nullptr), m_templateId(templateId) {}

BOOL CResizableDlg::Create(BOOL show)
{
    if (!CDialog::Create(m_templateId, nullptr)) return 0;
    if (show) ShowWindow(SW_SHOW);
    return 1;
}

BOOL CResizableDlg::OnInitDialog()
{
    ModifyStyleEx(0, WS_EX_DLGMODALFRAME);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);

    // A dialog whose template does not ask to be centred opens at the template's own position,
    // which for a window without owner is on the screen; the layer centres every new dialog, so
    // put it back there first. A template at 0, 0 then reads below as a window with no position.
    if (const dv::DialogTemplate* t = GetTemplate(); t && !(t->style & (DS_CENTER | WS_CHILD))) {
        CRect at(t->x, t->y, t->x, t->y);
        MapDialogRect(&at);
        SetWindowPos(nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    CDialog::OnInitDialog();
    GetClientRect(&m_clientRect);
    if (m_savedRect.bottom == 0) {
        GetWindowRect(&m_savedRect);
        if (m_savedRect.bottom == 0) {
            m_savedRect.right = m_minWidth;
            m_savedRect.bottom = m_minHeight;
        }
    }
    m_initialised = 1;
    PlaceWindow();
    return TRUE;
}

// Placement: a saved rectangle without position puts the window at the configured top offset and
// right margin of the primary work area, moved up as far as it would reach below the work area.
// A saved rectangle with position is moved up and left only as far as its bottom and right pass
// the work area; its left and top are left alone (a window may sit partly off the area there).
void CResizableDlg::PlaceWindow()
{
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    if (m_savedRect.left == 0 && m_savedRect.top == 0) {
        const int width = m_savedRect.right, height = m_savedRect.bottom;
        int y = m_topOffset;
        if (y + height > work.bottom) y -= y + height - work.bottom;
        const int x = work.right - m_rightMargin - width;
        MoveWindow(x, y, width, height, TRUE);
        return;
    }
    if (m_savedRect.bottom > work.bottom) {
        const int excess = m_savedRect.bottom - work.bottom;
        m_savedRect.top -= excess;
        m_savedRect.bottom -= excess;
    }
    if (m_savedRect.right > work.right) {
        const int excess = m_savedRect.right - work.right;
        m_savedRect.left -= excess;
        m_savedRect.right -= excess;
    }
    const RECT target = m_savedRect;
    MoveWindow(&target, TRUE);
}

void CResizableDlg::FitInWorkArea() { PlaceWindow(); }

void CResizableDlg::SetWindowRect(int left, int top, int right, int bottom)
{
    m_savedRect = {left, top, right, bottom};
    if (bottom == 0) {
        m_savedRect.right = m_minWidth;
        m_savedRect.bottom = m_minHeight;
    }
    if (m_minHeight == 0 && m_initialised) {
        m_minWidth = GetMinWidth();
        m_minHeight = GetMinHeight();
        CRect r;
        GetWindowRect(&r);
        MoveWindow(r.left, r.top, std::max(r.Width(), m_minWidth), std::max(r.Height(), m_minHeight), TRUE);
    }
}

void CResizableDlg::ApplyMinSize()
{
    if (!m_initialised) return;
    m_minWidth = GetMinWidth();
    m_minHeight = GetMinHeight();
    CRect r;
    GetWindowRect(&r);
    if (r.Width() < m_minWidth || r.Height() < m_minHeight)
        MoveWindow(r.left, r.top, std::max(r.Width(), m_minWidth), std::max(r.Height(), m_minHeight), TRUE);
}

void CResizableDlg::InitLayout()
{
    m_minWidth = GetMinWidth();
    m_minHeight = GetMinHeight();
    CRect r;
    GetWindowRect(&r);
    MoveWindow(r.left, r.top, m_minWidth + m_minWidth * m_extraWidth / 100,
               m_minHeight + m_minHeight * m_extraHeight / 100, TRUE);
}

bool CResizableDlg::MoveControls(int, int) { return !m_fixedSize; }

void CResizableDlg::SaveWindowRect()
{
    if (IsIconic() || IsZoomed()) return;
    GetWindowRect(&m_savedRect);
}

namespace {

CRect ClientRectOf(const CWnd& wnd)
{
    CRect r;
    wnd.GetClientRect(&r);
    return r;
}

} // namespace

int CResizableDlg::GetAreaLeft() { return ClientRectOf(*this).left; }

int CResizableDlg::GetAreaRight() { return ClientRectOf(*this).right; }

int CResizableDlg::GetAreaBottom() { return ClientRectOf(*this).bottom; }

int CResizableDlg::GetAreaTop() { return ClientRectOf(*this).top; }

bool CResizableDlg::LayoutArea(int dx, int dy) { return !(m_fixedSize && (dx != 0 || dy != 0)); }

int CResizableDlg::GetMinWidth() { return m_fixedSize ? m_savedRect.right - m_savedRect.left : 0; }

int CResizableDlg::GetMinHeight() { return m_fixedSize ? m_savedRect.bottom - m_savedRect.top : 0; }

void CResizableDlg::GetAreaRect(LPRECT rect)
{
    if (!rect) return;
    rect->left = GetAreaLeft();
    rect->right = GetAreaRight();
    rect->top = GetAreaTop();
    rect->bottom = GetAreaBottom();
}

void CResizableDlg::MoveItem(int id, int dx, int dy)
{
    CWnd* item = GetDlgItem(id);
    if (!item) return;
    CRect r;
    item->GetWindowRect(&r);
    ScreenToClient(&r);
    item->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CResizableDlg::ResizeItem(int id, int dw, int dh)
{
    CWnd* item = GetDlgItem(id);
    if (!item) return;
    CRect r;
    item->GetWindowRect(&r);
    item->SetWindowPos(nullptr, 0, 0, r.Width() + dw, r.Height() + dh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// While the user drags an edge: the proposed rectangle never goes below the minimum, and a
// fixed-size window keeps its size whatever edge is dragged (its minimum is its saved size).
void CResizableDlg::OnSizing(UINT side, LPRECT rect)
{
    if (rect) {
        if (m_fixedSize || rect->right - rect->left < m_minWidth) rect->right = rect->left + m_minWidth;
        if (m_fixedSize || rect->bottom - rect->top < m_minHeight) rect->bottom = rect->top + m_minHeight;
    }
    CDialog::OnSizing(side, rect);
}

void CResizableDlg::OnSize(UINT type, int cx, int cy)
{
    if ((type == SIZE_RESTORED || type == SIZE_MAXIMIZED) && m_initialised) {
        const int dx = cx - m_clientRect.right, dy = cy - m_clientRect.bottom;
        MoveControls(dx, dy);
        GetClientRect(&m_clientRect);
        if (!IsIconic()) {
            LayoutArea(dx, dy);
            Invalidate(FALSE);
            SaveWindowRect();
        }
    }
    CDialog::OnSize(type, cx, cy);
}

void CResizableDlg::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    if (m_initialised) SaveWindowRect();
}
