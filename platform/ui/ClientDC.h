#pragma once
// The context of a window's client area.
#include "platform/ui/DC.h"

// A context for a window's client area outside its paint cycle. It draws straight into the
// window's picture, and the screen shows what it changed without a paint cycle.
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
    HWND m_hWnd = nullptr;
};

#include "platform/ui/WindowDC.h"
