#pragma once
// Popup menus, built at run time or loaded from a menu table, tracked at a point and answering
// the chosen command. Tests install MenuScripts to choose without a person.
#include "platform/base/String.h"
#include "platform/ui/WinDefs.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBitmap;
class CWnd;
class CMenu;

namespace dv {

// A menu table, as a resource script's MENU statement: items, separators and popups.
struct MenuItemTemplate {
    const char* text;
    UINT id;
    UINT flags; // MF_CHECKED, MF_GRAYED, MF_SEPARATOR, MF_POPUP ...
    std::vector<MenuItemTemplate> popup;
};

struct MenuTemplate {
    UINT id;
    std::vector<MenuItemTemplate> items;
};

void RegisterMenuTemplate(const MenuTemplate* menuTemplate);
const MenuTemplate* FindMenuTemplate(UINT id);
// Every menu table registered, by id.
std::vector<const MenuTemplate*> RegisteredMenuTemplates();

struct MenuTemplateRegistrar {
    explicit MenuTemplateRegistrar(const MenuTemplate& t) { RegisterMenuTemplate(&t); }
};

namespace rc {
inline MenuItemTemplate MENUITEM(const char* text, UINT id, UINT flags = 0) { return {text, id, flags, {}}; }
inline MenuItemTemplate SEPARATOR() { return {"", 0, MF_SEPARATOR, {}}; }
inline MenuItemTemplate POPUP(const char* text, std::vector<MenuItemTemplate> items, UINT flags = 0)
{
    return {text, 0, MF_POPUP | flags, std::move(items)};
}
} // namespace rc

// What a tracked menu showed, for tests.
struct ShownMenuItem {
    CString text;
    UINT id = 0;
    bool checked = false;
    bool enabled = true;
    bool separator = false;
    bool popup = false;
    // The picture in the check column for the item's state (B, G, R, 0 per pixel, rows top to
    // bottom); empty when the item has none of its own.
    int markWidth = 0;
    int markHeight = 0;
    std::vector<DWORD> markPixels;
    // A popup's own items.
    std::vector<ShownMenuItem> popupItems;
};

// While alive, TrackPopupMenu shows nothing: it records the menu and answers from the queue
// (a command id, or 0 for a menu dismissed); with the queue empty it answers 0.
class MenuScripts {
public:
    MenuScripts();
    ~MenuScripts();
    MenuScripts(const MenuScripts&) = delete;
    MenuScripts& operator=(const MenuScripts&) = delete;
    void Choose(UINT command) { m_answers.push_back(command); }
    void Dismiss() { m_answers.push_back(0); }

    struct Shown {
        POINT at;
        std::vector<ShownMenuItem> items;
    };
    const std::vector<Shown>& ShownMenus() const { return m_shown; }
    static MenuScripts* Active();

private:
    friend class ::CMenu;
    std::vector<UINT> m_answers;
    std::vector<Shown> m_shown;
    MenuScripts* m_previous;
};

} // namespace dv

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU handle);

    BOOL CreatePopupMenu();
    BOOL CreateMenu() { return CreatePopupMenu(); }
    // Builds the menu from the table registered under id.
    BOOL LoadMenu(UINT id);
    BOOL DestroyMenu();
    HMENU Detach();

    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr);
    BOOL DeleteMenu(UINT position, UINT flags);
    BOOL RemoveMenu(UINT position, UINT flags) { return DeleteMenu(position, flags); }
    UINT CheckMenuItem(UINT item, UINT check);
    UINT EnableMenuItem(UINT item, UINT enable);
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
    UINT GetMenuState(UINT item, UINT flags) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    CMenu* GetSubMenu(int position) const;
    BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE);
    // The pictures the item shows in its check column: `unchecked` while it is not checked,
    // `checked` while it is (either may be null: nothing then). Both null: the plain check mark
    // again. The menu keeps copies, so the bitmaps may be deleted before the menu shows.
    BOOL SetMenuItemBitmaps(UINT item, UINT flags, const CBitmap* unchecked, const CBitmap* checked);
    // The tool tip the item shows when the pointer rests on it, greyed or not (an empty text:
    // none). It stays with the item until set again.
    BOOL SetMenuItemTip(UINT item, UINT flags, LPCTSTR tip);
    CString GetMenuItemTip(UINT item, UINT flags) const;

    // Shows the menu at (x, y) in screen coordinates. With TPM_RETURNCMD it answers the chosen
    // command (0 when dismissed); otherwise the command goes to owner as WM_COMMAND and the
    // answer is nonzero when one was chosen.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

    struct Item;
    struct Data;

private:
    explicit CMenu(std::shared_ptr<Data> data);
    std::shared_ptr<Data> m_data;
    bool m_wrapper = false;
};
