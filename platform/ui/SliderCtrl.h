#pragma once
// A trackbar (slider) control.
#include "platform/ui/Wnd.h"

// The trackbar's own messages.
inline constexpr UINT TBM_GETPOS = WM_USER;
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr UINT TBM_SETTIC = WM_USER + 4;
inline constexpr UINT TBM_SETPOS = WM_USER + 5;      // wParam: redraw, lParam: position
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;    // lParam: MAKELONG(minimum, maximum)
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7; // lParam: minimum
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8; // lParam: maximum
inline constexpr UINT TBM_CLEARTICS = WM_USER + 9;
inline constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
inline constexpr UINT TBM_SETPAGESIZE = WM_USER + 21; // answers the previous page size
inline constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
inline constexpr UINT TBM_SETLINESIZE = WM_USER + 23; // answers the previous line size
inline constexpr UINT TBM_GETLINESIZE = WM_USER + 24;

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE);
    void SetRangeMin(int minPos, BOOL redraw = FALSE);
    void SetRangeMax(int maxPos, BOOL redraw = FALSE);
    void GetRange(int& minPos, int& maxPos) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    int GetPos() const;
    // Moves the thumb without notifying the parent.
    void SetPos(int pos);
    BOOL SetTicFreq(int frequency);
    void ClearTics(BOOL redraw = FALSE);
    BOOL SetTic(int position);
    int SetLineSize(int size);
    int GetLineSize() const;
    int SetPageSize(int size);
    int GetPageSize() const;
};
