#pragma once
// A progress bar control.
#include "platform/ui/Wnd.h"

// The progress bar's own messages.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;   // lParam: MAKELONG(lower, upper)
inline constexpr UINT PBM_SETPOS = WM_USER + 2;     // answers the previous position
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;   // answers the previous position
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;    // answers the previous step
inline constexpr UINT PBM_STEPIT = WM_USER + 5;     // answers the previous position
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6; // wParam: lower, lParam: upper
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;   // wParam: TRUE for the lower end; lParam: PBRANGE* or 0
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int GetPos() const;
    int SetPos(int pos);
    int OffsetPos(int delta);
    int SetStep(int step);
    // Advances by the step; past the upper end it starts again from the lower end.
    int StepIt();
};
