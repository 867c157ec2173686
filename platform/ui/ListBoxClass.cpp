// The "ListBox" window class.
#include "platform/ui/ListBox.h"
#include "platform/ui/WndClass.h"

#include <QListWidget>

#include <cstring>

namespace dv::detail {

namespace {

class ListBoxClass : public WndClassBehaviour {
public:
    QWidget* Create(DWORD style, DWORD exStyle, QWidget* parent) const override
    {
        bool bordered = (style & WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        auto* lb = new DvWidget<QListWidget>(parent);
        if (style & LBS_MULTIPLESEL) lb->setSelectionMode(QAbstractItemView::MultiSelection);
        else if (style & LBS_EXTENDEDSEL) lb->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else lb->setSelectionMode(QAbstractItemView::SingleSelection);
        lb->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (!bordered) lb->setFrameShape(QFrame::NoFrame);
        if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))
            InstallItemOwnerDraw(lb, (style & LBS_OWNERDRAWVARIABLE) != 0);
        QObject::connect(lb, &QListWidget::itemSelectionChanged, lb, [lb] {
            WndLink* l = LinkOf(lb);
            if (l && !l->programmatic && (l->style & LBS_NOTIFY)) NotifyParent(lb, LBN_SELCHANGE);
        });
        QObject::connect(lb, &QListWidget::itemDoubleClicked, lb, [lb](QListWidgetItem*) {
            WndLink* l = LinkOf(lb);
            if (l && (l->style & LBS_NOTIFY)) NotifyParent(lb, LBN_DBLCLK);
        });
        return lb;
    }

    std::unique_ptr<CWnd> NewObject() const override { return std::make_unique<CListBox>(); }

    UINT FocusNotification(const WndLink& link, bool gained) const override
    {
        if (!(link.style & LBS_NOTIFY)) return 0;
        return gained ? LBN_SETFOCUS : LBN_KILLFOCUS;
    }

    bool OwnerDrawsItems(const WndLink& link) const override
    {
        return (link.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    }
    bool KeepsNoStrings(const WndLink& link) const override
    {
        return OwnerDrawsItems(link) && !(link.style & LBS_HASSTRINGS);
    }

    UINT OwnerDrawType(const WndLink&) const override { return ODT_LISTBOX; }

    CtlColorUse CtlColor(const WndLink&) const override { return {WM_CTLCOLORLISTBOX, true, false}; }

    // The selection messages data exchange uses: LB_ERR for no selection or no such item.
    bool Message(WndLink& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const override
    {
        auto* l = qobject_cast<QListWidget*>(link.widget);
        if (!l) return false;
        const int index = static_cast<int>(wParam);
        switch (message) {
        case LB_GETCURSEL: result = ListGetCurSel(l); return true;
        case LB_SETCURSEL: result = ListSetCurSel(l, index); return true;
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
            result = ListFind(l, index, reinterpret_cast<LPCTSTR>(lParam), message == LB_FINDSTRINGEXACT);
            return true;
        case LB_GETTEXTLEN:
        case LB_GETTEXT: {
            if (index < 0 || index >= l->count()) {
                result = LB_ERR;
                return true;
            }
            CString t = C(l->item(index)->text());
            if (message == LB_GETTEXT && lParam)
                std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), static_cast<size_t>(t.GetLength()) + 1);
            result = t.GetLength();
            return true;
        }
        default: return false;
        }
    }

    bool ChooseItem(WndLink& link, int index) const override
    {
        auto* l = qobject_cast<QListWidget*>(link.widget);
        if (!l || index < 0 || index >= l->count()) return false;
        l->setCurrentRow(index);
        return true;
    }

    int ItemIndex(const WndLink& link, const QString& text) const override
    {
        auto* l = qobject_cast<QListWidget*>(link.widget);
        if (!l) return -1;
        auto found = l->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? -1 : l->row(found.front());
    }
};

} // namespace

DV_REGISTER_WND_CLASS(WC_LISTBOX, ListBoxClass);

} // namespace dv::detail
