/*
 * Keeps one tip text per window handle, with an active flag and a width limit for the tips;
 * RelayEvent and SetDelayTime accept their calls and do nothing.
 */
#pragma once
// Tooltips for the controls of a window.
#include "platform/ui/Wnd.h"

#include <map>

// Tooltips for the controls of a window.
class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    using CWnd::Create;
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL AddTool(CWnd* tool, LPCTSTR text = nullptr, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* tool, UINT_PTR id = 0);
    void UpdateTipText(LPCTSTR text, CWnd* tool, UINT_PTR id = 0);
    void GetText(CString& text, CWnd* tool, UINT_PTR id = 0) const;
    void Activate(BOOL activate);
    void RelayEvent(LPMSG) {}
    void SetDelayTime(UINT) {}
    int SetMaxTipWidth(int width);
    int GetToolCount() const { return static_cast<int>(m_tools.size()); }

private:
    void Apply();
    // One entry per window handle, so GetToolCount counts windows.
    std::map<HWND, CString> m_tools;
    bool m_active = true;
    int m_maxWidth = -1;
};
