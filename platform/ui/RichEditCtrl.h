#pragma once
// The rich edit ("RichEdit20A"): a multi-line edit whose characters carry their own face, height,
// colour and effects. Positions count characters with a line break as one; the window text comes
// back with "\r\n" between lines, as an edit's does. It tells its parent of text changes
// (EN_CHANGE) only when its event mask asks for them, and never for a change of format. While its
// selection is hidden the selection keeps working (it is read, set and formatted as usual) but
// does not show.
#include "platform/ui/Edit.h"

// Messages of the rich edit.
inline constexpr UINT EM_EXGETSEL = WM_USER + 52;
inline constexpr UINT EM_EXSETSEL = WM_USER + 55;
inline constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
inline constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
inline constexpr UINT EM_HIDESELECTION = WM_USER + 63;
inline constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
inline constexpr UINT EM_SETEVENTMASK = WM_USER + 69;

// Event mask bits.
inline constexpr DWORD ENM_NONE = 0x00000000;
inline constexpr DWORD ENM_CHANGE = 0x00000001;

// Which characters EM_SETCHARFORMAT formats: the default format (what typing into an empty
// control or after the last character gets), the selection, or the whole text.
inline constexpr WPARAM SCF_DEFAULT = 0x0000;
inline constexpr WPARAM SCF_SELECTION = 0x0001;
inline constexpr WPARAM SCF_ALL = 0x0004;

// CHARFORMAT: the mask names the members that count; effects are bits of dwEffects.
inline constexpr DWORD CFM_BOLD = 0x00000001;
inline constexpr DWORD CFM_ITALIC = 0x00000002;
inline constexpr DWORD CFM_UNDERLINE = 0x00000004;
inline constexpr DWORD CFM_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFM_FACE = 0x20000000;
inline constexpr DWORD CFM_COLOR = 0x40000000;
inline constexpr DWORD CFM_SIZE = 0x80000000;
inline constexpr DWORD CFE_BOLD = 0x0001;
inline constexpr DWORD CFE_ITALIC = 0x0002;
inline constexpr DWORD CFE_UNDERLINE = 0x0004;
inline constexpr DWORD CFE_STRIKEOUT = 0x0008;
// The colour is the window text colour, whatever crTextColor says.
inline constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

struct CHARFORMAT {
    UINT cbSize = sizeof(CHARFORMAT);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0; // twips (1/1440 inch; 20 to the point)
    LONG yOffset = 0;
    COLORREF crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    char szFaceName[LF_FACESIZE] = {};
};

struct CHARRANGE {
    LONG cpMin = 0;
    LONG cpMax = 0;
};

class CRichEditCtrl : public CEdit {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    using CEdit::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetSel(long start, long end);
    void SetSel(CHARRANGE& range);
    void GetSel(long& start, long& end) const;
    void GetSel(CHARRANGE& range) const;
    // Formats the selection, the default format or every character (SCF_ALL); the mask says which
    // members are applied.
    BOOL SetSelectionCharFormat(CHARFORMAT& format);
    BOOL SetDefaultCharFormat(CHARFORMAT& format);
    BOOL SetCharFormat(WPARAM which, CHARFORMAT& format);
    // The format of the selection's first character (of the default format).
    DWORD GetSelectionCharFormat(CHARFORMAT& format) const;
    DWORD GetDefaultCharFormat(CHARFORMAT& format) const;
    DWORD GetEventMask() const;
    DWORD SetEventMask(DWORD mask);
    void HideSelection(BOOL hide, BOOL permanent = FALSE);
    // The formatting rectangle, in client coordinates: where the text is laid out.
    void SetRect(LPCRECT rect);
    void GetRect(LPRECT rect) const;
    // The selected characters, line breaks as "\r\n".
    CString GetSelText() const;
};
