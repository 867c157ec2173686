#pragma once
// CMultiMonitor: the "Layout" page of the Settings sheet, whether the windows are re-arranged
// after a document is loaded and after a design changes. On OK or Apply it sets both options and
// saves the document's settings file.
#include "platform/ui/PropertyPage.h"

class CCtrolDoc;

class CMultiMonitor : public CPropertyPage {
    DECLARE_DYNAMIC(CMultiMonitor)
public:
    enum { IDD = 106 };
    static constexpr int IDC_AFTER_LOADING = 1793;
    static constexpr int IDC_AFTER_CHANGES = 1794;
    static constexpr int IDC_SET_DEFAULTS = 1286;
    static constexpr int IDC_HELP_BUTTON = 1660;

    CMultiMonitor();
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnApply() override;

    CCtrolDoc* m_doc = nullptr;
    int m_afterLoading = 0;
    int m_afterChanges = 0;

protected:
    afx_msg void OnSetDefaults();
    afx_msg void OnHelpButton();
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()
};
