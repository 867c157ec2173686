/*
 * Edits the colours and line codes of a list of curves, one selected curve at a time, on the
 * working copies m_workColors and m_workCodes. In deferred use the copies go to the parent
 * equation editor on Apply and OK; in immediate use each change goes to m_target at once. Names,
 * codes, colours and working copies are parallel vectors sharing one index, so they must change
 * length together. SetFunctions has to run before DoModal, because OnInitDialog starts the working
 * copies from what it stored.
 */
#include "tools/ui/FormatOfGraphs.h"

#include "shell/graphwin/TransferFunctionsDlg.h"
#include "tools/LineAttribute.h"
#include "tools/ui/EquationEditorDlg.h"

#include "platform/ui/Brush.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Pen.h"

#include <cstdio>

namespace {

using F = CFormatOfGraphs;

const dv::DialogTemplate kTemplate = {
    CFormatOfGraphs::IDD,
    "Edit functions",
    0, 0, 210, 104,
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        dv::rc::LTEXT("Function", F::IDC_FUNCTION_LABEL, 8, 8, 120, 8),
        dv::rc::COMBOBOX(F::IDC_FUNCTION, 8, 19, 194, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        dv::rc::LTEXT("Color", F::IDC_COLOR_LABEL, 8, 42, 40, 8),
        // The swatch is painted left of the "v" button, over this hidden box.
        dv::rc::EDITTEXT(F::IDC_ORIGIN, 52, 40, 18, 12, ES_AUTOHSCROLL),
        dv::rc::PUSHBUTTON("v", F::IDC_COLOR, 70, 40, 18, 12),
        dv::rc::LTEXT("Thickness", F::IDC_THICKNESS_LABEL, 8, 62, 40, 8),
        dv::rc::COMBOBOX(F::IDC_THICKNESS, 52, 60, 36, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        dv::rc::LTEXT("Style", F::IDC_STYLE_LABEL, 104, 62, 24, 8),
        dv::rc::COMBOBOX(F::IDC_STYLE, 130, 60, 72, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 8, 84, 44, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 58, 84, 44, 14),
        dv::rc::PUSHBUTTON("Apply", F::IDC_APPLY, 108, 84, 44, 14),
        dv::rc::PUSHBUTTON("Delete", F::IDC_DELETE, 158, 84, 44, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

CString Counted(int index, int count)
{
    // Two ints of up to 11 characters plus the fixed text and the terminator need 35 bytes, so 40
    // are enough.
    char text[40];
    std::snprintf(text, sizeof text, "Function (%d/%d)", index, count);
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(CFormatOfGraphs, CDialog)

BEGIN_MESSAGE_MAP(CFormatOfGraphs, CDialog)
    ON_CBN_SELCHANGE(CFormatOfGraphs::IDC_FUNCTION, &CFormatOfGraphs::OnSelectFunction)
    ON_CBN_SELCHANGE(CFormatOfGraphs::IDC_THICKNESS, &CFormatOfGraphs::OnThickness)
    ON_CBN_SELCHANGE(CFormatOfGraphs::IDC_STYLE, &CFormatOfGraphs::OnStyle)
    ON_BN_CLICKED(CFormatOfGraphs::IDC_COLOR, &CFormatOfGraphs::OnColor)
    ON_BN_CLICKED(CFormatOfGraphs::IDC_APPLY, &CFormatOfGraphs::OnApply)
    ON_BN_CLICKED(CFormatOfGraphs::IDC_DELETE, &CFormatOfGraphs::OnDelete)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CFormatOfGraphs::CFormatOfGraphs(CWnd* parent) : CDialog(IDD, parent) {}

void CFormatOfGraphs::SetFunctions(int count, const CString* names, const int* codes, const COLORREF* colors)
{
    // A negative count is taken as 0. Each array must hold at least count entries.
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    m_names.assign(names, names + n);
    m_codes.assign(codes, codes + n);
    m_colors.assign(colors, colors + n);
    m_workCodes = m_codes;
    m_workColors = m_colors;
}

void CFormatOfGraphs::SetAtrib(int index, int thickness, int style)
{
    const int code = lineattr::Code(thickness, style);
    if (code < 0 || index < 0 || index >= GetCount()) return;
    // Only the working copy changes; OnInitDialog sets it back from m_codes.
    m_workCodes[static_cast<size_t>(index)] = code;
}

int CFormatOfGraphs::GetCurrent() const
{
    // Answers -1 before the combo box is attached as well as when nothing is selected, so callers
    // check the index before using it.
    return m_function.GetSafeHwnd() ? m_function.GetCurSel() : -1;
}

// Null when the parent is some other window; the callers then hand nothing over.
CEquationEditorDlg* CFormatOfGraphs::Editor() const { return dynamic_cast<CEquationEditorDlg*>(m_pParentWnd); }

void CFormatOfGraphs::Show(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CFormatOfGraphs::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The combo boxes must be attached before FillCombos, which works through these members.
    m_function.SubclassDlgItem(IDC_FUNCTION, this);
    m_thickness.SubclassDlgItem(IDC_THICKNESS, this);
    m_style.SubclassDlgItem(IDC_STYLE, this);
    Show(IDC_ORIGIN, false);
    // In immediate use the changes have already reached the target, so there is nothing left to
    // apply or take back.
    if (!m_deferred) {
        Show(IDC_APPLY, false);
        Show(IDCANCEL, false);
    }
    SetWindowText(m_external ? "Edit external functions" : "Edit compiled functions");
    // The editor's own external curves can be deleted as well as the window's imported ones.
    const bool deletable = m_external && (m_deferred || m_targetExternal);
    Show(IDC_DELETE, deletable);
    // Comes after the general set-up so that its title and hidden controls replace what was set
    // above.
    if (m_selectionOnly) {
        for (int id : {int(IDC_COLOR_LABEL), int(IDC_COLOR), int(IDC_THICKNESS_LABEL), int(IDC_THICKNESS),
                       int(IDC_STYLE_LABEL), int(IDC_STYLE), int(IDC_APPLY)})
            Show(id, false);
        SetWindowText("Select graph to be exported");
        SetDlgItemText(IDOK, "Export...");
    }
    // A fresh start for each run drops edits left from a cancelled one.
    m_workCodes = m_codes;
    m_workColors = m_colors;
    FillCombos();
    return TRUE;
}

void CFormatOfGraphs::FillCombos()
{
    m_function.ResetContent();
    for (const CString& name : m_names) m_function.AddString(name);
    m_function.SetCurSel(0);
    m_thickness.ResetContent();
    // The handlers read row r as thickness r + 1, which relies on this list starting at 1 without
    // gaps.
    for (int t = lineattr::kMinThickness; t <= lineattr::kMaxThickness; ++t) m_thickness.AddString(std::to_string(t).c_str());
    m_style.ResetContent();
    for (const char* name : lineattr::kStyleNames) m_style.AddString(name);
    // SetCurSel sends no change notification, so the other controls are brought in line here.
    ShowSelected();
}

void CFormatOfGraphs::ShowSelected()
{
    const int i = GetCurrent();
    // The label counts from 1: row 2 of 5 curves reads "Function (3/5)".
    SetDlgItemText(IDC_FUNCTION_LABEL, Counted(i < 0 ? 1 : i + 1, GetCount()));
    if (i < 0 || i >= GetCount()) return;
    const int code = m_workCodes[static_cast<size_t>(i)];
    // Thickness 3 sits in row 2, while a style's number is its row.
    m_thickness.SetCurSel(lineattr::Thickness(code) - 1);
    m_style.SetCurSel(lineattr::Style(code));
    InvalidateSwatch();
}

void CFormatOfGraphs::OnSelectFunction() { ShowSelected(); }

void CFormatOfGraphs::OnColor()
{
    const int i = GetCurrent();
    if (i < 0 || i >= GetCount()) return;
    COLORREF colour = 0;
    if (PickColor(colour)) {
        m_workColors[static_cast<size_t>(i)] = colour;
        InvalidateSwatch();
    }
    // Also reached after a cancelled chooser, when it sends the unchanged working colour again.
    if (!m_deferred && m_target) {
        const COLORREF now = m_workColors[static_cast<size_t>(i)];
        if (m_targetExternal) m_target->SetExternalFunctionColor(i, now);
        else m_target->SetFunctionColor(i, now);
    }
}

void CFormatOfGraphs::HandPen(int index)
{
    // In deferred use the code waits in m_workCodes for HandToParent.
    if (m_deferred || !m_target) return;
    const int code = m_workCodes[static_cast<size_t>(index)];
    if (m_targetExternal) m_target->SetExternalFunctionPen(index, code);
    else m_target->SetFunctionPen(index, code);
}

void CFormatOfGraphs::OnThickness()
{
    const int i = GetCurrent();
    if (i < 0 || i >= GetCount()) return;
    const int thickness = m_thickness.GetCurSel() + 1;
    // Only one-pixel lines have styles.
    if (thickness > 1) m_style.SetCurSel(lineattr::kSolid);
    // The style is read after the reset above: picking thickness 3 for a styled line stores 3 with
    // solid.
    SetAtrib(i, thickness, m_style.GetCurSel());
    HandPen(i);
}

void CFormatOfGraphs::OnStyle()
{
    const int i = GetCurrent();
    if (i < 0 || i >= GetCount()) return;
    const int style = m_style.GetCurSel();
    // The reverse of OnThickness: picking a style on a line of thickness 3 puts it back to row 0,
    // thickness 1.
    if (style != lineattr::kSolid) m_thickness.SetCurSel(0);
    SetAtrib(i, m_thickness.GetCurSel() + 1, style);
    HandPen(i);
}

void CFormatOfGraphs::HandToParent(bool redraw)
{
    // The whole vectors are handed over in curve order, not just the selected entry. Apply asks
    // for a redraw as well; OK does not.
    CEquationEditorDlg* editor = Editor();
    if (!editor) return;
    if (m_external) editor->SetExternalFunctionFormats(m_workColors, m_workCodes);
    else editor->SetCompiledFunctionFormats(m_workColors, m_workCodes);
    if (redraw) editor->UpdateGraphics();
}

void CFormatOfGraphs::OnApply() { HandToParent(true); }

void CFormatOfGraphs::OnDelete()
{
    UpdateData(TRUE);
    const int i = GetCurrent();
    if (i < 0 || i >= GetCount()) return;
    // The owner is told first, while i is still the position in the lists here. Later deletions
    // send the shortened list's index, so both sides have to stay in step.
    if (m_deferred) {
        if (CEquationEditorDlg* editor = Editor()) editor->RemoveExternalFunction(i);
    } else if (m_target) {
        m_target->DeleteExternalFunction(i);
    }
    // All five vectors lose the same position: deleting 1 from A, B, C leaves C at 1 with its own
    // code and colour.
    const auto at = static_cast<std::ptrdiff_t>(i);
    for (auto* v : {&m_codes, &m_workCodes}) v->erase(v->begin() + at);
    for (auto* v : {&m_colors, &m_workColors}) v->erase(v->begin() + at);
    m_names.erase(m_names.begin() + at);
    // With no curve left the dialog closes as cancelled, so OnOK does not run and no formats are
    // handed over.
    if (m_names.empty()) {
        EndDialog(IDCANCEL);
        return;
    }
    // Refilling selects the first remaining curve.
    FillCombos();
}

void CFormatOfGraphs::OnOK()
{
    // The selection is read while the combo box still exists. A selection-only run stores just the
    // index and hands over no formats.
    if (m_deferred) {
        if (m_selectionOnly) m_selected = GetCurrent();
        else HandToParent(false);
    }
    EndDialog(IDOK);
}

void CFormatOfGraphs::InvalidateSwatch()
{
    if (!GetSafeHwnd()) return;
    const CRect r = SwatchRect();
    // No background erase is needed, since OnPaint fills the whole rectangle.
    InvalidateRect(&r, FALSE);
}

bool CFormatOfGraphs::PickColor(COLORREF& colour)
{
    CColorDialog dialog(colour, 0, this);
    if (dialog.DoModal() != IDOK) return false;
    // The caller's colour is written only after OK.
    colour = dialog.GetColor();
    return true;
}

CRect CFormatOfGraphs::SwatchRect()
{
    CRect button;
    if (CWnd* v = GetDlgItem(IDC_COLOR)) {
        v->GetWindowRect(&button);
        ScreenToClient(&button);
    }
    // As large as the button and flush with its left edge: a button from x = 105 to 132 gives a
    // swatch from 78 to 105.
    return CRect(button.left - button.Width(), button.top, button.left, button.bottom);
}

void CFormatOfGraphs::OnPaint()
{
    // Constructed even when nothing is drawn, so that the update region is validated.
    CPaintDC dc(this);
    const int i = GetCurrent();
    if (m_selectionOnly || i < 0 || i >= GetCount()) return;
    const CRect r = SwatchRect();
    dc.FillSolidRect(&r, m_workColors[static_cast<size_t>(i)]);
    CPen pen(PS_SOLID, 1, kSwatchOutline);
    CPen* old = dc.SelectObject(&pen);
    // The hollow brush keeps Rectangle from painting over the colour just filled in.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&r);
    // The pen must be out of the device context before its destructor deletes it.
    dc.SelectObject(old);
}
