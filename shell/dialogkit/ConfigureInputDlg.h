#pragma once
// CConfigureInputDlg: the small dialog in which the user sets how a parameter dialog arranges its
// rows: by rows (so many rows per column) or by columns (so many columns), and the two counts.
#include "platform/ui/Dialog.h"

class CConfigureInputDlg : public CDialog {
    DECLARE_DYNAMIC(CConfigureInputDlg)
public:
    enum { IDD = 413 };
    enum { IDC_ROWS_TEXT = 2117, IDC_COLUMNS_TEXT = 2118, IDC_BY_ROWS = 2125, IDC_BY_COLUMNS = 2126 };

    explicit CConfigureInputDlg(CWnd* parent = nullptr);

    int m_rowCount = 0;
    int m_columnCount = 0;
    CString m_rowText;
    CString m_columnText;
    int m_arrangement = 0; // 0 by rows, 1 by columns

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // Keeps the dialog open, with a message, until both counts are whole numbers above 0.
    void OnOK() override;
    afx_msg void OnArrangement();
    DECLARE_MESSAGE_MAP()
};
