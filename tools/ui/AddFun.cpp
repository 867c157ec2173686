/*
 * Fills, edits and hands back one comparison curve through a modal dialog. OnInitDialog copies the
 * curve into working members (type, colour, file text, comment and, when modifying, the points),
 * and the button handlers change only those. While the dialog runs only OnOK writes to m_curve, so
 * the handlers leave the opener's curve alone. The list shows text prepared from m_points, so each
 * change of the points has to be followed by FillValues.
 */
#include "tools/ui/AddFun.h"

#include "tools/ui/MergeDlg.h"
#include "tools/ui/SeleLoop.h"

#include "libs/common/HelpTopics.h"
#include "libs/common/PathHelpers.h"
#include "shell/dialogkit/SelecColor.h"

#include "platform/base/Services.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Pen.h"

#include <algorithm>
#include <cstdio>

namespace {

using A = CAddFun;

// The radio ids come from kTypeRadios, whose index is the function type; the layout order differs,
// as Generic (index 10) sits below CL(f) (index 6). The radios are plain RADIOBUTTONs, not
// automatic ones, so Windows does not move the check mark and ShowType has to.
const dv::DialogTemplate kTemplate = {
    CAddFun::IDD,
    "Add function to be compared",
    0, 0, 376, 246,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        dv::rc::GROUPBOX(" Function type ", IDC_STATIC, 7, 4, 96, 114),
        dv::rc::RADIOBUTTON("G(f)", A::kTypeRadios[0], 14, 16, 80, 10, WS_GROUP | WS_TABSTOP),
        dv::rc::RADIOBUTTON("K(f)", A::kTypeRadios[1], 14, 28, 80, 10),
        dv::rc::RADIOBUTTON("A(f)", A::kTypeRadios[2], 14, 40, 80, 10),
        dv::rc::RADIOBUTTON("R(f)", A::kTypeRadios[3], 14, 52, 80, 10),
        dv::rc::RADIOBUTTON("K(f)*R(f)", A::kTypeRadios[4], 14, 64, 80, 10),
        dv::rc::RADIOBUTTON("T(f)", A::kTypeRadios[5], 14, 76, 80, 10),
        dv::rc::RADIOBUTTON("CL(f)", A::kTypeRadios[6], 14, 88, 80, 10),
        dv::rc::RADIOBUTTON("Generic", A::kTypeRadios[10], 14, 103, 80, 10),
        dv::rc::GROUPBOX(" Digital ", IDC_STATIC, 108, 4, 72, 52),
        dv::rc::RADIOBUTTON("Rz(f)", A::kTypeRadios[7], 116, 16, 58, 10),
        dv::rc::RADIOBUTTON("Tz(f)", A::kTypeRadios[8], 116, 28, 58, 10),
        dv::rc::RADIOBUTTON("CLz(f)", A::kTypeRadios[9], 116, 40, 58, 10),
        dv::rc::GROUPBOX(" Function color ", IDC_STATIC, 108, 62, 72, 34),
        dv::rc::PUSHBUTTON("Select... ", A::IDC_SELECT_COLOR, 134, 76, 40, 14),
        dv::rc::GROUPBOX(" Load function from ", IDC_STATIC, 7, 122, 173, 58),
        dv::rc::PUSHBUTTON("*.tro &file", A::IDC_TRO_FILE, 14, 134, 50, 14),
        dv::rc::PUSHBUTTON("&Text file", A::IDC_TEXT_FILE, 68, 134, 50, 14),
        dv::rc::PUSHBUTTON("&Paste", A::IDC_PASTE, 122, 134, 50, 14),
        dv::rc::LTEXT("File", IDC_STATIC, 14, 152, 60, 8),
        dv::rc::EDITTEXT(A::IDC_FILE, 14, 162, 158, 12, ES_AUTOHSCROLL | ES_READONLY),
        dv::rc::LTEXT("Comment", IDC_STATIC, 7, 184, 60, 8),
        dv::rc::EDITTEXT(A::IDC_COMMENT, 7, 194, 173, 44, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL),
        dv::rc::CONTROL("", A::IDC_VALUES, WC_LISTVIEW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 188,
                        8, 180, 208),
        dv::rc::PUSHBUTTON("&Help", A::IDC_HELP_BUTTON, 188, 224, 56, 14),
        dv::rc::PUSHBUTTON("&Cancel", IDCANCEL, 250, 224, 56, 14),
        dv::rc::DEFPUSHBUTTON("&OK", IDOK, 312, 224, 56, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

constexpr int kHelpAdd = 98;
constexpr int kHelpModify = 99;

// The width of 10 in the callers' formats pads with blanks: 1234.5 through "%10.2e" gives "
// 1.23e+03". snprintf cuts a longer text to 63 characters instead of writing past the buffer.
CString Formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(CAddFun, CDialog)

BEGIN_MESSAGE_MAP(CAddFun, CDialog)
    ON_BN_CLICKED(CAddFun::IDC_SELECT_COLOR, &CAddFun::OnSelectColor)
    ON_BN_CLICKED(CAddFun::IDC_PASTE, &CAddFun::OnPaste)
    ON_BN_CLICKED(CAddFun::IDC_TEXT_FILE, &CAddFun::OnTextFile)
    ON_BN_CLICKED(CAddFun::IDC_TRO_FILE, &CAddFun::OnTroFile)
    ON_BN_CLICKED(CAddFun::IDC_HELP_BUTTON, &CAddFun::OnHelpButton)
    ON_CONTROL_RANGE(BN_CLICKED, 1017, 1795, &CAddFun::OnTypeRadio)
    ON_NOTIFY(LVN_GETDISPINFO, CAddFun::IDC_VALUES, &CAddFun::OnGetDispInfo)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CAddFun::CAddFun(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CAddFun::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_values.SubclassDlgItem(IDC_VALUES, this);
    m_values.InsertColumn(0, "#", LVCFMT_RIGHT, 40);
    m_values.InsertColumn(1, "Freq(Hz)", LVCFMT_RIGHT, 70);
    m_values.InsertColumn(2, "Mod(dB)", LVCFMT_RIGHT, 70);
    // \xBA is the º sign in code page 1252. A hex digit placed straight after it would be read as
    // part of the escape.
    m_values.InsertColumn(3, "Phase(\xBA)", LVCFMT_RIGHT, 70);
    m_type = m_curve.GetType();
    m_color = m_curve.GetColor();
    m_fileText = m_curve.GetPath();
    m_comment = m_curve.GetComment();
    // Only modify mode brings points along. In add mode the list starts empty, and OnOK refuses
    // until something is loaded.
    if (m_mode == kModify) {
        SetWindowText("Modify function");
        m_points.frequencies = m_curve.Frequencies();
        m_points.magnitudes = m_curve.Magnitudes();
        m_points.phases = m_curve.Phases();
    } else {
        SetWindowText("Add function");
    }
    SetDlgItemText(IDC_FILE, m_fileText);
    SetDlgItemText(IDC_COMMENT, m_comment);
    ShowType();
    FillValues();
    return TRUE;
}

// Checks the radio whose index equals m_type and clears the others. With m_type at -1 no index
// matches, so no radio is checked.
void CAddFun::ShowType()
{
    for (size_t t = 0; t < kTypeRadios.size(); ++t)
        CheckDlgButton(kTypeRadios[t], static_cast<int>(t) == m_type ? BST_CHECKED : BST_UNCHECKED);
}

void CAddFun::FillValues()
{
    // The rows go before m_cells is replaced, so that no item is left to ask OnGetDispInfo for a
    // cell that is being rebuilt.
    m_values.DeleteAllItems();
    const int n = m_points.Count();
    m_cells.assign(static_cast<size_t>(n), {});
    for (int i = 0; i < n; ++i) {
        auto& row = m_cells[static_cast<size_t>(i)];
        row[0].Format("%d", i);
        row[1] = Formatted("%10.2e", m_points.frequencies[static_cast<size_t>(i)]);
        row[2] = Formatted("%10.2f", m_points.magnitudes[static_cast<size_t>(i)]);
        row[3] = Formatted("%10.2f", m_points.phases[static_cast<size_t>(i)]);
        // The item carries only its row index in lParam; its texts are callbacks answered from
        // m_cells. The cells of the row are therefore formatted before the item is inserted.
        m_values.InsertItem(LVIF_TEXT | LVIF_PARAM, i, LPSTR_TEXTCALLBACK, 0, 0, 0, static_cast<LPARAM>(i));
        for (int c = 1; c < 4; ++c) m_values.SetItemText(i, c, LPSTR_TEXTCALLBACK);
    }
    // Scrolls to the last row; with no points, n - 1 would be -1, which is no item.
    if (n > 0) m_values.EnsureVisible(n - 1, FALSE);
}

void CAddFun::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    // A negative lParam or subitem turns into a huge size_t, so the two upper bounds below also
    // reject it.
    const size_t row = static_cast<size_t>(info->item.lParam);
    const size_t column = static_cast<size_t>(info->item.iSubItem);
    if (row < m_cells.size() && column < 4) CopyCellText(*info, m_cells[row][column]);
    *result = 0;
}

// The comment is the one input kept in its control until needed. The type, colour, points and file
// text go into members as soon as they change.
void CAddFun::ReadControls() { GetDlgItemText(IDC_COMMENT, m_comment); }

void CAddFun::OnTypeRadio(UINT id)
{
    const auto at = std::find(kTypeRadios.begin(), kTypeRadios.end(), static_cast<int>(id));
    // The message map's id range, 1017 to 1795, also spans controls that are no type radios, so an
    // id missing from the table is ignored.
    if (at == kTypeRadios.end()) return;
    // The position in the table is the type: id 1281 is found at index 4, K(f)*R(f).
    m_type = static_cast<int>(at - kTypeRadios.begin());
    ShowType();
    // K*R can be read as it is and a generic curve is anything: their points stay. Any other
    // function is a different curve from what was loaded.
    if (m_type == CFunMer::kKR || m_type == CFunMer::kGeneric) return;
    // With the points and the file text both emptied, OnOK refuses until a function of the new
    // type is loaded.
    m_points = addfun::Points();
    m_fileText.Empty();
    m_comment.Empty();
    SetDlgItemText(IDC_FILE, m_fileText);
    SetDlgItemText(IDC_COMMENT, m_comment);
    FillValues();
}

// Places a square as high as the colour button, 6 pixels to its left. For a button at left 200 and
// 20 high, the square runs from 174 to 194. Both OnPaint and OnSelectColor use it, so what is
// invalidated is what is painted.
CRect CAddFun::SwatchRect()
{
    CRect button;
    if (CWnd* select = GetDlgItem(IDC_SELECT_COLOR)) {
        // GetWindowRect answers in screen coordinates, while painting and invalidating need client
        // ones.
        select->GetWindowRect(&button);
        ScreenToClient(&button);
    }
    const int side = button.Height();
    const int left = button.left - side - 6;
    return CRect(left, button.top, left + side, button.top + side);
}

void CAddFun::OnSelectColor()
{
    CSelecColor picker(this);
    if (picker.DoModal() != IDOK) return;
    m_color = picker.GetColor();
    const CRect r = SwatchRect();
    // No background erase is asked for, because OnPaint fills the whole square.
    InvalidateRect(&r, FALSE);
}

void CAddFun::OnPaint()
{
    CPaintDC dc(this);
    const CRect r = SwatchRect();
    dc.FillSolidRect(&r, m_color);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    // Without the hollow brush, Rectangle would paint its interior over the colour just filled in.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&r);
    // The pen is destroyed before dc, so it must be deselected first; GDI does not delete a pen
    // still selected into a device context.
    dc.SelectObject(old);
}

// Shared end of OnPaste and OnTextFile. The type and the comment stay as they are.
void CAddFun::TakeTable(const addfun::Points& points, const CString& path)
{
    m_points = points;
    m_fileText = path;
    SetDlgItemText(IDC_FILE, m_fileText);
    FillValues();
}

void CAddFun::OnPaste()
{
    const CString path = addfun::ClipboardTablePath();
    // The table is read into a local, so a failed paste keeps the function already in the dialog.
    addfun::Points points;
    if (addfun::ReadTableFile(path, points) != addfun::TableRead::kOpened) {
        AfxMessageBox("Nothing to paste", MB_ICONINFORMATION);
        return;
    }
    TakeTable(points, path);
}

void CAddFun::OnTextFile()
{
    CString path;
    if (!SelectFileToOpen("txt", "Txt,Dat,Zelt files (*.txt, *.dat, *.fra)|*.txt;*.dat;*.fra|All files (*.*)|*.*||",
                          "Load file containing function to be compared...", path))
        return;
    addfun::Points points;
    switch (addfun::ReadTableFile(path, points)) {
    case addfun::TableRead::kOpened: TakeTable(points, path); break;
    case addfun::TableRead::kUnopened:
        AfxMessageBox("It wasn't possible to open document file.", MB_ICONINFORMATION);
        break;
    // A refused table leaves the current function in place, and no message is shown from here.
    case addfun::TableRead::kRefused: break;
    }
}

void CAddFun::OnTroFile()
{
    ReadControls();
    CString path;
    if (!SelectFileToOpen("tro", "Tro files (*.tro)|*.tro||", "Load document containing function to be compared...",
                          path))
        return;
    addfun::DesignFile file;
    if (!addfun::ReadDesignFile(path, file)) return;
    // record points into the local file object, so it is good only until this handler returns.
    const CDocDat* record = &file.Outer();
    if (file.IsDoubleLoop()) {
        CSeleLoop question(this);
        // The outer loop is preset; only a value of 1 after the question switches to the inner
        // one.
        question.m_loop = 0;
        question.DoModal();
        if (question.m_loop == 1) record = &file.Inner();
    }
    // The outer loop of a double loop is computed with the file's own inner loop.
    addfun::ComputeFunction(*record, &file.Inner(), m_type, m_points);
    m_fileText = path;
    SetDlgItemText(IDC_FILE, m_fileText);
    FillValues();
}

void CAddFun::OnHelpButton()
{
    if (m_mode == kAdd) OpenHelpTopic(kHelpAdd);
    else if (m_mode == kModify) OpenHelpTopic(kHelpModify);
}

// Refusals return without EndDialog, so the dialog stays open with everything entered.
void CAddFun::OnOK()
{
    ReadControls();
    if (m_points.Empty() || m_fileText.IsEmpty()) {
        AfxMessageBox("Please, load a function and try again.");
        return;
    }
    // Set gets a single count for three raw arrays, so frequencies, magnitudes and phases must
    // have equal lengths.
    if (!m_curve.Set(m_fileText, m_comment, m_type, m_color, m_points.Count(), m_points.frequencies.data(),
                     m_points.magnitudes.data(), m_points.phases.data())) {
        AfxMessageBox("Function cannot be loaded");
        return;
    }
    EndDialog(IDOK);
}
