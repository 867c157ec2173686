#include "platform/ui/CmdUI.h"

#include "platform/ui/CmdTarget.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

void CCmdUI::Enable(BOOL on)
{
    if (m_pMenu) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        m_pOther->EnableWindow(on);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        // Windows that are no buttons take no notice of the message.
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
    }
}

void CCmdUI::SetRadio(BOOL on)
{
    if (m_pMenu) {
        if (on) m_pMenu->CheckMenuRadioItem(m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
        else m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | MF_UNCHECKED);
    } else {
        SetCheck(on ? 1 : 0);
    }
}

void CCmdUI::SetText(LPCTSTR text)
{
    if (m_pMenu) {
        // The item keeps its state (greyed, ticked) and, for a popup item, its popup.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        if (state == static_cast<UINT>(-1)) return;
        UINT keep = state & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        if (CMenu* popup = m_pMenu->GetSubMenu(static_cast<int>(m_nIndex))) {
            m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_POPUP | MF_STRING | keep,
                                reinterpret_cast<UINT_PTR>(popup->m_hMenu), text);
        } else {
            m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | keep, m_nID, text);
        }
    } else if (m_pOther) {
        m_pOther->SetWindowText(text);
    }
}

void CCmdUI::SetTip(const char* tip)
{
    if (m_pMenu) m_pMenu->SetMenuItemTip(m_nIndex, MF_BYPOSITION, tip);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    // Separators and items without a command have nothing to update.
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF || !target) return TRUE;
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, static_cast<dv::CommandItem*>(this), nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        const BOOL runs = target->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(runs);
        // A command greyed for want of a handler says so, as one greyed by its rule says why. An
        // update handler's own tip stays.
        if (!runs) SetTip("Not available in the window in front");
    }
    return handled;
}
