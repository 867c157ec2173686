#pragma once
// "Select Window": the list of every open document window, reached from the window list's
// "&More Windows..." item once more windows are open than the list shows (nine). The active
// window is selected when it opens; OK or a double click answers the chosen window.
#include "platform/ui/Dialog.h"

#include <vector>

class CMDIChildWnd;

// The window list's last item, after the nine windows it shows.
inline constexpr UINT AFX_IDM_MORE_WINDOWS = 0xFF00 + 0xFE; // 65534
// The windows the list shows by number.
inline constexpr size_t kMDIListedWindows = 9;

class CMDIWindowListDlg : public CDialog {
    DECLARE_DYNAMIC(CMDIWindowListDlg)
public:
    enum { IDD = 0x7810, IDC_WINDOWS = 100 };
    CMDIWindowListDlg(std::vector<CMDIChildWnd*> windows, CMDIChildWnd* active, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    // The window chosen with OK; null before or after Cancel.
    CMDIChildWnd* Chosen() const { return m_chosen; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDoubleClick();
    DECLARE_MESSAGE_MAP()

private:
    void WidenForTitles();
    dv::DialogTemplate m_listTemplate;
    std::vector<CMDIChildWnd*> m_windows;
    CMDIChildWnd* m_active;
    CMDIChildWnd* m_chosen = nullptr;
};
