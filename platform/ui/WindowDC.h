#pragma once
// The context of a whole window (its client area here: the layer draws no frames).
#include "platform/ui/ClientDC.h"

class CWindowDC : public CClientDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd) : CClientDC(wnd) {}
};
