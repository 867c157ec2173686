#pragma once
// CProPagFrecRange: the "Frequency range" page of the Settings sheet, the default range of new
// graphs as two engineering-notation texts. On OK or Apply it repairs what it cannot take (each
// repair says so), stores the range into the document and saves its settings file.
#include "platform/ui/PropertyPage.h"

class CCtrolDoc;

class CProPagFrecRange : public CPropertyPage {
    DECLARE_DYNAMIC(CProPagFrecRange)
public:
    enum { IDD = 303 };
    static constexpr int IDC_MINIMUM = 1680;
    static constexpr int IDC_MAXIMUM = 1681;
    static constexpr int IDC_SET_DEFAULTS = 1286;
    static constexpr int IDC_HELP_BUTTON = 1660;

    CProPagFrecRange();
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnApply() override;

    // Replaces a text that is not a number, or out of 0.0001 .. 1e11, and a range that is not
    // increasing, by the defaults, telling the user each time (OK, no icon). True when nothing
    // was replaced.
    static bool ValidateRange(CString& minimum, CString& maximum);
    bool ValidateRange();

    CCtrolDoc* m_doc = nullptr;
    CString m_minimum;
    CString m_maximum;

protected:
    afx_msg void OnSetDefaults();
    afx_msg void OnHelpButton();
    afx_msg void OnEdited();
    DECLARE_MESSAGE_MAP()
};
