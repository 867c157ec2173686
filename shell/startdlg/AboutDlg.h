#pragma once
// CAboutDlg: which program and build this is, who holds its rights and where to write.
#include "platform/ui/Dialog.h"

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    enum { IDD = 100 };
    static constexpr int IDC_PRODUCT = 1482;
    static constexpr int IDC_BUILD = 1979;
    static constexpr int IDC_EARLIER = 1483;

    explicit CAboutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    // "Build: " and a compiler date ("Mmm dd yyyy", the day padded with a blank).
    static CString BuildLine(const char* compilerDate = __DATE__);
};
