// The static splitter: layout of rows and columns, the bars, dragging and keyboard tracking,
// the active pane.
#include "platform/ui/SplitterWnd.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/UiServices.h"

#include <QWidget>

#include <algorithm>

// Recording the run-time class lets GetParentSplitter recognise a splitter through
// DYNAMIC_DOWNCAST.
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {
// The limit matches IdFromRowCol, which spaces rows 16 ids apart: with a 17th column, pane (0, 16)
// would get the same id as pane (1, 0).
constexpr int kMaxPanes = 16;
}

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd()
{
    // The window goes while the object is still a CSplitterWnd, so virtual calls made on the way
    // still reach this class; in a base destructor they would not.
    if (m_hWnd) DestroyWindow();
}

// Fails on a null parent, a count outside 1 to 16, or a splitter that already has its window. The
// panes start out null, and the splitter first covers the parent's whole client area.
BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id)
{
    if (!parent || rows < 1 || columns < 1 || rows > kMaxPanes || columns > kMaxPanes || m_hWnd) return FALSE;
    // The grid is sized before the window is made, so that a layout run during creation already
    // finds every row and column.
    m_rows.assign(static_cast<size_t>(rows), RowColInfo{});
    m_columns.assign(static_cast<size_t>(columns), RowColInfo{});
    m_panes.assign(static_cast<size_t>(rows * columns), nullptr);
    CRect rect(0, 0, 0, 0);
    parent->GetClientRect(&rect);
    LPCTSTR cls = AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_BTNFACE));
    return CWnd::CreateEx(0, cls, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, rect, parent, id);
}

// Only makes the pane and records its size; the pane sits at the client origin until RecalcLayout
// places it.
BOOL CSplitterWnd::CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context)
{
    if (!m_hWnd || row < 0 || column < 0 || row >= GetRowCount() || column >= GetColumnCount() || !viewClass) return FALSE;
    // Row-major index: in a grid of 2 rows and 3 columns, pane (1, 2) is at 1 * 3 + 2 = 5.
    size_t at = static_cast<size_t>(row * GetColumnCount() + column);
    if (m_panes[at]) return FALSE; // that pane exists already
    CObject* object = viewClass->CreateObject();
    CWnd* pane = DYNAMIC_DOWNCAST(CWnd, object);
    // Null when no object could be made or when its class does not derive from CWnd; deleting a
    // null object does nothing.
    if (!pane) {
        delete object;
        return FALSE;
    }
    // A column has one ideal width and a row one ideal height, so the pane created last in each
    // decides it.
    m_columns[static_cast<size_t>(column)].ideal = initialSize.cx;
    m_rows[static_cast<size_t>(row)].ideal = initialSize.cy;
    CRect rect(0, 0, std::max<LONG>(0, initialSize.cx), std::max<LONG>(0, initialSize.cy));
    // A pane deletes itself when its window goes (PostNcDestroy), as views do; a failed creation
    // leaves the object to us.
    if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, static_cast<UINT>(IdFromRowCol(row, column)),
                      context)) {
        if (!pane->m_hWnd) delete pane;
        return FALSE;
    }
    // Stored only after creation succeeded; until then GetPane answers null and the layout skips
    // the slot.
    m_panes[at] = pane;
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int column) const
{
    if (row < 0 || column < 0 || row >= GetRowCount() || column >= GetColumnCount()) return nullptr;
    return m_panes[static_cast<size_t>(row * GetColumnCount() + column)];
}

// Writes row and column only when it finds the pane; either pointer may be null.
BOOL CSplitterWnd::IsChildPane(CWnd* wnd, int* row, int* column) const
{
    for (int r = 0; r < GetRowCount(); ++r) {
        for (int c = 0; c < GetColumnCount(); ++c) {
            // The test of wnd matters because empty slots are null too: without it a null wnd
            // would match the first pane not yet made.
            if (wnd && GetPane(r, c) == wnd) {
                if (row) *row = r;
                if (column) *column = c;
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Stores the sizes without moving anything; they take effect at the next RecalcLayout. An ideal of
// 0, or one below the minimum, hides the column unless it is the last, whose ideal the layout does
// not read.
void CSplitterWnd::SetColumnInfo(int column, int ideal, int minimum)
{
    if (column < 0 || column >= GetColumnCount()) return;
    m_columns[static_cast<size_t>(column)].ideal = std::max(0, ideal);
    m_columns[static_cast<size_t>(column)].minimum = std::max(0, minimum);
}

// Answers 0 for both values when the column is out of range; a hidden column also has a current
// width of 0.
void CSplitterWnd::GetColumnInfo(int column, int& current, int& minimum) const
{
    current = minimum = 0;
    if (column < 0 || column >= GetColumnCount()) return;
    current = m_columns[static_cast<size_t>(column)].current;
    minimum = m_columns[static_cast<size_t>(column)].minimum;
}

// Works as SetColumnInfo does, with heights.
void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    if (row < 0 || row >= GetRowCount()) return;
    m_rows[static_cast<size_t>(row)].ideal = std::max(0, ideal);
    m_rows[static_cast<size_t>(row)].minimum = std::max(0, minimum);
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const
{
    current = minimum = 0;
    if (row < 0 || row >= GetRowCount()) return;
    current = m_rows[static_cast<size_t>(row)].current;
    minimum = m_rows[static_cast<size_t>(row)].minimum;
}

// Computes current and start from ideal and minimum in one pass, leaving the ideals alone so that
// a window that grows again gets its old layout back. Ideals 100, 200 and 50 in a size of 400: the
// first gets 100 and a bar of 7, the second 200 and a bar of 7, and the last the remaining 86, not
// its 50. The starts are 0, 107 and 314.
void CSplitterWnd::LayoutRowCol(std::vector<RowColInfo>& infos, int size)
{
    int remaining = std::max(0, size);
    int lastShown = -1;
    int lastGap = 0; // the bar the last shown one keeps after it
    int n = static_cast<int>(infos.size());
    for (int i = 0; i < n; ++i) {
        RowColInfo& info = infos[static_cast<size_t>(i)];
        info.current = 0;
        if (i == n - 1) {
            // The last one takes the rest; when the rest is below its minimum the last shown one
            // before it takes it instead, with the bar that no longer parts them.
            if (lastShown < 0 || (remaining > 0 && remaining >= info.minimum)) {
                info.current = remaining;
            } else {
                // With a size of 120, a first ideal of 100 and a last minimum of 30, 13 remain
                // after the bar; the first then gets 100 + 13 + 7 = 120 and the last stays hidden.
                infos[static_cast<size_t>(lastShown)].current += remaining + lastGap;
            }
            break;
        }
        // A hidden entry keeps current 0 and uses up no bar. This is also how dragging a bar to
        // below the minimum collapses a pane.
        if (remaining == 0 || info.ideal == 0 || info.ideal < info.minimum) continue;
        int current = std::min(info.ideal, remaining);
        // The first shown entry has none before it to take the room, so it is shown even below its
        // minimum.
        if (current < info.minimum && lastShown >= 0) {
            // No room for it at its minimum: it is hidden and the one before takes the room.
            infos[static_cast<size_t>(lastShown)].current += remaining + lastGap;
            remaining = 0;
            // The bar has just been given away; left set, it would be added a second time when the
            // last entry hands over its rest.
            lastGap = 0;
            continue;
        }
        info.current = current;
        lastShown = i;
        remaining -= current;
        // Near the edge the bar is cut to what is left, so that sizes and bars together do not
        // exceed the total.
        lastGap = std::min(kSplitterGap, remaining);
        remaining -= lastGap;
    }
    int pos = 0;
    for (RowColInfo& info : infos) {
        info.start = pos;
        // Hidden entries do not advance the position, so they share their start with the next
        // shown one.
        if (info.current > 0) pos += info.current + kSplitterGap;
    }
}

// Shares out the client area, then moves, shows or hides each pane to match. Before the window
// exists it does nothing.
void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    LayoutRowCol(m_columns, client.Width());
    LayoutRowCol(m_rows, client.Height());
    for (int r = 0; r < GetRowCount(); ++r) {
        for (int c = 0; c < GetColumnCount(); ++c) {
            CWnd* pane = GetPane(r, c);
            if (!pane || !pane->m_hWnd) continue;
            const RowColInfo& row = m_rows[static_cast<size_t>(r)];
            const RowColInfo& col = m_columns[static_cast<size_t>(c)];
            // A pane needs both its row and its column shown; a hidden column hides its panes in
            // every row.
            if (row.current > 0 && col.current > 0) {
                // Moved before it is shown, so a pane that comes back appears at its new place.
                pane->MoveWindow(col.start, row.start, col.current, row.current, TRUE);
                if (!pane->IsWindowVisible()) pane->ShowWindow(SW_SHOWNOACTIVATE);
            } else if (pane->IsWindowVisible()) {
                pane->ShowWindow(SW_HIDE);
            }
        }
    }
    // The bars are painted by the splitter itself, so they have to be redrawn where they now lie.
    Invalidate();
}

void CSplitterWnd::OnSize(UINT, int, int) { RecalcLayout(); }

// Fills the whole client area and draws the bars over it; WS_CLIPCHILDREN from CreateStatic keeps
// the fill off the panes.
void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    dc.FillSolidRect(&client, face);
    // Raised edges on each bar between shown rows and columns.
    auto lastShown = [](const std::vector<RowColInfo>& infos) {
        int last = -1;
        for (int i = 0; i < static_cast<int>(infos.size()); ++i)
            if (infos[static_cast<size_t>(i)].current > 0) last = i;
        return last;
    };
    // No bar follows the last shown entry, so the loops stop before it. With nothing shown the
    // index is -1 and they do not run.
    int lastColumn = lastShown(m_columns), lastRow = lastShown(m_rows);
    for (int c = 0; c < lastColumn; ++c) {
        const RowColInfo& col = m_columns[static_cast<size_t>(c)];
        if (col.current <= 0) continue;
        dc.Draw3dRect(col.start + col.current, 0, kSplitterGap, client.Height(), light, shadow);
    }
    for (int r = 0; r < lastRow; ++r) {
        const RowColInfo& row = m_rows[static_cast<size_t>(r)];
        if (row.current <= 0) continue;
        dc.Draw3dRect(0, row.start + row.current, client.Width(), kSplitterGap, light, shadow);
    }
}

// Uses the same bar positions as OnPaint. Where two bars cross, both outputs are set, and one drag
// then moves both.
void CSplitterWnd::HitBars(CPoint point, int& column, int& row) const
{
    column = row = -1;
    auto hit = [](const std::vector<RowColInfo>& infos, int at) {
        int last = -1;
        for (int i = 0; i < static_cast<int>(infos.size()); ++i)
            if (infos[static_cast<size_t>(i)].current > 0) last = i;
        for (int i = 0; i < last; ++i) {
            const RowColInfo& info = infos[static_cast<size_t>(i)];
            int edge = info.start + info.current;
            // A column starting at 0 and 100 wide has its bar at x 100 to 106; 107 belongs to the
            // next column.
            if (info.current > 0 && at >= edge && at < edge + kSplitterGap) return i;
        }
        return -1;
    };
    column = hit(m_columns, point.x);
    row = hit(m_rows, point.y);
}

// Begins a drag for either input. An index of -1 means that direction is not moved. The copies of
// both size lists are what EndTracking restores on cancel.
void CSplitterWnd::StartTracking(int column, int row, CPoint at, Tracking how)
{
    m_savedColumns = m_columns;
    m_savedRows = m_rows;
    m_trackColumn = column;
    m_trackRow = row;
    m_trackAt = at;
    // Where in the bar the pointer holds it, so that the bar does not jump.
    m_trackOffset = CPoint(column >= 0 ? at.x - (m_columns[static_cast<size_t>(column)].start +
                                                 m_columns[static_cast<size_t>(column)].current)
                                       : 0,
                           row >= 0 ? at.y - (m_rows[static_cast<size_t>(row)].start + m_rows[static_cast<size_t>(row)].current)
                                    : 0);
    m_tracking = how;
}

// Turns a pointer position into a new ideal size for the entry before the bar and lays out at
// once, so the panes follow the drag.
void CSplitterWnd::TrackTo(CPoint at)
{
    m_trackAt = at;
    if (m_trackColumn >= 0) {
        RowColInfo& col = m_columns[static_cast<size_t>(m_trackColumn)];
        // With the column starting at 0 and the bar held 3 pixels in, a pointer at 150 gives a
        // width of 147. Left of the start the result is cut to 0, which hides the column.
        col.ideal = std::max(0, at.x - m_trackOffset.x - col.start);
    }
    if (m_trackRow >= 0) {
        RowColInfo& row = m_rows[static_cast<size_t>(m_trackRow)];
        row.ideal = std::max(0, at.y - m_trackOffset.y - row.start);
    }
    RecalcLayout();
}

// Accepting needs no work, since TrackTo has already applied the sizes; cancelling puts the saved
// ones back.
void CSplitterWnd::EndTracking(bool accept)
{
    if (m_tracking == Tracking::None) return;
    Tracking was = m_tracking;
    // Cleared before the layout and the capture release, so that handlers they set off find the
    // tracking over.
    m_tracking = Tracking::None;
    if (!accept) {
        m_columns = m_savedColumns;
        m_rows = m_savedRows;
        RecalcLayout();
    }
    if (was == Tracking::Mouse && GetCapture() == this) ReleaseCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_tracking == Tracking::Mouse) {
        TrackTo(point);
        return;
    }
    int column, row;
    HitBars(point, column, row);
    if (QWidget* w = dv::QtWidget(this)) {
        if (column >= 0 && row >= 0) w->setCursor(Qt::SizeAllCursor);
        else if (column >= 0) w->setCursor(Qt::SplitHCursor);
        else if (row >= 0) w->setCursor(Qt::SplitVCursor);
        else w->unsetCursor();
    }
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    // A click during keyboard tracking does not start a second drag, which would overwrite the
    // saved sizes.
    if (m_tracking != Tracking::None) return;
    int column, row;
    HitBars(point, column, row);
    if (column < 0 && row < 0) return;
    StartTracking(column, row, point, Tracking::Mouse);
    // With the capture, moves and the button release still arrive when the pointer is over a pane
    // or outside the window. EndTracking releases it.
    SetCapture();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint point)
{
    if (m_tracking != Tracking::Mouse) return;
    TrackTo(point);
    EndTracking(true);
}

// Fails when disabled, when already tracking, or when neither direction has two shown entries and
// so a bar.
BOOL CSplitterWnd::DoKeyboardSplit()
{
    if (!m_hWnd || !IsWindowEnabled() || m_tracking != Tracking::None) return FALSE;
    // The first bar of each direction, where one is shown.
    auto firstBar = [](const std::vector<RowColInfo>& infos) {
        int shown = 0;
        for (const RowColInfo& info : infos) shown += info.current > 0 ? 1 : 0;
        if (shown < 2) return -1;
        for (int i = 0; i < static_cast<int>(infos.size()); ++i)
            if (infos[static_cast<size_t>(i)].current > 0) return i;
        return -1;
    };
    int column = firstBar(m_columns), row = firstBar(m_rows);
    if (column < 0 && row < 0) return FALSE;
    CPoint at(column >= 0 ? m_columns[static_cast<size_t>(column)].start + m_columns[static_cast<size_t>(column)].current : 0,
              row >= 0 ? m_rows[static_cast<size_t>(row)].start + m_rows[static_cast<size_t>(row)].current : 0);
    StartTracking(column, row, at, Tracking::Keyboard);
    m_trackOffset = CPoint(0, 0);
    // The focus brings the keys here, and losing it later cancels the tracking through
    // OnKillFocus.
    SetFocus();
    return TRUE;
}

void CSplitterWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_tracking != Tracking::Keyboard) {
        CWnd::OnKeyDown(key, repeat, flags);
        return;
    }
    // Steps from the last tracked position: a bar at 100 goes to 108 on the right arrow. A step in
    // a direction without a tracked bar has no effect in TrackTo.
    CPoint at = m_trackAt;
    switch (key) {
    case VK_LEFT: at.x -= kKeyStep; break;
    case VK_RIGHT: at.x += kKeyStep; break;
    case VK_UP: at.y -= kKeyStep; break;
    case VK_DOWN: at.y += kKeyStep; break;
    case VK_RETURN: EndTracking(true); return;
    case VK_ESCAPE: EndTracking(false); return;
    // Other keys are swallowed while tracking.
    default: return;
    }
    TrackTo(at);
}

BOOL CSplitterWnd::PreTranslateMessage(MSG* msg)
{
    // While the bars follow the keyboard, its keys belong to the splitter (Enter and the arrows
    // may be accelerators of the frame).
    if (m_tracking == Tracking::Keyboard && msg && msg->message == WM_KEYDOWN) {
        OnKeyDown(static_cast<UINT>(msg->wParam), 1, 0);
        // TRUE stops the normal dispatch; otherwise one key press would move the bar twice.
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

void CSplitterWnd::OnKillFocus(CWnd*)
{
    // Moving the focus away cancels keyboard tracking, as Escape does.
    if (m_tracking == Tracking::Keyboard) EndTracking(false);
}

// Climbs from the focus window, since the focus may be in a control deep inside a pane. It stops
// at the splitter, whose ancestors cannot be its panes, and leaves row and column untouched when
// it answers null.
CWnd* CSplitterWnd::GetActivePane(int* row, int* column) const
{
    for (CWnd* w = CWnd::GetFocus(); w; w = w->GetParent()) {
        int r = 0, c = 0;
        if (IsChildPane(w, &r, &c)) {
            if (row) *row = r;
            if (column) *column = c;
            return w;
        }
        if (w == this) break;
    }
    return nullptr;
}

// A given wnd takes precedence over row and column. The focus is the only record of which pane is
// active.
void CSplitterWnd::SetActivePane(int row, int column, CWnd* wnd)
{
    CWnd* pane = wnd ? wnd : GetPane(row, column);
    if (pane && pane->m_hWnd) pane->SetFocus();
}

// Counts panes by the same test that ActivateNext uses; the direction makes no difference.
BOOL CSplitterWnd::CanActivateNext(BOOL) const
{
    int shown = 0;
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (GetPane(r, c) && m_rows[static_cast<size_t>(r)].current > 0 && m_columns[static_cast<size_t>(c)].current > 0)
                ++shown;
    return shown > 1;
}

void CSplitterWnd::ActivateNext(BOOL previous)
{
    int n = GetRowCount() * GetColumnCount();
    if (n == 0) return;
    int row = -1, column = -1;
    // With no active pane the start lies one step outside the order, so going forward begins at
    // pane 0 and going back at pane n - 1.
    int at = GetActivePane(&row, &column) ? row * GetColumnCount() + column : (previous ? 0 : n - 1);
    for (int step = 1; step <= n; ++step) {
        // The remainder of a negative number is negative in C++, hence the added n: with 4 panes,
        // one back from 0 gives -1, then 3. The last step returns to the starting pane.
        int i = ((at + (previous ? -step : step)) % n + n) % n;
        int r = i / GetColumnCount(), c = i % GetColumnCount();
        if (GetPane(r, c) && m_rows[static_cast<size_t>(r)].current > 0 && m_columns[static_cast<size_t>(c)].current > 0) {
            SetActivePane(r, c);
            return;
        }
    }
}

// Tests only the direct parent, so a control inside a pane gets null; the flag is ignored.
CSplitterWnd* CSplitterWnd::GetParentSplitter(const CWnd* wnd, BOOL)
{
    return wnd ? DYNAMIC_DOWNCAST(CSplitterWnd, wnd->GetParent()) : nullptr;
}
