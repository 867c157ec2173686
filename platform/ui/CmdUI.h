#pragma once
// CCmdUI: one user-interface item of a command (a menu item, a toolbar button, a status pane or
// a dialog control) while its command's update handler decides how it looks. Menus are updated
// before their popup opens, bars while the program is idle. The base class works on a menu item
// (m_pMenu, m_nIndex) or a window (m_pOther); the bars derive their own kinds.
#include "platform/base/CmdTarget.h"
#include "platform/ui/WinDefs.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI : public dv::CommandItem {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;
    CCmdUI(const CCmdUI&) = default;
    CCmdUI& operator=(const CCmdUI&) = default;

    UINT m_nIndex = 0;         // position of the item in its menu or bar
    UINT m_nIndexMax = 0;      // number of items in the menu or bar
    CMenu* m_pMenu = nullptr;  // the menu that holds the item (null for other items)
    CMenu* m_pSubMenu = nullptr;    // the popup the item opens, if it opens one
    CMenu* m_pParentMenu = nullptr; // the menu that holds m_pMenu, when it is a popup
    CWnd* m_pOther = nullptr;  // the window that stands for the item (a bar or a control)
    BOOL m_bEnableChanged = FALSE;  // the handler called Enable

    void Enable(BOOL on = TRUE) override;
    // 0 clear, 1 ticked, 2 indeterminate (a menu shows 2 as ticked).
    void SetCheck(int check = 1) override;
    // A bullet instead of a tick.
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCTSTR text);
    // A menu item shows the tip when the pointer rests on it, greyed or not.
    void SetTip(const char* tip) override;

    // Offers the item to target's update handlers (target routes further as it does commands).
    // When no update handler decided on enabling and disableIfNoHandler is set, the item is
    // enabled exactly when some target has a handler for the command: an item no map handles
    // is greyed. Answers whether an update handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};
