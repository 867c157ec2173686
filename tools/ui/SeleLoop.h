#pragma once
// CSeleLoop: "Select loop", which loop of a double-loop design file a comparison curve is read
// from. The opener presets m_loop (0 outer, 1 inner) and reads it after the run.
#include "platform/ui/Dialog.h"

class CSeleLoop : public CDialog {
    DECLARE_DYNAMIC(CSeleLoop)
public:
    enum { IDD = 227, IDC_OUTER = 1274, IDC_INNER = 1273 };

    explicit CSeleLoop(CWnd* parent = nullptr);

    int m_loop = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnOuter();
    afx_msg void OnInner();
    DECLARE_MESSAGE_MAP()
};
