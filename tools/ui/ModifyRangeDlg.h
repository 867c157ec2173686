#pragma once
// CModifyRangeDlg: the small "New range" dialog in which the user gives a slider a new minimum
// and maximum. The caller hands it the two ends as texts and the value the slider stands on; the
// dialog takes a range only when both ends read as numbers, the minimum is not above the maximum
// and the range still holds the value.
#include "platform/ui/Dialog.h"

class CModifyRangeDlg : public CDialog {
    DECLARE_DYNAMIC(CModifyRangeDlg)
public:
    enum { IDD = 326 };
    enum { IDC_MINIMUM = 1846, IDC_MAXIMUM = 1847 };

    explicit CModifyRangeDlg(CWnd* parent = nullptr);

    CString m_maximumText;
    CString m_minimumText;
    double m_currentValue; // only read; the caller sets it

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};
