#pragma once
// CBoard: a modal text board in a fixed-pitch face. Mode 1 edits the caller's text (OK, shown as
// "&Save and exit", writes it back; Cancel does not); mode 3 shows a text (no Cancel, and what is
// typed into the box is dropped). A long text opens scrolled to its end.
#include "platform/base/String.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

class CBoard : public CDialog {
public:
    enum { IDD = 240, IDC_TEXT = 1183 };
    enum Mode { kEdit = 1, kShow = 3 };

    explicit CBoard(CWnd* parent = nullptr);

    CString m_title;
    int m_mode = kEdit;
    CString* m_pTarget = nullptr; // not owned; mode 1
    CEdit m_edit;
    CString m_text;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
