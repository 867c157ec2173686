// The equation editor window: template 327, the key pad, the timed recolouring and the sizing.
#include "shell/dialogkit/Editor_Rich.h"

#include "shell/dialogkit/RECManager.h"

#include "libs/common/HelpTopics.h"
#include "platform/ui/DataExchange.h"

#include <cstring>
#include <iterator>

namespace {

using namespace dv::rc;

constexpr int kHelpTopic = 5;

// Key pad rows over the editor, the three buttons at the right; the editor fills the rest and
// follows the window's size.
const dv::DialogTemplate kTemplate = {
    CEditor_Rich::IDD,
    "Editor",
    0, 0, 300, 200,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    "MS Shell Dlg",
    8,
    {
        PUSHBUTTON("1", 1286, 7, 7, 16, 14),
        PUSHBUTTON("2", 1613, 25, 7, 16, 14),
        PUSHBUTTON("3", 1614, 43, 7, 16, 14),
        PUSHBUTTON("4", 1615, 61, 7, 16, 14),
        PUSHBUTTON("5", 1616, 79, 7, 16, 14),
        PUSHBUTTON("6", 1617, 97, 7, 16, 14),
        PUSHBUTTON("7", 1618, 115, 7, 16, 14),
        PUSHBUTTON("8", 1619, 133, 7, 16, 14),
        PUSHBUTTON("9", 1620, 151, 7, 16, 14),
        PUSHBUTTON("0", 1622, 169, 7, 16, 14),
        PUSHBUTTON(".", 1623, 187, 7, 16, 14),
        PUSHBUTTON("=", 1629, 205, 7, 16, 14),
        PUSHBUTTON("+", 1630, 7, 24, 16, 14),
        PUSHBUTTON("-", 1631, 25, 24, 16, 14),
        PUSHBUTTON("*", 1632, 43, 24, 16, 14),
        PUSHBUTTON("/", 1633, 61, 24, 16, 14),
        PUSHBUTTON("(", 1624, 79, 24, 16, 14),
        PUSHBUTTON(")", 1625, 97, 24, 16, 14),
        PUSHBUTTON("( )", 1657, 115, 24, 16, 14),
        PUSHBUTTON("s", 1713, 133, 24, 16, 14),
        PUSHBUTTON("z", 1714, 151, 24, 16, 14),
        PUSHBUTTON("Ts", 1715, 169, 24, 16, 14),
        PUSHBUTTON("i", 1711, 187, 24, 16, 14),
        PUSHBUTTON("e", 1621, 205, 24, 16, 14),
        PUSHBUTTON("PI", 1628, 7, 41, 20, 14),
        PUSHBUTTON("sqrt( )", 1879, 29, 41, 36, 14),
        PUSHBUTTON("pow( , )", 1880, 67, 41, 36, 14),
        PUSHBUTTON("Return", 1658, 105, 41, 36, 14),
        DEFPUSHBUTTON("OK", IDOK, 243, 7, 50, 14),
        PUSHBUTTON("Cancel", IDCANCEL, 243, 24, 50, 14),
        PUSHBUTTON("Help", CEditor_Rich::IDC_HELP_BUTTON, 243, 41, 50, 14),
        EDITTEXT(CEditor_Rich::IDC_GUIDE_ORIGIN, 0, 0, 8, 8),
        EDITTEXT(CEditor_Rich::IDC_GUIDE_EDITOR, 7, 55, 8, 8),
        CONTROL("", CEditor_Rich::IDC_EDITOR, "RichEdit20A",
                ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 62, 286, 131),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

// The ids must match the template's buttons and lie inside the ON_CONTROL_RANGE of the message
// map. The inserted text may differ from the caption: "e" inserts the digits 2.718281828459 and
// "Return" the lower-case word. The last value counts characters back from the end of the inserted
// text.
const CEditor_Rich::Key CEditor_Rich::kKeys[] = {
    {1286, "1", "1", 0},        {1613, "2", "2", 0},       {1614, "3", "3", 0},     {1615, "4", "4", 0},
    {1616, "5", "5", 0},        {1617, "6", "6", 0},       {1618, "7", "7", 0},     {1619, "8", "8", 0},
    {1620, "9", "9", 0},        {1622, "0", "0", 0},       {1623, ".", ".", 0},     {1629, "=", "=", 0},
    {1630, "+", "+", 0},        {1631, "-", "-", 0},       {1632, "*", "*", 0},     {1633, "/", "/", 0},
    {1624, "(", "(", 0},        {1625, ")", ")", 0},       {1657, "( )", "()", 1},  {1713, "s", "s", 0},
    {1714, "z", "z", 0},        {1715, "Ts", "Ts", 0},     {1711, "i", "i", 0},     {1621, "e", "2.718281828459", 0},
    {1628, "PI", "PI", 0},      {1879, "sqrt( )", "sqrt()", 1}, {1880, "pow( , )", "pow(,)", 2},
    {1658, "Return", "return", 0},
};
// The header declares kKeys without a size, so the count can be taken only here, where the array
// is complete.
const int CEditor_Rich::kKeyCount = static_cast<int>(std::size(CEditor_Rich::kKeys));

// The key range also spans the help button's id, 1660. Its own entry stands before the range and
// the map is searched from the top, so a click there reaches OnHelpButton.
BEGIN_MESSAGE_MAP(CEditor_Rich, CDialog)
    ON_WM_TIMER()
    ON_WM_SIZING()
    ON_EN_CHANGE(CEditor_Rich::IDC_EDITOR, &CEditor_Rich::OnEditorChange)
    ON_BN_CLICKED(CEditor_Rich::IDC_HELP_BUTTON, &CEditor_Rich::OnHelpButton)
    ON_CONTROL_RANGE(BN_CLICKED, 1286, 1880, &CEditor_Rich::OnKey)
END_MESSAGE_MAP()

CEditor_Rich::CEditor_Rich(CWnd* parent) : CDialog(IDD, parent) {}

void CEditor_Rich::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // The control is attached before the text exchange, so m_editor is usable as soon as the base
    // OnInitDialog has run.
    DDX_Control(dx, IDC_EDITOR, m_editor);
    DDX_Text(dx, IDC_EDITOR, m_text);
}

BOOL CEditor_Rich::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_title);
    // The guides serve only as position marks. Hidden windows keep their rectangles, so
    // ResizeEditor can still measure them.
    if (CWnd* guide = GetDlgItem(IDC_GUIDE_ORIGIN)) guide->ShowWindow(SW_HIDE);
    if (CWnd* guide = GetDlgItem(IDC_GUIDE_EDITOR)) guide->ShowWindow(SW_HIDE);
    m_editor.SetWindowText(m_text);
    CRect window;
    GetWindowRect(&window);
    ResizeEditor(window);
    SetTimer(kRecolourTimer, kRecolourPeriod, nullptr);
    // A rich edit sends EN_CHANGE only when its event mask asks for it; without this bit
    // OnEditorChange would not run and typing would not raise m_modified. The other bits of the
    // mask are kept.
    m_editor.SetEventMask(m_editor.GetEventMask() | ENM_CHANGE);
    // The text was set before change notices were switched on, so the flag is raised by hand for
    // the first colouring.
    m_modified = true;
    Recolour();

    CHARFORMAT cf;
    // Only the members named in the mask are applied, so a further attribute set below needs its
    // bit here too.
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR;
    std::strncpy(cf.szFaceName, CRECManager::kEquationFace, LF_FACESIZE - 1);
    // The height is in twips, twentieths of a point: 200 is 10 points.
    cf.yHeight = 200;
    cf.crTextColor = 0;
    cf.dwEffects = 0; // automatic colour off: black whatever the desktop's text colour
    m_editor.SetDefaultCharFormat(cf);
    // The low word is the left margin in pixels; the right margin stays as it is because its flag
    // is not passed.
    m_editor.SendMessage(EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(10, 0));
    // The window is opened to type into: the keys go to the text from the first one, after its
    // last character, never to the key pad (the first control of the window).
    CRECManager positions;
    positions.m_pControl = &m_editor;
    const long end = positions.GetTextLength();
    m_editor.SetSel(end, end);
    m_editor.SetFocus();
    return FALSE; // the focus is set
}

// Turns screen coordinates into client ones by subtracting the origin guide's corner. With the
// origin guide at 100,130, the editor guide at 110,220 and a window ending at 600,500, the editor
// goes to 10,101 with width 472 and height 247. On the screen it then ends at 582,478, which is 18
// pixels short of the window's right edge and 22 short of its bottom.
void CEditor_Rich::ResizeEditor(const RECT& window)
{
    CWnd* origin = GetDlgItem(IDC_GUIDE_ORIGIN);
    CWnd* edge = GetDlgItem(IDC_GUIDE_EDITOR);
    // Sizing needs both guides and an attached editor; without them the call does nothing.
    if (!origin || !edge || !m_editor.GetSafeHwnd()) return;
    CRect g1, g2;
    origin->GetWindowRect(&g1);
    edge->GetWindowRect(&g2);
    m_editor.MoveWindow(g2.left - g1.left, g2.top - g1.top + 11, window.right - g1.left - 18 - (g2.left - g1.left),
                        window.bottom - g1.top - 22 - (g2.top - g1.top + 11));
    m_editor.Invalidate();
}

void CEditor_Rich::Recolour()
{
    CRECManager manager;
    manager.m_pControl = &m_editor;
    manager.Recolor(m_modified);
}

// Typing only raises the flag and the colouring waits for a tick, so ten keys typed within one
// period share a pass instead of causing ten.
void CEditor_Rich::OnTimer(UINT_PTR id)
{
    if (m_modified) Recolour();
    CDialog::OnTimer(id);
}

// The rectangle is the one the drag is about to give the window, in screen coordinates. The editor
// is laid out for it, not for the size the window still has.
void CEditor_Rich::OnSizing(UINT side, LPRECT rect)
{
    CDialog::OnSizing(side, rect);
    if (rect) ResizeEditor(*rect);
}

void CEditor_Rich::OnEditorChange() { m_modified = true; }

void CEditor_Rich::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

// A key inserts its text at the caret, over the selection, as typing would: the clipboard is the
// user's and keeps what it held.
void CEditor_Rich::OnKey(UINT id)
{
    // The range handler also receives ids that belong to no key; they fall through the loop
    // without effect.
    for (const Key& key : kKeys) {
        if (key.id != static_cast<int>(id)) continue;
        m_editor.ReplaceSel(key.text, TRUE);
        // After "pow(,)" goes into an empty text the caret is at 6; going back 2 puts it at 4,
        // between the opening parenthesis and the comma, ready for the first argument.
        if (key.back > 0) {
            long start = 0, end = 0;
            m_editor.GetSel(start, end);
            m_editor.SetSel(end - key.back, end - key.back);
        }
        // The click moved the focus to the key's button; it goes back so that typing continues in
        // the text.
        m_editor.SetFocus();
        return;
    }
}

void CEditor_Rich::OnOK()
{
    // The timer stops first, so no tick recolours an editor that is closing. The base class then
    // runs the saving exchange, which fills m_text for the caller.
    KillTimer(kRecolourTimer);
    CDialog::OnOK();
}

// No saving exchange runs on this path, so m_text keeps the text the caller gave.
void CEditor_Rich::OnCancel()
{
    KillTimer(kRecolourTimer);
    CDialog::OnCancel();
}
