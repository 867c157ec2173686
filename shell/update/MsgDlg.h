#pragma once
// CMsgDlg: the please-wait window shown while the program waits for the network. It runs on the
// GUI thread with a timer of its own: ShowWaitMsg sets its text and starts the timer; the window
// shows itself, topmost, at the second half-second tick, so a short wait shows nothing; its bar
// advances one step a tick and starts again from empty after it is full. One window serves the
// whole process: StartMsgThread makes it (hidden), StopMsgThread destroys it.
#include "platform/ui/CommonControls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ProgressCtrl.h"

class CMsgDlg : public CDialog {
    DECLARE_DYNAMIC(CMsgDlg)
public:
    enum { IDD = 401 };
    static constexpr int IDC_MESSAGE = 2090;
    static constexpr int IDC_PROGRESS = 2078;
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTickMs = 500;
    static constexpr int kProgressEnd = 30;

    CMsgDlg();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Shows `text`, with the bar and the tick count back at 0, and starts the ticks.
    void Show(const CString& text);
    // Hides the window and stops the ticks.
    void Hide();

    afx_msg void OnTimer(UINT_PTR id);

    CProgressCtrl m_progress;
    int m_ticks = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

// The process's one wait window (its object; the window exists between StartMsgThread and
// StopMsgThread).
CMsgDlg& GetWaitDialog();
void StartMsgThread();
void StopMsgThread();
void ShowWaitMsg(const CString& text);
void HideWaitMsg();
