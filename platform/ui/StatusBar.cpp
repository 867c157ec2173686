// The status bar: panes, their widths, texts and painting; the message pane's prompts.
#include "platform/ui/StatusBar.h"
#include "platform/base/StringTable.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WndInternal.h"

#include <QWidget>

#include <algorithm>
#include <map>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CStatusBar::OnMouseLeave)
END_MESSAGE_MAP()

CStatusBar::CStatusBar()
{
    m_cxLeftBorder = 0;
    m_cxRightBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar()
{
    if (m_hWnd) DestroyWindow();
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, id); }

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id)
{
    if (!parent) return FALSE;
    m_dwStyle = style & CBRS_ALL;
    if (!(m_dwStyle & CBRS_ALIGN_ANY)) m_dwStyle |= CBRS_ALIGN_BOTTOM;
    DWORD windowStyle = (style & ~CBRS_ALL) | (ctrlStyle & 0xFFFF) | WS_CHILD;
    if (!CWnd::CreateEx(0, STATUSCLASSNAME, nullptr, windowStyle, CRect(0, 0, 100, 20), parent, id)) return FALSE;
    SetFont(CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))), FALSE);
    return TRUE;
}

namespace {

// Where a pane's text is drawn within the pane's rectangle.
CRect PaneTextRect(UINT style, CRect pane)
{
    pane.DeflateRect((style & SBPS_NOBORDERS) ? 1 : CStatusBar::kPaneBorder / 2, 2);
    return pane;
}

// The width of a text in the bar's font.
int TextWidth(CWnd* bar, const CString& text)
{
    CClientDC dc(bar);
    CFont* old = dc.SelectObject(bar->GetFont());
    int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
}

} // namespace

int CStatusBar::TextHeight() const
{
    CClientDC dc(const_cast<CStatusBar*>(this));
    CFont* old = dc.SelectObject(GetFont());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    return tm.tmHeight;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    if (count < 0 || (count > 0 && !ids)) return FALSE;
    std::vector<Pane> panes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Pane& p = panes[static_cast<size_t>(i)];
        p.id = ids[i];
        if (p.id == ID_SEPARATOR) continue;
        CString text;
        if (!dv::LoadCommandText(p.id, text)) return FALSE;
        p.text = text;
        p.width = m_hWnd ? TextWidth(this, text) : 0;
    }
    if (!panes.empty() && panes.front().id == ID_SEPARATOR) panes.front().style = SBPS_NOBORDERS | SBPS_STRETCH;
    m_panes = std::move(panes);
    m_nCount = count;
    if (m_hWnd) Invalidate();
    return TRUE;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
    Pane& p = m_panes[static_cast<size_t>(index)];
    p.id = id;
    p.style = style;
    p.width = std::max(0, width);
    if (m_hWnd) Invalidate();
}

void CStatusBar::FitPaneToText(int index)
{
    if (index < 0 || index >= static_cast<int>(m_panes.size()) || !m_hWnd) return;
    Pane& p = m_panes[static_cast<size_t>(index)];
    // Some air after the text: a glyph's ink may reach a pixel past its advance.
    constexpr int kAir = 4;
    const int width = p.text.IsEmpty() ? 0 : TextWidth(this, p.text) + kAir;
    if (p.width == width) return;
    p.width = width;
    // Every pane after it moves, and the stretching pane takes the difference.
    Invalidate();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    id = style = 0;
    width = 0;
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
    const Pane& p = m_panes[static_cast<size_t>(index)];
    id = p.id;
    style = p.style;
    width = p.width;
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return index < 0 || index >= static_cast<int>(m_panes.size()) ? 0 : m_panes[static_cast<size_t>(index)].style;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
    if (m_panes[static_cast<size_t>(index)].style == style) return;
    m_panes[static_cast<size_t>(index)].style = style;
    InvalidatePane(index);
}

BOOL CStatusBar::SetPaneText(int index, LPCTSTR text, BOOL update)
{
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return FALSE;
    CString value = text ? text : "";
    Pane& p = m_panes[static_cast<size_t>(index)];
    if (p.text == value) return TRUE;
    p.text = value;
    p.background = kNoPaneColour;
    InvalidatePane(index);
    UpdateTip();
    if (update && m_hWnd) UpdateWindow();
    return TRUE;
}

void CStatusBar::SetPaneBackground(int index, COLORREF colour)
{
    if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
    Pane& p = m_panes[static_cast<size_t>(index)];
    if (p.background == colour) return;
    p.background = colour;
    InvalidatePane(index);
}

COLORREF CStatusBar::GetPaneBackground(int index) const
{
    return index < 0 || index >= static_cast<int>(m_panes.size()) ? kNoPaneColour
                                                                   : m_panes[static_cast<size_t>(index)].background;
}

CString CStatusBar::GetPaneText(int index) const
{
    return index < 0 || index >= static_cast<int>(m_panes.size()) ? CString() : m_panes[static_cast<size_t>(index)].text;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index < 0 || index >= static_cast<int>(m_panes.size()) ? 0 : m_panes[static_cast<size_t>(index)].id;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

void CStatusBar::Layout(std::vector<CRect>& rects, int clientWidth) const
{
    rects.assign(m_panes.size(), CRect());
    int paneHeight = TextHeight() + 4;
    int top = m_cyTopBorder;
    auto outer = [](const Pane& p) { return p.width + ((p.style & SBPS_NOBORDERS) ? 0 : kPaneBorder); };
    int fixed = 0;
    int stretching = 0;
    for (const Pane& p : m_panes) {
        if (p.style & SBPS_STRETCH) ++stretching;
        else fixed += outer(p);
    }
    int gaps = m_panes.empty() ? 0 : kPaneGap * static_cast<int>(m_panes.size() - 1);
    int spare = std::max(0, clientWidth - m_cxLeftBorder - m_cxRightBorder - fixed - gaps);
    int x = m_cxLeftBorder;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        int w = outer(p);
        if (p.style & SBPS_STRETCH) {
            // The stretching panes share what the others leave (the first one takes the rest of
            // an uneven division); never narrower than their own width.
            w = std::max(w, spare / stretching + (stretching > 0 && i == 0 ? spare % stretching : 0));
        }
        rects[i] = CRect(x, top, x + w, top + paneHeight);
        x += w + kPaneGap;
    }
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect) return;
    *rect = CRect(0, 0, 0, 0);
    if (index < 0 || index >= static_cast<int>(m_panes.size()) || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    std::vector<CRect> rects;
    Layout(rects, client.Width());
    *rect = rects[static_cast<size_t>(index)];
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    int height = m_cyTopBorder + TextHeight() + 4 + m_cyBottomBorder;
    int width = m_cxLeftBorder + m_cxRightBorder;
    for (const Pane& p : m_panes) width += p.width + ((p.style & SBPS_NOBORDERS) ? 0 : kPaneBorder) + kPaneGap;
    CSize size(stretch ? 32767 : width, height);
    if (!horizontal) std::swap(size.cx, size.cy);
    return size;
}

void CStatusBar::InvalidatePane(int index)
{
    if (!m_hWnd) return;
    CRect r;
    GetItemRect(index, &r);
    InvalidateRect(&r, FALSE);
}

void CStatusBar::OnSize(UINT, int, int)
{
    Invalidate();
    UpdateTip();
}

CString CStatusBar::CutPaneText(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_panes.size() || !m_hWnd) return CString();
    const Pane& p = m_panes[static_cast<size_t>(index)];
    if (p.text.IsEmpty() || (p.style & SBPS_DISABLED)) return CString();
    CRect r;
    GetItemRect(index, &r);
    return TextWidth(const_cast<CStatusBar*>(this), p.text) > PaneTextRect(p.style, r).Width() ? p.text : CString();
}

void CStatusBar::UpdateTip()
{
    QWidget* w = dv::QtWidget(this);
    if (!w || (m_pointer.x < 0 && w->toolTip().isEmpty())) return;
    CString tip;
    if (m_pointer.x >= 0) {
        CRect client;
        GetClientRect(&client);
        std::vector<CRect> rects;
        Layout(rects, client.Width());
        for (size_t i = 0; i < rects.size(); ++i) {
            if (rects[i].PtInRect(m_pointer)) {
                tip = CutPaneText(static_cast<int>(i));
                break;
            }
        }
    }
    const QString text = dv::detail::Q(tip);
    if (w->toolTip() != text) w->setToolTip(text);
}

void CStatusBar::OnMouseMove(UINT, CPoint point)
{
    m_pointer = point;
    UpdateTip();
}

LRESULT CStatusBar::OnMouseLeave(WPARAM, LPARAM)
{
    m_pointer = CPoint(-1, -1);
    UpdateTip();
    return 0;
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(&client, face);
    std::vector<CRect> rects;
    Layout(rects, client.Width());
    CFont* old = dc.SelectObject(GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        CRect r = rects[i];
        if (!(p.style & SBPS_NOBORDERS)) {
            if (p.style & SBPS_POPOUT) dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
            else dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        if (p.style & SBPS_DISABLED) continue; // a lock key that is off shows nothing
        if (p.background != kNoPaneColour && !p.text.IsEmpty()) {
            CRect inside = r;
            inside.DeflateRect((p.style & SBPS_NOBORDERS) ? 0 : 1, (p.style & SBPS_NOBORDERS) ? 0 : 1);
            dc.FillSolidRect(&inside, p.background);
        }
        CRect text = PaneTextRect(p.style, r);
        dc.DrawText(p.text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.SelectObject(old);
}

namespace dv {

namespace {
std::map<UINT, bool>& LockKeys()
{
    static std::map<UINT, bool> keys;
    return keys;
}
} // namespace

bool LockKeyOn(UINT virtualKey)
{
    auto it = LockKeys().find(virtualKey);
    return it != LockKeys().end() && it->second;
}

void SetLockKeyOn(UINT virtualKey, bool on) { LockKeys()[virtualKey] = on; }

void ShowMessageString(CWnd* wnd, UINT id)
{
    CControlBar* bar = FindControlBar(wnd, AFX_IDW_STATUS_BAR);
    auto* status = DYNAMIC_DOWNCAST(CStatusBar, bar);
    if (!status || status->GetCount() == 0) return;
    CString text = id == AFX_IDS_IDLEMESSAGE ? LoadString(id) : CommandPrompt(id);
    status->SetPaneText(0, text);
}

} // namespace dv
