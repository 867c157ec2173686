#pragma once
// CQuickHelpDlg: the mouse and keyboard gestures of one kind of graph, in two columns of read-only
// boxes (gesture, effect). The caller sets the kind and runs it; RunQuickHelp does both.
//   11 Bode magnitude pane, 12 Nyquist pane, 21 Bode phase pane, 22 transient pane,
//   30 equation editor, 31 transfer-functions window, 32 Waveforms window.
#include "platform/ui/Dialog.h"

class CQuickHelpDlg : public CDialog {
    DECLARE_DYNAMIC(CQuickHelpDlg)
public:
    enum { IDD = 287 };
    static constexpr int kRows = 6;
    // Row r shows its gesture in 1510 + 2r and its effect in 1511 + 2r.
    static constexpr int IDC_FIRST_GESTURE = 1510;

    explicit CQuickHelpDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    int m_helpKind = 0;
};

// Shows the quick help of that kind modally (no parent).
void RunQuickHelp(int kind);
