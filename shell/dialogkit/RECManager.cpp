#include "shell/dialogkit/RECManager.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsWord(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

CHARFORMAT Format(DWORD mask, const CString& face, int height, COLORREF colour)
{
    CHARFORMAT cf;
    cf.dwMask = mask;
    std::strncpy(cf.szFaceName, face.c_str(), LF_FACESIZE - 1);
    cf.yHeight = height;
    cf.crTextColor = colour;
    return cf;
}

} // namespace

CString CRECManager::Positions(const CString& windowText)
{
    std::string out;
    out.reserve(static_cast<size_t>(windowText.GetLength()));
    const int n = windowText.GetLength();
    for (int i = 0; i < n; ++i) {
        const char c = windowText[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < n && windowText[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return CString(std::move(out));
}

std::vector<COLORREF> CRECManager::EquationColours(const CString& text)
{
    const int n = text.GetLength();
    std::vector<COLORREF> colours(static_cast<size_t>(n), 0);
    // A variable is a one-letter word: neither neighbour is a word character.
    for (int p = 0; p < n; ++p) {
        const char c = text[p];
        if (c != 's' && c != 'z') continue;
        const bool before = p > 0 && IsWord(text[p - 1]);
        const bool after = p + 1 < n && IsWord(text[p + 1]);
        if (!before && !after) colours[static_cast<size_t>(p)] = c == 's' ? kVariableS : kVariableZ;
    }
    // A comment runs from "//" to the end of its line; one inside a comment changes nothing.
    for (int t = 0; t + 1 < n; ++t) {
        if (text[t] != '/' || text[t + 1] != '/') continue;
        int end = t;
        while (end < n && text[end] != '\n') ++end;
        for (int p = t; p < end; ++p) colours[static_cast<size_t>(p)] = kComment;
        t = end;
    }
    return colours;
}

int CRECManager::GetTextLength() const
{
    if (!m_pControl) return 0;
    CString text;
    m_pControl->GetWindowText(text);
    int returns = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == '\r') ++returns;
    return std::max(0, text.GetLength() - returns);
}

bool CRECManager::IsWordChar(int position) const
{
    if (!m_pControl || position < 0) return false;
    CString text;
    m_pControl->GetWindowText(text);
    const CString positions = Positions(text);
    return position < positions.GetLength() && IsWord(positions[position]);
}

void CRECManager::AddText(const CString& text)
{
    if (!m_pControl) return;
    const int start = GetTextLength();
    m_pControl->SetSel(start, start);
    m_pControl->ReplaceSel(text, FALSE);
    m_pControl->SetSel(start, GetTextLength());
    CHARFORMAT cf = Format(CFM_FACE | CFM_SIZE | CFM_COLOR, m_face, m_height, m_colour);
    // An effect is switched on when asked for and otherwise left as the text had it.
    if (m_bold) cf.dwMask |= CFM_BOLD, cf.dwEffects |= CFE_BOLD;
    if (m_italic) cf.dwMask |= CFM_ITALIC, cf.dwEffects |= CFE_ITALIC;
    if (m_underline) cf.dwMask |= CFM_UNDERLINE, cf.dwEffects |= CFE_UNDERLINE;
    m_pControl->SetSelectionCharFormat(cf);
}

void CRECManager::ClearText()
{
    if (!m_pControl) return;
    m_pControl->SetSel(0, -1);
    m_pControl->ReplaceSel("", FALSE);
}

void CRECManager::SetMargins(int left, int right, int top, int bottom)
{
    if (!m_pControl) return;
    CRect window;
    m_pControl->GetWindowRect(&window);
    const RECT rect{left, top, window.Width() - right, window.Height() - bottom};
    m_pControl->SetRect(&rect);
}

void CRECManager::Apply(int start, int end, COLORREF colour)
{
    m_pControl->SetSel(start, end);
    CHARFORMAT cf = Format(CFM_COLOR, "", 0, colour);
    m_pControl->SetSelectionCharFormat(cf);
}

void CRECManager::Recolor(bool& modified)
{
    if (!modified || !m_pControl) return;
    CRichEditCtrl& control = *m_pControl;
    // The control stops painting while its characters are formatted one run after another, so
    // that the colours do not flicker. It is not hidden for that: a hidden control gives its focus
    // away, and the keys typed next (Return above all, which would then press the dialog's
    // default button) would go to another control.
    control.SetRedraw(FALSE);
    CHARRANGE kept;
    control.GetSel(kept);
    control.HideSelection(TRUE);
    m_bold = m_italic = m_underline = false;
    m_colour = 0;

    control.SetSel(0, -1);
    CHARFORMAT base = Format(CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE,
                             kEquationFace, m_height, m_colour);
    control.SetSelectionCharFormat(base);
    // One pass over the text; each run of one colour is formatted at once.
    CString text;
    control.GetWindowText(text);
    const std::vector<COLORREF> colours = EquationColours(Positions(text));
    const int n = static_cast<int>(colours.size());
    for (int p = 0; p < n;) {
        int q = p + 1;
        while (q < n && colours[static_cast<size_t>(q)] == colours[static_cast<size_t>(p)]) ++q;
        if (colours[static_cast<size_t>(p)] != 0) Apply(p, q, colours[static_cast<size_t>(p)]);
        p = q;
    }

    control.SetSel(kept);
    modified = false;
    control.HideSelection(FALSE);
    control.SetRedraw(TRUE);
    control.Invalidate();
}
