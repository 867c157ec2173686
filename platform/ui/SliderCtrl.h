#pragma once
// A trackbar (slider) control.
#include "platform/ui/Wnd.h"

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
