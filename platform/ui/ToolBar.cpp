// Toolbars: button layout, painting, clicks, tool tips and fly-by prompts.
#include "platform/ui/ToolBar.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/StatusBar.h"
#include "platform/base/StringTable.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WndInternal.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>

namespace dv {

namespace {
// The table lives inside the function so that it is built on first use: registrar objects run
// while static objects are being constructed, in an order across source files that the language
// leaves open.
std::map<UINT, const ToolBarTemplate*>& ToolBarTemplates()
{
    static std::map<UINT, const ToolBarTemplate*> table;
    return table;
}
} // namespace

// The table keeps the pointer and not a copy, so the template must live as long as bars may be
// loaded from it. A second template with the same id replaces the first; null is ignored.
void RegisterToolBarTemplate(const ToolBarTemplate* toolBar)
{
    if (toolBar) ToolBarTemplates()[toolBar->id] = toolBar;
}

const ToolBarTemplate* FindToolBarTemplate(UINT id)
{
    auto it = ToolBarTemplates().find(id);
    return it == ToolBarTemplates().end() ? nullptr : it->second;
}

} // namespace dv

// The calls of this class become messages to the bar, so they take the same path as a TB_ message
// sent by other code. The answer is FALSE when no button has the command id.
BOOL CToolBarCtrl::EnableButton(int id, BOOL enable)
{
    return static_cast<BOOL>(m_bar->SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(id), enable));
}
BOOL CToolBarCtrl::CheckButton(int id, BOOL check)
{
    return static_cast<BOOL>(m_bar->SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(id), check));
}
BOOL CToolBarCtrl::IsButtonEnabled(int id) const
{
    return static_cast<BOOL>(m_bar->SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(id), 0));
}
BOOL CToolBarCtrl::IsButtonChecked(int id) const
{
    return static_cast<BOOL>(m_bar->SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(id), 0));
}
// Separators and hidden buttons are counted too, since the bar answers with the size of its whole
// item list.
int CToolBarCtrl::GetButtonCount() const { return static_cast<int>(m_bar->SendMessage(TB_BUTTONCOUNT, 0, 0)); }

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_MOUSELEAVE, &CToolBar::OnMouseLeave)
    ON_MESSAGE(TB_ENABLEBUTTON, &CToolBar::OnEnableButton)
    ON_MESSAGE(TB_CHECKBUTTON, &CToolBar::OnCheckButton)
    ON_MESSAGE(TB_ISBUTTONENABLED, &CToolBar::OnIsButtonEnabled)
    ON_MESSAGE(TB_ISBUTTONCHECKED, &CToolBar::OnIsButtonChecked)
    ON_MESSAGE(TB_BUTTONCOUNT, &CToolBar::OnButtonCount)
    ON_MESSAGE(TB_GETBUTTONSIZE, &CToolBar::OnGetButtonSize)
END_MESSAGE_MAP()

CToolBar::CToolBar() : m_ctrl(this)
{
    // These are the starting borders in pixels; CreateEx adds the caller's borders to them instead
    // of replacing them.
    m_cxLeftBorder = 2;
    m_cxRightBorder = 2;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
}

CToolBar::~CToolBar()
{
    // The window is destroyed here, while the object is still a CToolBar; in a base destructor the
    // virtual functions would no longer lead to this class.
    if (m_hWnd) DestroyWindow();
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id)
{
    if (!parent) return FALSE;
    // The CBRS_ bits are kept in m_dwStyle only. They are masked out of the window style below,
    // where the low word of the control style takes its place.
    m_dwStyle = style & CBRS_ALL;
    // A bar with no edge given sits at the top.
    if (!(m_dwStyle & CBRS_ALIGN_ANY)) m_dwStyle |= CBRS_ALIGN_TOP;
    m_cxLeftBorder += borders.left;
    m_cxRightBorder += borders.right;
    m_cyTopBorder += borders.top;
    m_cyBottomBorder += borders.bottom;
    DWORD windowStyle = (style & ~CBRS_ALL) | (ctrlStyle & 0xFFFF) | WS_CHILD;
    return CWnd::CreateEx(0, TOOLBARCLASSNAME, nullptr, windowStyle, CRect(0, 0, 100, m_sizeButton.cy), parent, id);
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    // Sizes that cannot work are refused whole and the previous ones stay. This keeps the margins
    // around a picture from going negative when OnPaint centres it.
    if (image.cx <= 0 || image.cy <= 0 || button.cx < image.cx || button.cy < image.cy) return;
    m_sizeButton = button;
    m_sizeImage = image;
    if (m_hWnd) Invalidate();
}

// Builds two strips from one bitmap, the normal pictures and the disabled ones, laid out alike so
// that one image index serves both. The desktop colours are worked into the pixels here, at load
// time.
BOOL CToolBar::LoadBitmap(UINT id)
{
    CBitmap strip;
    if (!strip.LoadBitmap(id)) return FALSE;
    QImage image = dv::BitmapImage(strip).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return FALSE;
    // Strips are drawn over light grey (192, 192, 192); that grey becomes the button face, the
    // way the bar's colours follow the desktop.
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    QRgb faceRgb = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
    QImage disabled(image.size(), QImage::Format_RGB32);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    QRgb shadowRgb = qRgb(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        auto* grey = reinterpret_cast<QRgb*>(disabled.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The test is made before the pixel is overwritten, because the disabled strip still
            // needs to know whether it was background; a dark button face would otherwise pass for
            // part of the picture. The mask drops the unused top byte, which Qt sets to 0xFF in
            // this format.
            bool background = (row[x] & 0xFFFFFF) == 0xC0C0C0;
            if (background) row[x] = faceRgb;
            // A disabled button shows its picture's darker pixels in the shadow colour only.
            grey[x] = (!background && qGray(row[x]) < 160) ? shadowRgb : faceRgb;
        }
    }
    // At 32 bits a pixel the rows of the image have no padding, so its bits can be handed over as
    // one block. The old bitmap is deleted first so that a bar can load another strip.
    auto toBitmap = [](const QImage& img, CBitmap& bitmap) {
        bitmap.DeleteObject();
        return bitmap.CreateBitmap(img.width(), img.height(), 1, 32, img.constBits());
    };
    if (!toBitmap(image, m_images) || !toBitmap(disabled, m_disabledImages)) return FALSE;
    if (m_hWnd) Invalidate();
    return TRUE;
}

// Images of 16 x 15 give buttons of 23 x 21. When the bitmap cannot be loaded the answer is FALSE,
// although the sizes and the buttons have already been set.
BOOL CToolBar::LoadToolBar(UINT id)
{
    const dv::ToolBarTemplate* t = dv::FindToolBarTemplate(id);
    if (!t) return FALSE;
    SetSizes(CSize(t->imageWidth + 7, t->imageHeight + 6), CSize(t->imageWidth, t->imageHeight));
    if (!SetButtons(t->items.data(), static_cast<int>(t->items.size()))) return FALSE;
    return LoadBitmap(id);
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    if (count < 0) return FALSE;
    // Fresh items also drop the styles and the reasons for greying of the old ones. A new item is
    // a separator by default, which is what a call without ids relies on.
    m_buttons.assign(static_cast<size_t>(count), Button{});
    int image = 0;
    for (int i = 0; ids && i < count; ++i) {
        Button& b = m_buttons[static_cast<size_t>(i)];
        b.id = ids[i];
        if (b.id == ID_SEPARATOR) {
            b.style = TBBS_SEPARATOR;
            b.image = kSeparatorWidth;
        } else {
            b.style = TBBS_BUTTON;
            // Separators use up no picture: the ids 10, 0, 11 give image 0, a separator 8 wide,
            // then image 1.
            b.image = image++;
        }
    }
    if (!ids) {
        for (Button& b : m_buttons) b.image = kSeparatorWidth;
    }
    m_nCount = count;
    // Both are indexes into the old list and would point at unrelated buttons in the new one.
    m_hot = m_pressed = -1;
    if (m_hWnd) Invalidate();
    return TRUE;
}

// Replaces id, style and image together, so state bits such as TBBS_CHECKED are lost unless the
// caller passes them again. The reason for greying is kept, and an index out of range changes
// nothing.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return;
    Button& b = m_buttons[static_cast<size_t>(index)];
    b.id = id;
    b.style = style;
    b.image = image;
    if (m_hWnd) Invalidate();
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) {
        id = 0;
        style = 0;
        image = 0;
        return;
    }
    const Button& b = m_buttons[static_cast<size_t>(index)];
    id = b.id;
    style = b.style;
    image = b.image;
}

UINT CToolBar::GetButtonStyle(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return 0;
    return m_buttons[static_cast<size_t>(index)].style;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return;
    // An unchanged style causes no repaint, so state updates may be repeated freely without
    // flicker.
    if (m_buttons[static_cast<size_t>(index)].style == style) return;
    m_buttons[static_cast<size_t>(index)].style = style;
    InvalidateButton(index);
}

UINT CToolBar::GetItemID(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return 0;
    return m_buttons[static_cast<size_t>(index)].id;
}

// Separators are passed over even when they carry an id, so the TB_ messages, which look their
// button up here, cannot reach one. With duplicate ids the first button wins.
int CToolBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].id == id && !(m_buttons[i].style & TBBS_SEPARATOR)) return static_cast<int>(i);
    }
    return -1;
}

// Painting, hit testing and measuring all take their positions from here, so they agree as long as
// they pass the same width. With borders of 2, buttons of 23 and width 100, a row ends at 98.
// Three buttons reach 71; a separator of 8 with two buttons after it needs 54 more, so the group
// moves down, the separator shrinks to nothing and the buttons start again at 2.
std::vector<CRect> CToolBar::ItemRects(int width) const
{
    auto widthOf = [&](size_t i) {
        const Button& b = m_buttons[i];
        return (b.style & TBBS_HIDDEN) ? 0 : (b.style & TBBS_SEPARATOR) ? std::max(0, b.image) : static_cast<int>(m_sizeButton.cx);
    };
    const int rowEnd = width - m_cxRightBorder;
    std::vector<CRect> rects(m_buttons.size());
    int x = m_cxLeftBorder, y = m_cyTopBorder;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        int w = widthOf(i);
        // What must fit on this row with the item: a separator takes the group after it along.
        int needed = w;
        const bool separator = (m_buttons[i].style & TBBS_SEPARATOR) != 0;
        if (separator)
            for (size_t k = i + 1; k < m_buttons.size() && !(m_buttons[k].style & TBBS_SEPARATOR); ++k) needed += widthOf(k);
        // An item at the start of a row is placed even when it is too wide, so a narrow bar gets
        // one button a row and no empty rows. A group longer than a row is broken between its
        // buttons, as each of them is tested in its turn.
        if (width > 0 && x > m_cxLeftBorder && x + needed > rowEnd) {
            x = m_cxLeftBorder;
            y += m_sizeButton.cy;
        }
        // A row after the first never starts with a separator.
        if (separator && x == m_cxLeftBorder && y > m_cyTopBorder) w = 0;
        rects[i] = CRect(x, y, x + w, y + m_sizeButton.cy);
        x += w;
    }
    return rects;
}

int CToolBar::BalancedWidth(int width) const
{
    // The bottom edge stands for the number of rows, since each row adds one button height. Items
    // without width are left out because they show nothing.
    const auto rows = [this](int w) {
        int bottom = 0;
        for (const CRect& r : ItemRects(w))
            if (r.Width() > 0) bottom = std::max<int>(bottom, r.bottom);
        return bottom;
    };
    const int want = rows(width);
    // The search starts from the width of a single button. If even that makes no more rows than
    // the given width, there is nothing to balance and the width is returned as it is.
    int low = m_cxLeftBorder + m_cxRightBorder + static_cast<int>(m_sizeButton.cx), high = width;
    if (low >= high || rows(low) == want) return width;
    // More width never makes more rows: the least width with as many rows as `width` makes.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // The upper bound always makes no more rows than wanted, so it is the answer when the
        // bounds meet. Five buttons of 23 in width 100 break as four and one; the search ends at
        // 73, where they break as three and two.
        if (rows(middle) <= want)
            high = middle;
        else
            low = middle + 1;
    }
    return high;
}

void CToolBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect) return;
    *rect = CRect(0, 0, 0, 0);
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return;
    *rect = ItemRects(m_wrapWidth)[static_cast<size_t>(index)];
}

namespace {

// The size of a bar whose items stand in `rects`: its borders around them, at least one row.
CSize SizeAround(const std::vector<CRect>& rects, int left, int right, int top, int bottom, int rowHeight, int fixedHeight)
{
    // Starting from one row gives a bar without items, or with hidden ones only, the height of a
    // button row. A fixed height above zero counts only while there is one row, so it cannot cut
    // off further rows.
    int cx = left, cy = top + rowHeight;
    for (const CRect& r : rects) {
        cx = std::max<int>(cx, r.right);
        cy = std::max<int>(cy, r.bottom);
    }
    const bool oneRow = cy == top + rowHeight;
    return CSize(cx + right, oneRow && fixedHeight > 0 ? fixedHeight : cy + bottom);
}

} // namespace

// Measures with the width last committed by CalcDynamicLayout. Items are always laid out in
// horizontal rows; for a vertical bar only the two resulting measures are swapped, and stretching
// is ignored.
CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size = SizeAround(ItemRects(m_wrapWidth), m_cxLeftBorder, m_cxRightBorder, m_cyTopBorder, m_cyBottomBorder,
                            m_sizeButton.cy, m_nHeight);
    if (stretch && horizontal) size.cx = 32767;
    if (!horizontal) std::swap(size.cx, size.cy);
    return size;
}

CSize CToolBar::CalcDynamicLayout(int length, DWORD mode)
{
    if (!(mode & LM_HORZ)) return CalcFixedLayout((mode & LM_STRETCH) != 0, FALSE);
    // A length of zero or less is raised to 1, because ItemRects takes 0 to mean a single row
    // without breaks.
    const int width = BalancedWidth(std::max(1, length));
    // Without LM_COMMIT this is only a question: the size is worked out for the new width, while
    // painting and hit testing keep to the old rows.
    if ((mode & LM_COMMIT) && m_wrapWidth != width) {
        m_wrapWidth = width;
        if (m_hWnd) Invalidate();
    }
    CSize size = SizeAround(ItemRects(width), m_cxLeftBorder, m_cxRightBorder, m_cyTopBorder, m_cyBottomBorder,
                            m_sizeButton.cy, m_nHeight);
    if (mode & LM_STRETCH) size.cx = 32767;
    return size;
}

// Disabled buttons are found as well, since they still show tips; callers that act on a click test
// for TBBS_DISABLED themselves.
int CToolBar::HitTest(CPoint point) const
{
    const std::vector<CRect> rects = ItemRects(m_wrapWidth);
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & (TBBS_SEPARATOR | TBBS_HIDDEN)) continue;
        if (rects[static_cast<size_t>(i)].PtInRect(point)) return i;
    }
    return -1;
}

void CToolBar::InvalidateButton(int index)
{
    // An index of -1 is accepted, which lets SetHot pass its old and new index without checking
    // either.
    if (!m_hWnd || index < 0) return;
    CRect r;
    GetItemRect(index, &r);
    InvalidateRect(&r, FALSE);
}

CString CToolBar::TipText(UINT id)
{
    // The owner may answer itself (a dialog with its own texts); else the command's tip.
    if (CWnd* owner = GetOwner()) {
        // Any nonzero answer is taken as the owner's text, even an empty one. The buffer is
        // terminated by force in case the owner filled it completely, and the text is copied into
        // a CString before the structure goes out of scope.
        NMTTDISPINFOA info;
        info.hdr.hwndFrom = m_hWnd;
        info.hdr.idFrom = id;
        info.hdr.code = TTN_NEEDTEXTA;
        if (owner->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info))) {
            info.szText[sizeof(info.szText) - 1] = '\0';
            return CString(info.lpszText ? info.lpszText : info.szText);
        }
    }
    return dv::CommandTip(id);
}

// The tip is rebuilt from the button's current style, so a caller that greys a button must set
// TBBS_DISABLED before the reason for an open tip to include it.
void CToolBar::SetButtonWhy(int index, const CString& why)
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return;
    CString& kept = m_buttons[static_cast<size_t>(index)].why;
    if (kept == why) return;
    kept = why;
    // The pointer may rest on the button while its state changes.
    if (index == m_hot && (m_dwStyle & CBRS_TOOLTIPS))
        if (QWidget* w = dv::QtWidget(this)) w->setToolTip(dv::detail::Q(GetButtonTip(index)));
}

CString CToolBar::GetButtonTip(int index)
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return CString();
    const Button& b = m_buttons[static_cast<size_t>(index)];
    if (!b.id) return CString();
    CString tip = TipText(b.id);
    // The reason goes on a line of its own below the tip, or stands alone when the command has no
    // tip. It stays stored while the button is enabled but is not shown.
    if ((b.style & TBBS_DISABLED) && !b.why.IsEmpty()) tip = tip.IsEmpty() ? b.why : tip + "\n" + b.why;
    return tip;
}

void CToolBar::SetHot(int index)
{
    // Mouse moves within one button end here, so the tip and the status bar are not set again for
    // each of them.
    if (index == m_hot) return;
    int old = m_hot;
    m_hot = index;
    InvalidateButton(old);
    InvalidateButton(index);
    UINT id = index >= 0 ? m_buttons[static_cast<size_t>(index)].id : 0;
    if (m_dwStyle & CBRS_TOOLTIPS) {
        if (QWidget* w = dv::QtWidget(this)) w->setToolTip(id ? dv::detail::Q(GetButtonTip(index)) : QString());
    }
    // Leaving the buttons passes id 0, which brings back the idle message in place of the last
    // prompt.
    if (m_dwStyle & CBRS_FLYBY) dv::ShowMessageString(GetTopLevelParent(), id ? id : AFX_IDS_IDLEMESSAGE);
}

void CToolBar::OnMouseMove(UINT, CPoint point)
{
    // A disabled button shows no raised edge (see OnPaint) but still its tip and prompt.
    SetHot(HitTest(point));
}

LRESULT CToolBar::OnMouseLeave(WPARAM, LPARAM)
{
    // Without this the last button would stay raised and its prompt stay in the status bar once
    // the pointer left the bar.
    SetHot(-1);
    return 0;
}

void CToolBar::OnLButtonDown(UINT, CPoint point)
{
    int hit = HitTest(point);
    if (hit < 0 || (m_buttons[static_cast<size_t>(hit)].style & TBBS_DISABLED)) return;
    m_pressed = hit;
    // With the capture, the release reaches the bar even outside its window, so a press can be
    // cancelled by dragging away.
    SetCapture();
    InvalidateButton(hit);
}

void CToolBar::OnLButtonUp(UINT, CPoint point)
{
    int pressed = m_pressed;
    // The press is ended before anything else happens, so each early return below leaves the bar
    // with no button held down.
    m_pressed = -1;
    if (GetCapture() == this) ReleaseCapture();
    if (pressed < 0) return;
    InvalidateButton(pressed);
    // Only a release over the button that was pressed counts as a click; dragging off it and back
    // again still does.
    if (HitTest(point) != pressed) return;
    Button& b = m_buttons[static_cast<size_t>(pressed)];
    // The button may have been disabled while the mouse was held down.
    if (b.style & TBBS_DISABLED) return;
    if ((b.style & TBBS_CHECKGROUP) == TBBS_CHECKGROUP) {
        // A button of a check group is checked and the others of its run of group buttons cleared.
        auto inGroup = [&](size_t i) { return (m_buttons[i].style & TBBS_CHECKGROUP) == TBBS_CHECKGROUP; };
        // The run extends both ways until an item lacks either group bit, so a separator divides
        // two groups. With group buttons at 2, 3 and 4, a click on 3 clears all three and then
        // checks 3 again; a click on the button already checked leaves it checked.
        size_t first = static_cast<size_t>(pressed), last = first;
        while (first > 0 && inGroup(first - 1)) --first;
        while (last + 1 < m_buttons.size() && inGroup(last + 1)) ++last;
        for (size_t i = first; i <= last; ++i) {
            m_buttons[i].style &= ~TBBS_CHECKED;
            InvalidateButton(static_cast<int>(i));
        }
        b.style |= TBBS_CHECKED;
    } else if (b.style & TBBS_CHECKBOX) {
        b.style ^= TBBS_CHECKED;
    }
    // The id is copied and the new check state is in place before the command goes out. The owner
    // can thus read the state in its handler, and may replace the buttons there, since b is not
    // used after this.
    UINT id = b.id;
    if (CWnd* owner = GetOwner()) owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

namespace {
int IndexOfCommand(const CToolBar& bar, WPARAM id) { return bar.CommandToIndex(static_cast<UINT>(id)); }
} // namespace

LRESULT CToolBar::OnEnableButton(WPARAM wParam, LPARAM lParam)
{
    int i = IndexOfCommand(*this, wParam);
    if (i < 0) return FALSE;
    // The bit is cleared first and then added back if wanted, which leaves check state and kind
    // alone. The answer tells whether the command has a button, not whether its state changed.
    UINT style = GetButtonStyle(i) & ~TBBS_DISABLED;
    SetButtonStyle(i, lParam ? style : style | TBBS_DISABLED);
    return TRUE;
}

LRESULT CToolBar::OnCheckButton(WPARAM wParam, LPARAM lParam)
{
    int i = IndexOfCommand(*this, wParam);
    if (i < 0) return FALSE;
    UINT style = GetButtonStyle(i) & ~TBBS_CHECKED;
    SetButtonStyle(i, lParam ? style | TBBS_CHECKED : style);
    return TRUE;
}

LRESULT CToolBar::OnIsButtonEnabled(WPARAM wParam, LPARAM)
{
    int i = IndexOfCommand(*this, wParam);
    // An unknown command answers FALSE, just as a disabled button does.
    return i >= 0 && !(GetButtonStyle(i) & TBBS_DISABLED);
}

LRESULT CToolBar::OnIsButtonChecked(WPARAM wParam, LPARAM)
{
    int i = IndexOfCommand(*this, wParam);
    return i >= 0 && (GetButtonStyle(i) & TBBS_CHECKED);
}

LRESULT CToolBar::OnButtonCount(WPARAM, LPARAM) { return static_cast<LRESULT>(m_buttons.size()); }

LRESULT CToolBar::OnGetButtonSize(WPARAM, LPARAM) { return MAKELONG(m_sizeButton.cx, m_sizeButton.cy); }

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    dc.FillSolidRect(&client, face);
    // The line that parts the bar from what lies below (or above) it.
    if (m_dwStyle & CBRS_BORDER_BOTTOM) dc.FillSolidRect(0, client.bottom - 1, client.Width(), 1, shadow);
    if (m_dwStyle & CBRS_BORDER_TOP) dc.FillSolidRect(0, 0, client.Width(), 1, light);

    CDC images;
    images.CreateCompatibleDC(&dc);
    int imageCount = 0;
    BITMAP info{};
    // A strip 96 pixels wide with images of 16 holds 6. Without a strip the count stays 0, and
    // buttons are drawn with edges but no picture.
    if (m_images.GetSafeHandle() && m_images.GetBitmap(&info)) imageCount = info.bmWidth / std::max<LONG>(1, m_sizeImage.cx);
    const std::vector<CRect> rects = ItemRects(m_wrapWidth);
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBBS_HIDDEN) continue;
        const CRect& r = rects[static_cast<size_t>(i)];
        if (b.style & TBBS_SEPARATOR) {
            if (r.Width() == 0) continue; // where a row breaks
            // The groove is two pixels wide, dark then light, in the middle of the separator: one
            // 8 wide starting at 71 has its lines at 74 and 75.
            int x = r.left + r.Width() / 2 - 1;
            dc.FillSolidRect(x, r.top + 1, 1, r.Height() - 2, shadow);
            dc.FillSolidRect(x + 1, r.top + 1, 1, r.Height() - 2, light);
            continue;
        }
        bool disabled = (b.style & TBBS_DISABLED) != 0;
        bool checked = (b.style & TBBS_CHECKED) != 0;
        // A held button looks pressed only while the pointer is over it, which shows that letting
        // go elsewhere will do nothing. A checked button looks pressed throughout.
        bool down = checked || (i == m_pressed && m_hot == i);
        if (checked && i != m_hot) {
            // A checked button that the pointer is not over shows a lighter face.
            CRect inner = r;
            inner.DeflateRect(1, 1);
            dc.FillSolidRect(&inner, RGB((GetRValue(face) + 255) / 2, (GetGValue(face) + 255) / 2,
                                         (GetBValue(face) + 255) / 2));
        }
        if (down) dc.Draw3dRect(&r, shadow, light);
        else if (i == m_hot && !disabled) dc.Draw3dRect(&r, light, shadow);
        if (b.image >= 0 && b.image < imageCount) {
            // The picture is centred and moves one pixel right and down with a pressed button: in
            // a button of 23 an image of 16 starts 3 pixels in, or 4 when pressed.
            int x = r.left + (r.Width() - m_sizeImage.cx) / 2 + (down ? 1 : 0);
            int y = r.top + (r.Height() - m_sizeImage.cy) / 2 + (down ? 1 : 0);
            CBitmap* old = images.SelectObject(disabled ? &m_disabledImages : &m_images);
            dc.BitBlt(x, y, m_sizeImage.cx, m_sizeImage.cy, &images, b.image * m_sizeImage.cx, 0, SRCCOPY);
            // The previous bitmap goes back so that the bar's strip is not left selected in the
            // memory context, which is destroyed at the end of painting while the strip lives on.
            images.SelectObject(old);
        }
    }
}
