/*
 * Fills a fixed grid of read-only boxes from a table of texts chosen by a kind number. Controls
 * lays out the pairs of boxes with computed ids, and OnInitDialog computes the same ids to fill
 * them, so the two formulas must change together. m_helpKind has to be set before DoModal, because
 * the table is searched once, while the dialog opens.
 */
#include "shell/startdlg/QuickHelpDlg.h"

#include <vector>

namespace {

using namespace dv::rc;

constexpr DWORD kReadOnlyBox = ES_AUTOHSCROLL | ES_READONLY;

std::vector<dv::DialogControl> Controls()
{
    std::vector<dv::DialogControl> c;
    for (int row = 0; row < CQuickHelpDlg::kRows; ++row) {
        // Row 2 lies at y = 40 and gets the ids 1514 and 1515. The last row, 5, starts at 85 and
        // ends at 97, just above the Exit button at 100, so one more row would need a taller
        // dialog and a lower button.
        const int y = 10 + 15 * row;
        c.push_back(EDITTEXT(CQuickHelpDlg::IDC_FIRST_GESTURE + 2 * row, 10, y, 165, 12, kReadOnlyBox));
        c.push_back(EDITTEXT(CQuickHelpDlg::IDC_FIRST_GESTURE + 2 * row + 1, 188, y, 165, 12, kReadOnlyBox));
    }
    // IDCANCEL gets the dialog's standard closing, so no handler or message map is needed.
    c.push_back(PUSHBUTTON("Exit", IDCANCEL, 307, 100, 50, 14));
    return c;
}

const dv::DialogTemplate kTemplate = {
    CQuickHelpDlg::IDD,
    "Quick help",
    0, 0, 361, 119,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Shell Dlg",
    8,
    Controls(),
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

struct Row {
    const char* gesture;
    const char* effect;
};

// The rows must not outnumber CQuickHelpDlg::kRows, as there are no boxes for further ones.
struct Kind {
    int kind;
    const char* caption;
    std::vector<Row> rows;
};

// Shared by the kinds 31 and 32. It must stay above kKinds, which copies it while being
// initialised; objects in one source file are initialised in the order they are defined.
const std::vector<Row> kMeasureAndSelect = {
    {"Ctrl + mouse move", "Measure on any point"},
    {"Shift + mouse move", "Measure particular function."},
    {"Shift + mouse click", "Select the function to measure"},
};

const Kind kKinds[] = {
    {11,
     "Quick help for Bode (Magnitudes)",
     {{"Ctrl + mouse move", "Measure on any point"},
      {"Shift + mouse move", "Measure particular function."},
      {"", "Click near the function to select it."}}},
    {12,
     "Quick help for Nyquist",
     {{"Ctrl + mouse move", "Measure on any point"},
      {"Shift + mouse move (On Bode(Mod) panel)", "Measure on the function."},
      {"Shift + mouse move (Left button down)", "Zoom."}}},
    {21,
     "Quick help for Bode(Phase)",
     {{"Ctrl + mouse move", "Measure on any point"},
      {"Ctrl + Shift + sweep with left button down", "Zoom in region sweeped"},
      {"Ctrl + Shift + right button up", "Disable zoom in region"}}},
    {22, "Quick help for transient panel", {{"Ctrl + mouse move", "Measure on any point"}}},
    {30,
     "Quick help for Equation Editor",
     {{"Ctrl + mouse move", "Measure on any point"},
      {"Shift + mouse move", "Measure particular function."},
      {"Shift + mouse click", "Select the function to measure"},
      {"Alt + sweep with left button down", "Zoom in region sweeped"},
      {"Alt + right click", "Zoom keeping abscissa and adjusting ordinate"},
      {"Alt + double click", "Disable zoom"}}},
    {31, "Quick help for Transfer Functions", kMeasureAndSelect},
    {32, "Quick help for Waveforms", kMeasureAndSelect},
};

} // namespace

IMPLEMENT_DYNAMIC(CQuickHelpDlg, CDialog)

CQuickHelpDlg::CQuickHelpDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CQuickHelpDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const Kind& k : kKinds) {
        // Kind numbers are distinct, so at most one entry gets past this line. An unknown kind
        // matches none and leaves the template's caption "Quick help" over empty boxes.
        if (k.kind != m_helpKind) continue;
        SetWindowText(k.caption);
        // Boxes beyond the kind's rows stay empty: kind 22 has one row and fills just 1510 and
        // 1511, while kind 30 uses all six.
        for (size_t r = 0; r < k.rows.size(); ++r) {
            SetDlgItemText(IDC_FIRST_GESTURE + 2 * static_cast<int>(r), k.rows[r].gesture);
            SetDlgItemText(IDC_FIRST_GESTURE + 2 * static_cast<int>(r) + 1, k.rows[r].effect);
        }
    }
    return TRUE;
}

// Returns only after the user has closed the dialog.
void RunQuickHelp(int kind)
{
    CQuickHelpDlg dialog;
    dialog.m_helpKind = kind;
    dialog.DoModal();
}
