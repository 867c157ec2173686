/*
 * Keeps menus as trees of shared nodes, edits and queries them by position or command id, and
 * tracks them as popups through Qt. A handle is the address of a node, and the methods look it up
 * in the set of living nodes before using it. A submenu is owned by the item that holds it, while
 * a detached menu is held in a side table until an item adopts it. Tracking first refreshes item
 * states for views and frames, then either builds a QMenu for this one showing or, while a script
 * object is active, records the items and takes the answer from its queue.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/View.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndInternal.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include <map>
#include <unordered_set>

struct CMenu::Item {
    CString text;
    UINT id = 0;
    UINT flags = 0; // MF_ state and kind bits
    std::shared_ptr<CMenu::Data> popup;
    // Own check-column pictures; `hasMarks` false: the plain check mark.
    bool hasMarks = false;
    CString tip; // the tool tip; empty: none
    QImage uncheckedMark;
    QImage checkedMark;
    // The picture may be a null image, as when only the other state was given one, so callers test
    // it before drawing.
    const QImage& Mark() const { return (flags & MF_CHECKED) ? checkedMark : uncheckedMark; }
};

// One menu's node. Its address serves as the handle, and shared_from_this lets MakeItem turn a raw
// handle back into an owning reference, so nodes must be created with make_shared.
struct CMenu::Data : std::enable_shared_from_this<CMenu::Data> {
    // Constructor and destructor keep the set of living nodes in step, so the handle of a
    // destroyed menu fails the lookup instead of being dereferenced.
    Data() { Live().insert(this); }
    ~Data() { Live().erase(this); }
    std::vector<Item> items;
    // A position in items, not a command id; the largest UINT means no default.
    UINT defaultItem = static_cast<UINT>(-1);
    // Owned by the node, so a CMenu pointer handed out stays valid as long as the node lives and
    // must not be deleted by the caller.
    std::unique_ptr<CMenu> wrapper; // handed out by FromHandle and GetSubMenu
    static std::unordered_set<Data*>& Live()
    {
        // Allocated once and not deleted, so menus destroyed during program exit can still take
        // themselves out of the set.
        static auto* live = new std::unordered_set<Data*>();
        return *live;
    }
};

namespace dv {

namespace {
std::map<UINT, const MenuTemplate*>& MenuTemplates()
{
    // Created on first use, so tables registered by static objects in other source files find the
    // map ready whatever the order of initialization.
    static std::map<UINT, const MenuTemplate*> templates;
    return templates;
}
MenuScripts* g_menuScripts = nullptr;
} // namespace

void RegisterMenuTemplate(const MenuTemplate* t)
{
    // Only the pointer is kept, so the table must outlive its use here. A later table with the
    // same id replaces the earlier one.
    if (t) MenuTemplates()[t->id] = t;
}

const MenuTemplate* FindMenuTemplate(UINT id)
{
    auto it = MenuTemplates().find(id);
    return it == MenuTemplates().end() ? nullptr : it->second;
}

std::vector<const MenuTemplate*> RegisteredMenuTemplates()
{
    std::vector<const MenuTemplate*> all;
    for (const auto& [id, t] : MenuTemplates()) all.push_back(t);
    return all;
}

// Script objects nest: each remembers the one active before it and its destructor puts that one
// back, so they must be destroyed in the reverse order of their creation.
MenuScripts::MenuScripts() : m_previous(g_menuScripts) { g_menuScripts = this; }
MenuScripts::~MenuScripts() { g_menuScripts = m_previous; }
MenuScripts* MenuScripts::Active() { return g_menuScripts; }

} // namespace dv

namespace {

using Data = CMenu::Data;
using Item = CMenu::Item;

// Menus given up by Detach, kept until they become a popup of another menu or are destroyed.
std::map<Data*, std::shared_ptr<Data>>& LooseMenus()
{
    static auto* loose = new std::map<Data*, std::shared_ptr<Data>>();
    return *loose;
}

Data* Live(HMENU h)
{
    auto* d = reinterpret_cast<Data*>(h);
    // The set is searched by pointer value alone, so a stale handle is not read through.
    return d && Data::Live().count(d) ? d : nullptr;
}

// The item at a position (MF_BYPOSITION) or with a command id anywhere in the menu's tree.
Item* FindItem(Data& d, UINT which, UINT flags, Data** owner = nullptr, size_t* index = nullptr)
{
    // A position counts only in this menu's own list, while a command id is searched depth first
    // through submenus. The returned pointer is good only until the list holding the item changes.
    if (flags & MF_BYPOSITION) {
        if (which >= d.items.size()) return nullptr;
        if (owner) *owner = &d;
        if (index) *index = which;
        return &d.items[which];
    }
    for (size_t i = 0; i < d.items.size(); ++i) {
        Item& it = d.items[i];
        // Popups and separators carry no command, and usually id 0, so they are passed over; a
        // search for id 0 would otherwise stop at a separator.
        if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == which) {
            // Owner and index name the list that really holds the item, which may be a submenu's,
            // so that callers can insert or erase there.
            if (owner) *owner = &d;
            if (index) *index = i;
            return &it;
        }
        if (it.popup) {
            if (Item* found = FindItem(*it.popup, which, flags, owner, index)) return found;
        }
    }
    return nullptr;
}

bool MakeItem(UINT flags, UINT_PTR idOrPopup, LPCTSTR text, Item& item)
{
    // These bits say how to find the item or what to do with it, not what state it is in, so they
    // are not stored.
    item.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    item.text = text ? text : "";
    if (flags & MF_POPUP) {
        Data* d = Live(reinterpret_cast<HMENU>(idOrPopup));
        if (!d) return false;
        item.popup = d->shared_from_this();
        // The item must hold its reference before this erase: for a detached menu the table may
        // have the only other one, and the node would die here.
        LooseMenus().erase(d);
        item.id = 0;
    } else {
        item.id = static_cast<UINT>(idOrPopup);
        item.popup.reset();
    }
    return true;
}

void Fill(Data& d, const std::vector<dv::MenuItemTemplate>& items)
{
    for (const dv::MenuItemTemplate& t : items) {
        Item item;
        item.text = t.text ? t.text : "";
        item.id = t.id;
        item.flags = t.flags;
        // A popup entry gets a node even when its table is empty, so GetSubMenu can still hand out
        // a menu to fill at run time.
        if (t.flags & MF_POPUP) {
            item.popup = std::make_shared<Data>();
            Fill(*item.popup, t.popup);
        }
        d.items.push_back(std::move(item));
    }
}

// The Qt menu of a menu, with each action carrying its command id.
void BuildQt(QMenu& menu, const Data& d)
{
    for (size_t i = 0; i < d.items.size(); ++i) {
        const Item& it = d.items[i];
        if (it.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        QString text = dv::detail::Q(it.text);
        if (it.popup) {
            QMenu* sub = menu.addMenu(text);
            BuildQt(*sub, *it.popup);
            // Disabling the submenu makes everything below it unreachable, which Choosable mirrors
            // for scripts.
            sub->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
            if (it.hasMarks && !it.Mark().isNull()) sub->menuAction()->setIcon(QIcon(QPixmap::fromImage(it.Mark())));
            continue;
        }
        QAction* a = menu.addAction(text);
        // TrackPopupMenu reads the command back from here once the menu closes.
        a->setData(it.id);
        a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        if (it.hasMarks) {
            // The item's own picture stands for its state; Qt shows it in the icon column.
            if (!it.Mark().isNull()) a->setIcon(QIcon(QPixmap::fromImage(it.Mark())));
        } else if (it.flags & MF_CHECKED) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (d.defaultItem == i) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
    }
}

void Record(std::vector<dv::ShownMenuItem>& out, const Data& d)
{
    for (const Item& it : d.items) {
        dv::ShownMenuItem s;
        s.text = it.text;
        s.id = it.popup ? 0 : it.id;
        s.checked = (it.flags & MF_CHECKED) != 0;
        s.enabled = !(it.flags & (MF_GRAYED | MF_DISABLED));
        s.separator = (it.flags & MF_SEPARATOR) != 0;
        s.popup = it.popup != nullptr;
        if (it.hasMarks && !it.Mark().isNull()) {
            // Converting first gives one 32-bit value per pixel whatever the source format. The
            // mask then drops the top byte, so 0xFF336699 is recorded as 0x336699.
            const QImage mark = it.Mark().convertToFormat(QImage::Format_RGB32);
            s.markWidth = mark.width();
            s.markHeight = mark.height();
            for (int y = 0; y < mark.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(mark.constScanLine(y));
                for (int x = 0; x < mark.width(); ++x) s.markPixels.push_back(static_cast<DWORD>(row[x] & 0xFFFFFF));
            }
        }
        if (it.popup) Record(s.popupItems, *it.popup);
        out.push_back(s);
    }
}

// Whether command is an enabled item of the menu's tree.
bool Choosable(const Data& d, UINT command)
{
    for (const Item& it : d.items) {
        // A greyed popup is skipped with its whole subtree, so an enabled command inside it does
        // not count as choosable.
        if (it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) continue;
        if (it.popup ? Choosable(*it.popup, command) : it.id == command) return true;
    }
    return false;
}

} // namespace

CMenu::CMenu() = default;

// The handle is read from data before data is moved from, because m_hMenu is declared ahead of
// m_data in the class; swapping those members would leave the handle null.
CMenu::CMenu(std::shared_ptr<Data> data)
    : m_hMenu(reinterpret_cast<HMENU>(data.get())), m_data(std::move(data)), m_wrapper(true)
{
}

CMenu::~CMenu()
{
    // A wrapper is destroyed as part of its own node, so it must not try to release that node
    // again.
    if (!m_wrapper) DestroyMenu();
}

// Answers null for a null or dead handle, and the same wrapper each time for a living one.
CMenu* CMenu::FromHandle(HMENU handle)
{
    Data* d = Live(handle);
    if (!d) return nullptr;
    if (!d->wrapper) {
        // A wrapper does not own its menu (an aliasing pointer with no owner).
        d->wrapper.reset(new CMenu(std::shared_ptr<Data>(std::shared_ptr<Data>{}, d)));
    }
    return d->wrapper.get();
}

BOOL CMenu::CreatePopupMenu()
{
    DestroyMenu();
    m_data = std::make_shared<Data>();
    m_hMenu = reinterpret_cast<HMENU>(m_data.get());
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT id)
{
    const dv::MenuTemplate* t = dv::FindMenuTemplate(id);
    // Looked up before the current menu is dropped, so an unknown id leaves this object as it was.
    if (!t) return FALSE;
    CreatePopupMenu();
    Fill(*m_data, t->items);
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) return FALSE;
    if (m_wrapper) {
        LooseMenus().erase(reinterpret_cast<Data*>(m_hMenu));
    }
    m_data.reset();
    m_hMenu = nullptr;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    // The table takes its reference before m_data lets go; otherwise the node could die and the
    // returned handle would already be dead. A wrapper owns nothing to hand over.
    if (m_data && !m_wrapper) LooseMenus()[m_data.get()] = m_data;
    m_data.reset();
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    // The largest position is past any end, which InsertMenu turns into an append; MF_BYPOSITION
    // keeps it from being searched for as a command id.
    return InsertMenu(static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    Data* d = Live(m_hMenu);
    if (!d) return FALSE;
    Item item;
    // Built before the list is touched, so a dead popup handle fails with the menu unchanged.
    if (!MakeItem(flags, idOrPopup, text, item)) return FALSE;
    if (flags & MF_BYPOSITION) {
        // A position past the end is clamped: 9 in a menu of four items inserts at 4.
        size_t at = position >= d->items.size() ? d->items.size() : position;
        d->items.insert(d->items.begin() + static_cast<long>(at), std::move(item));
        return TRUE;
    }
    Data* owner = nullptr;
    size_t index = 0;
    // By command id, the new item goes in front of the one found, in whichever submenu holds it;
    // an unknown id appends to this menu itself.
    if (!FindItem(*d, position, flags, &owner, &index)) {
        d->items.push_back(std::move(item));
        return TRUE;
    }
    owner->items.insert(owner->items.begin() + static_cast<long>(index), std::move(item));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    Data* d = Live(m_hMenu);
    Item* it = d ? FindItem(*d, position, flags) : nullptr;
    if (!it) return FALSE;
    Item item;
    // A failure here leaves the old item in place.
    if (!MakeItem(flags, idOrPopup, text, item)) return FALSE;
    *it = std::move(item);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    Data* d = Live(m_hMenu);
    Data* owner = nullptr;
    size_t index = 0;
    if (!d || !FindItem(*d, position, flags, &owner, &index)) return FALSE;
    // Erasing a popup item also drops its hold on the submenu, which dies with it unless something
    // else still owns it.
    owner->items.erase(owner->items.begin() + static_cast<long>(index));
    return TRUE;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check)
{
    Data* d = Live(m_hMenu);
    // The check argument carries both the new state and the MF_BYPOSITION choice. An answer of -1
    // means no such item, as distinct from 0 for one that was unchecked.
    Item* it = d ? FindItem(*d, item, check) : nullptr;
    if (!it) return static_cast<UINT>(-1);
    UINT previous = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable)
{
    Data* d = Live(m_hMenu);
    Item* it = d ? FindItem(*d, item, enable) : nullptr;
    if (!it) return static_cast<UINT>(-1);
    UINT previous = it->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so passing neither of them enables the item.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags)
{
    Data* d = Live(m_hMenu);
    if (!d) return FALSE;
    bool found = false;
    // Walks the range and leaves one mark: with first 10, last 12 and item 11, items 10 and 12 are
    // cleared and 11 is checked. Numbers with no item are skipped, and the result is TRUE only if
    // the chosen one was found.
    for (UINT i = first; i <= last; ++i) {
        Item* it = FindItem(*d, i, flags);
        if (!it) continue;
        bool on = i == item;
        found = found || on;
        it->flags = (it->flags & ~(MF_CHECKED | MF_RADIOCHECK)) | (on ? (MF_CHECKED | MF_RADIOCHECK) : 0);
    }
    return found ? TRUE : FALSE;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    Data* d = Live(m_hMenu);
    Item* it = d ? FindItem(*d, item, flags) : nullptr;
    if (!it) return static_cast<UINT>(-1);
    UINT state = it->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP);
    // A popup's item count goes in above the low byte, so a submenu of three items adds 0x300.
    if (it->popup) state |= static_cast<UINT>(it->popup->items.size()) << 8;
    return state;
}

int CMenu::GetMenuItemCount() const
{
    Data* d = Live(m_hMenu);
    return d ? static_cast<int>(d->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const
{
    Data* d = Live(m_hMenu);
    if (!d || position < 0 || static_cast<size_t>(position) >= d->items.size()) return static_cast<UINT>(-1);
    const Item& it = d->items[static_cast<size_t>(position)];
    // A popup answers -1, as a bad position does, while a separator answers 0.
    if (it.popup) return static_cast<UINT>(-1);
    return (it.flags & MF_SEPARATOR) ? 0 : it.id;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    Data* d = Live(m_hMenu);
    Item* it = d ? FindItem(*d, item, flags) : nullptr;
    // The text is emptied when nothing is found, so a length of 0 can mean either a missing item
    // or one without text.
    text = it ? it->text : CString();
    return text.GetLength();
}

CMenu* CMenu::GetSubMenu(int position) const
{
    Data* d = Live(m_hMenu);
    if (!d || position < 0 || static_cast<size_t>(position) >= d->items.size()) return nullptr;
    const Item& it = d->items[static_cast<size_t>(position)];
    return it.popup ? FromHandle(reinterpret_cast<HMENU>(it.popup.get())) : nullptr;
}

BOOL CMenu::SetMenuItemBitmaps(UINT item, UINT flags, const CBitmap* unchecked, const CBitmap* checked)
{
    Data* d = Live(m_hMenu);
    Item* it = d ? FindItem(*d, item, flags) : nullptr;
    if (!it || (it->flags & MF_SEPARATOR)) return FALSE;
    const auto imageOf = [](const CBitmap* bitmap) {
        const dv::detail::GdiData* data = bitmap ? dv::detail::DataOf(bitmap->m_hObject) : nullptr;
        // A deep copy, so the item does not depend on the bitmap's life. No bitmap, or an object
        // of another kind, gives a null image.
        return data && data->kind == dv::detail::GdiKind::Bitmap ? data->image.copy() : QImage();
    };
    it->uncheckedMark = imageOf(unchecked);
    it->checkedMark = imageOf(checked);
    // Follows the arguments, not the images: with a picture for one state only, the other state
    // shows nothing rather than the plain check mark.
    it->hasMarks = unchecked || checked;
    return TRUE;
}

BOOL CMenu::SetMenuItemTip(UINT item, UINT flags, LPCTSTR tip)
{
    Data* d = Live(m_hMenu);
    Item* it = d ? FindItem(*d, item, flags) : nullptr;
    if (!it || (it->flags & MF_SEPARATOR)) return FALSE;
    it->tip = tip ? tip : "";
    return TRUE;
}

CString CMenu::GetMenuItemTip(UINT item, UINT flags) const
{
    Data* d = Live(m_hMenu);
    const Item* it = d ? FindItem(*d, item, flags) : nullptr;
    return it ? it->tip : CString();
}

BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition)
{
    Data* d = Live(m_hMenu);
    if (!d) return FALSE;
    if (byPosition) {
        // Stored as given: a position that matches no item, such as -1, simply leaves the menu
        // without a bold entry.
        d->defaultItem = item;
        return TRUE;
    }
    // Turns the id into a position, since BuildQt compares positions. Only this menu's own items
    // are searched, not its submenus.
    for (size_t i = 0; i < d->items.size(); ++i) {
        if (d->items[i].id == item && !d->items[i].popup) {
            d->defaultItem = static_cast<UINT>(i);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT)
{
    Data* d = Live(m_hMenu);
    if (!d) return FALSE;
    // A popup of a document window (owned by a view or a frame) shows its items as the
    // command route from that owner has them (CCmdUI), as the menu bar's popups do.
    if (owner && (owner->IsKindOf(RUNTIME_CLASS(CView)) || owner->IsKindOf(RUNTIME_CLASS(CFrameWnd)))) {
        auto* frame = DvDynamicDowncast<CFrameWnd>(owner);
        dv::UpdateMenuItems(this, owner, frame ? frame->m_bAutoMenuEnable : TRUE);
        // Updating runs the program's command handlers, which may change or destroy this menu, so
        // the node is looked up again.
        d = Live(m_hMenu);
        if (!d) return FALSE;
    }
    UINT chosen = 0;
    if (dv::MenuScripts* scripts = dv::MenuScripts::Active()) {
        dv::MenuScripts::Shown shown;
        shown.at = CPoint(x, y);
        // Recorded after the update, so a script sees the states a person would.
        Record(shown.items, *d);
        scripts->m_shown.push_back(std::move(shown));
        if (!scripts->m_answers.empty()) {
            // Answers are used up in the order they were queued; an empty queue leaves 0, a
            // dismissed menu.
            chosen = scripts->m_answers.front();
            scripts->m_answers.erase(scripts->m_answers.begin());
        }
        // A script can only choose what a person could: an enabled item of this menu.
        if (chosen && !Choosable(*d, chosen)) chosen = 0;
    } else {
        QMenu menu(dv::detail::WidgetOf(owner));
        BuildQt(menu, *d);
        QPoint at(x, y);
        // Measured after the items are in, because alignment depends on the final size: at x 500
        // with a width of 120, right alignment starts the menu at 380 and centring at 440.
        QSize size = menu.sizeHint();
        if (flags & TPM_RIGHTALIGN) at.rx() -= size.width();
        else if (flags & TPM_CENTERALIGN) at.rx() -= size.width() / 2;
        if (flags & TPM_BOTTOMALIGN) at.ry() -= size.height();
        else if (flags & TPM_VCENTERALIGN) at.ry() -= size.height() / 2;
        QAction* a = menu.exec(at);
        // Read inside this block because the menu and its actions are destroyed at its end. A
        // dismissed menu gives no action, hence 0.
        chosen = a ? a->data().toUInt() : 0;
    }
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    // Posted rather than sent, so the command is handled after this call has returned and its
    // handler is free to destroy the menu.
    if (chosen && owner && !(flags & TPM_NONOTIFY)) owner->PostMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen ? TRUE : FALSE;
}
