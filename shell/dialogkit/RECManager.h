#pragma once
// CRECManager: formats the text of a rich edit. Report windows append text in a chosen face,
// height, colour and effects; the equation editor recolours its equation text: the variables s
// (red) and z (blue) where they stand alone, and comments from "//" to the end of the line
// (green), all in a fixed-pitch face. Without a control every operation does nothing.
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/ui/RichEditCtrl.h"

#include <vector>

class CRECManager : public CObject {
public:
    // The colours of the equation text.
    static constexpr COLORREF kVariableS = 0x0000FF; // red
    static constexpr COLORREF kVariableZ = 0xFF0000; // blue
    static constexpr COLORREF kComment = 0x00B400;   // green
    static constexpr const char* kEquationFace = "Courier New";

    CRichEditCtrl* m_pControl = nullptr; // not owned
    CString m_face = "Arial";
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    COLORREF m_colour = 0;
    int m_height = 200; // twips

    // Appends text at the end in the members' format.
    void AddText(const CString& text);
    void ClearText();
    // The formatting rectangle: inset by these from the control's edges.
    void SetMargins(int left, int right, int top, int bottom);
    // Recolours the whole equation text when `modified` is set, and clears it; keeps the user's
    // selection and the focus where they were. Without a control the flag stays as it is, so that
    // a later call with a control still colours.
    void Recolor(bool& modified);
    // Character positions of the text, where a line break counts once.
    int GetTextLength() const;
    // Whether the character at position is an ASCII letter, digit or underscore; past the end: no.
    bool IsWordChar(int position) const;

    // The colour of each character position of an equation text (line breaks as one position):
    // black, except a lone s or z and comments.
    static std::vector<COLORREF> EquationColours(const CString& positions);
    // The text as character positions: each "\r\n" (or lone "\r") becomes one "\n".
    static CString Positions(const CString& windowText);

private:
    void Apply(int start, int end, COLORREF colour);
};
