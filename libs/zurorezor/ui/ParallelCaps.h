#pragma once
// CParallelCaps: the warning shown when a capacitor chosen by name, with the number in parallel
// proposed, gives too little capacitance or current (or more capacitors than needed). The user
// asks the program for a number, imposes one, or continues with the proposed number.
#include "libs/zurorezor/SeleAlgor.h"
#include "platform/ui/Dialog.h"

class ZURO_API CParallelCaps : public CDialog {
    DECLARE_DYNAMIC(CParallelCaps)
public:
    enum { IDD = 15004 };
    enum { IDC_NUMBER = 15009, IDC_ASK = 15050, IDC_PROBLEM = 15055, IDC_CONTINUE_TEXT = 15056 };

    explicit CParallelCaps(CWnd* parent = nullptr);

    int m_Mode = 0;        // 0: the capacitance is the problem; 1: the current
    int m_Proposed = 0;    // the number the selector has
    int m_Number = 0;      // the number handed back on OK
    double m_Cr = 0;       // one capacitor's capacitance, F
    double m_Crequired = 0; // 1.3 × the required capacitance, F
    double m_Ir = 0;       // one capacitor's current rating, A
    double m_Irequired = 0; // 1.3 × the required current, A
    CString m_Typed;       // the number box

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAsk();
    DECLARE_MESSAGE_MAP()
};

namespace zuro {
// The selector's question about capacitors in parallel, asked with CParallelCaps.
class ZURO_API ParallelCapsDialog : public ParallelCapsQuestion {
public:
    bool Ask(int mode, int proposed, double oneValue, double required, int& number) override;
};
} // namespace zuro
