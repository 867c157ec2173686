#pragma once
// A modal property sheet: a row of tabs, one page under it at a time, and OK, Cancel and Apply.
// Pages are created when first shown. Leaving a page (another tab, OK, Apply) asks its
// OnKillActive; OK and Apply then run OnApply of every modified page, in tab order.
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertyPage.h"

#include <vector>

// Ids of the sheet's own controls.
inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;

class CTabCtrl;

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(LPCTSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    // Pages show in the order they were added; the sheet does not own them.
    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    // Before DoModal: the page shown first. While shown: leaves the current page (which may
    // refuse: FALSE) and shows the given one.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    CTabCtrl* GetTabControl() const;
    void SetTitle(LPCTSTR title);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnApplyNow();
    afx_msg void OnTabChanging(NMHDR* header, LRESULT* result);
    afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    friend class CPropertyPage;
    void ForgetPage(CPropertyPage* page);
    void UpdateApplyButton();
    // Shows page `index` (creating it the first time) without asking the current one.
    bool ShowPage(int index);
    // OnApply of every modified page; false (with that page shown) when one refuses.
    bool ApplyModifiedPages();

    CString m_title;
    std::vector<CPropertyPage*> m_pages;
    int m_active = 0;
    dv::DialogTemplate m_template{};
};
