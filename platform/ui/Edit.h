#pragma once
// Edit controls: single-line and multi-line (ES_MULTILINE), read-only, password and number
// styles. Multi-line text uses "\r\n" between lines, as Windows does.
#include "platform/ui/Wnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void SetSel(DWORD selection, BOOL noScroll = FALSE) { SetSel(LOWORD(selection), HIWORD(selection) == 0xFFFF ? -1 : HIWORD(selection), noScroll); }
    void GetSel(int& start, int& end) const;
    DWORD GetSel() const;
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void SetLimitText(UINT max);
    void LimitText(int max = 0) { SetLimitText(static_cast<UINT>(max)); }
    UINT GetLimitText() const;
    int GetLineCount() const;
    int GetLine(int index, LPTSTR buffer, int maxLength) const;
    // Left and right margins in pixels (EC_LEFTMARGIN, EC_RIGHTMARGIN).
    void SetMargins(UINT left, UINT right);
    DWORD GetMargins() const;
    // The formatting rectangle (EM_GETRECT), in client coordinates: where the text is laid out.
    void GetRect(LPRECT rect) const;
    void SetPasswordChar(char ch);
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    BOOL Undo();
    BOOL CanUndo() const;
    void SetModify(BOOL modified = TRUE);
    BOOL GetModify() const;
    void LineScroll(int lines, int chars = 0);
    // The index of the top line in view.
    int GetFirstVisibleLine() const;
};
