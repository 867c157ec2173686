// Owner-drawn combo box and list box items: an item delegate that measures each item with
// WM_MEASUREITEM and paints it with WM_DRAWITEM on a device context over the item's pixels.
#include "platform/ui/GdiInternal.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WndClass.h"
#include "platform/ui/WndInternal.h"

#include <QFontMetrics>
#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <algorithm>

namespace dv::detail {

namespace {

UINT ItemOwnerType(const QWidget* control)
{
    const WndLink* link = LinkOf(control);
    return link ? BehaviourOf(*link).OwnerDrawType(*link) : ODT_LISTBOX;
}

// The list's class knows where its items keep their data.
ULONG_PTR ItemDataOf(QWidget* control, int row)
{
    const WndLink* link = LinkOf(control);
    if (!link || row < 0) return 0;
    return BehaviourOf(*link).ItemData(*link, row);
}

// Sends an owner-drawing message to the control's parent, or to the control itself when it has
// no parent window.
void SendToOwner(WndLink& link, UINT message, LPARAM record)
{
    WPARAM id = static_cast<WPARAM>(link.id);
    if (CWnd* parent = NearestWnd(link.widget->parentWidget()))
        Deliver(parent, message, id, record);
    else if (link.wnd)
        link.wnd->OnChildNotify(message, id, record, nullptr);
}

int MeasureItem(QWidget* control, int row)
{
    WndLink* link = LinkOf(control);
    int fontHeight = QFontMetrics(control->font()).height();
    if (!link || !link->wnd) return fontHeight;
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ItemOwnerType(control);
    mis.CtlID = static_cast<UINT>(link->id);
    mis.itemID = static_cast<UINT>(row);
    mis.itemWidth = static_cast<UINT>(std::max(0, control->width()));
    mis.itemHeight = static_cast<UINT>(fontHeight);
    mis.itemData = ItemDataOf(control, row);
    SendToOwner(*link, WM_MEASUREITEM, reinterpret_cast<LPARAM>(&mis));
    return std::max(1, static_cast<int>(mis.itemHeight));
}

// Fixed-height boxes ask for the height once; variable-height boxes once for each item.
class ItemOwnerDrawDelegate : public QStyledItemDelegate {
public:
    ItemOwnerDrawDelegate(QWidget* control, bool variable)
        : QStyledItemDelegate(control), m_control(control), m_variable(variable)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        UINT state = 0;
        if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
        if (!(option.state & QStyle::State_Enabled)) state |= ODS_DISABLED | ODS_GRAYED;
        PaintOwnerDrawnItem(m_control, *painter, option.rect, index.row(), state);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        int width = option.rect.width() > 0 ? option.rect.width() : m_control->width();
        return QSize(width, Height(index));
    }

    void SetHeight(const QModelIndex& index, int height)
    {
        if (m_variable) {
            m_heights.insert(QPersistentModelIndex(index), height);
        } else {
            m_fixed = height;
        }
        sizeHintChanged(index);
    }

private:
    int Height(const QModelIndex& index) const
    {
        if (!m_variable) {
            if (m_fixed < 0) m_fixed = MeasureItem(m_control, 0);
            return m_fixed;
        }
        QPersistentModelIndex key(index);
        auto it = m_heights.constFind(key);
        if (it != m_heights.constEnd()) return it.value();
        int height = MeasureItem(m_control, index.row());
        m_heights.insert(key, height);
        return height;
    }

    QWidget* m_control;
    bool m_variable;
    mutable int m_fixed = -1;
    mutable QHash<QPersistentModelIndex, int> m_heights;
};

} // namespace

QAbstractItemDelegate* NewItemOwnerDrawDelegate(QWidget* control, bool variable)
{
    return new ItemOwnerDrawDelegate(control, variable);
}

void PaintOwnerDrawnItem(QWidget* control, QPainter& painter, const QRect& rect, int row, UINT state)
{
    WndLink* link = LinkOf(control);
    if (!link || !link->wnd || rect.isEmpty()) return;
    // The item is drawn on its own surface, starting from the window colour, with the context's
    // origin moved so that rcItem is in the coordinates of the window the item shows in.
    QImage surface(rect.size(), QImage::Format_RGB32);
    surface.fill(ToQColor(GetSysColor(COLOR_WINDOW)));
    {
        SurfaceDC dc(&surface, link->wnd);
        dc.SetViewportOrg(-rect.left(), -rect.top());
        DRAWITEMSTRUCT dis;
        dis.CtlType = ItemOwnerType(control);
        dis.CtlID = static_cast<UINT>(link->id);
        dis.itemID = static_cast<UINT>(row);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hwndItem = link->wnd->m_hWnd;
        dis.hDC = dc.m_hDC;
        dis.rcItem = CRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
        dis.itemData = ItemDataOf(control, row);
        SendToOwner(*link, WM_DRAWITEM, reinterpret_cast<LPARAM>(&dis));
    }
    painter.drawImage(rect.topLeft(), surface);
}

bool SetOwnerDrawnItemHeight(QAbstractItemDelegate* delegate, const QModelIndex& index, int height)
{
    auto* ownerDraw = dynamic_cast<ItemOwnerDrawDelegate*>(delegate);
    if (!ownerDraw || height <= 0 || !index.isValid()) return false;
    ownerDraw->SetHeight(index, height);
    return true;
}

} // namespace dv::detail
