#pragma once
// The context of a window's paint cycle.
#include "platform/ui/DC.h"

// The context of a window's paint cycle: construct it at the start of OnPaint.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;
    HWND m_hWnd = nullptr;
};
