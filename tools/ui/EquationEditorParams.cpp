// The sweep parameters of the equation editor: the lines "name = number" of the text, the five
// control groups they are attached to, and the rewriting of a line when a group's value changes.
#include "tools/ui/EquationEditorDlg.h"

#include "libs/nimbrel/Nimbrel.h"
#include "tools/ui/ModifyRangeDlg.h"

#include <cmath>
#include <string>

namespace {

// The lines of a text split at its line ends (CR LF, or LF alone).
std::vector<std::string> SplitLines(const CString& text)
{
    // Blank lines inside the text are kept, because m_line counts them. A line end at the very end
    // adds no extra line: "a=1\r\nb=2\r\n" gives two lines.
    std::vector<std::string> lines;
    std::string line;
    for (char c : std::string(text)) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

int CEquationEditorDlg::SliderPosition(double value, double min, double max)
{
    // A range whose ends are equal (which the range dialog lets through when the value sits on
    // both) has no inside: the thumb stays at the start rather than at 0/0.
    const double span = max - min;
    if (!(span != 0) || !std::isfinite(span)) return 0;
    // The cast drops the fraction: 5 in a range of 0.5 to 50 gives 4.5 * 1000 / 49.5 = 90.9, so
    // position 90. OnSliderDraw does the reverse, and a value sent through both can come back
    // slightly changed.
    const double position = (value - min) * kSliderPositions / span;
    if (!std::isfinite(position)) return 0;
    return static_cast<int>(position);
}

int CEquationEditorDlg::ParameterGroups() const
{
    // Parameters beyond the fifth get no group at first, but FillParControls lists them in the
    // combo boxes, where they can be picked.
    return std::min(static_cast<int>(m_parameters.size()), static_cast<int>(kGroups));
}

void CEquationEditorDlg::SetCodeFont()
{
    // The font is created once and kept as a member, since a window doesn't copy the font it is
    // given and the font must outlive its use there.
    if (!m_codeFont.GetSafeHandle())
        m_codeFont.CreateFont(17, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    if (CWnd* code = GetDlgItem(IDC_CODE)) {
        code->SetFont(&m_codeFont);
        code->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(12, 12));
    }
}

// All five groups are touched, while FillParControls shows only those in use. Hiding everything
// first is therefore what removes groups left from a text with more parameters.
void CEquationEditorDlg::ShowParControls(int command)
{
    for (int i = 0; i < kGroups; ++i)
        for (int id : {kComboIds[i], kValueIds[i], kRangeIds[i], kSliderIds[i]})
            if (CWnd* item = GetDlgItem(id)) item->ShowWindow(command);
    for (int id : {IDC_PARAMETER_LABEL, IDC_VALUE_LABEL})
        if (CWnd* item = GetDlgItem(id)) item->ShowWindow(command);
}

bool CEquationEditorDlg::GetParameters()
{
    m_parameters.clear();
    CString text;
    // The box is preferred to m_code so that fresh typing counts. RewriteParameterLine reads the
    // same source, which keeps the line numbers stored here valid there.
    if (CWnd* code = GetDlgItem(IDC_CODE)) code->GetWindowText(text);
    else text = m_code;
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = std::string(DeleteSpacesAndTabs(CString(lines[i].c_str())));
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        // A line needs exactly one '=' with something after it, so "a = b = 2" and "return x" are
        // passed over.
        if (eq == std::string::npos || eq + 1 == line.size() || line.find('=', eq + 1) != std::string::npos) continue;
        double value = 0;
        if (!ElectToNumb(CString(line.substr(eq + 1).c_str()), value)) continue;
        CParameter p;
        p.m_name = CString(line.substr(0, eq).c_str());
        p.m_value = value;
        // The first range spans a factor of ten each way: 5 gets 0.5 to 50. For 0 that would be an
        // empty range, so it gets -10 to 10 instead.
        p.m_max = value == 0 ? value + 10 : 10 * value;
        p.m_min = value == 0 ? value - 10 : value / 10;
        p.m_line = static_cast<int>(i);
        m_parameters.push_back(p);
    }
    return !m_parameters.empty();
}

void CEquationEditorDlg::FillParControls()
{
    for (int id : {IDC_PARAMETER_LABEL, IDC_VALUE_LABEL})
        if (CWnd* item = GetDlgItem(id)) item->ShowWindow(SW_SHOW);
    for (int i = 0; i < ParameterGroups(); ++i) {
        CParControl& group = m_parControls[i];
        const CParameter& p = m_parameters[static_cast<size_t>(i)];
        group.m_combo.ResetContent();
        for (int id : {kComboIds[i], kValueIds[i], kRangeIds[i], kSliderIds[i]})
            if (CWnd* item = GetDlgItem(id)) item->ShowWindow(SW_SHOW);
        // Every parameter goes in, in list order. SelectParameter uses the selected row as an
        // index into m_parameters, so the box must keep this order.
        for (const CParameter& q : m_parameters) group.m_combo.AddString(q.m_name);
        group.m_combo.SetCurSel(i);
        group.m_selected = i;
        group.m_valueText = NumbToElect(p.m_value, true);
        SetDlgItemText(kValueIds[i], group.m_valueText);
        group.m_slider.SetRange(0, kSliderPositions);
        // With -1 the next draw notice only compiles. Otherwise it would recompute the value from
        // the truncated position, and an untouched 5 in 0.5 to 50 would turn into 49.5 * 90 / 1000
        // + 0.5 = 4.955 in the text.
        group.m_lastPos = -1;
        group.m_slider.SetPos(SliderPosition(p.m_value, p.m_min, p.m_max));
    }
}

void CEquationEditorDlg::SelectParameter(int c)
{
    CParControl& group = m_parControls[c];
    const int k = group.m_combo.GetCurSel();
    if (k < 0 || k == group.m_selected || k >= static_cast<int>(m_parameters.size())) return;
    // A parameter belongs to one group at a time, or two sliders would rewrite the same line. The
    // group that held it is emptied and disabled, and its m_selected of -1 makes its handlers
    // return early.
    for (int i = 0; i < ParameterGroups(); ++i) {
        CParControl& other = m_parControls[i];
        if (i == c || other.m_selected != k) continue;
        other.m_combo.SetCurSel(-1);
        other.m_selected = -1;
        other.m_valueText = "";
        SetDlgItemText(kValueIds[i], "");
        for (int id : {kValueIds[i], kRangeIds[i], kSliderIds[i]}) EnableItem(id, false);
        other.m_lastPos = -1;
        other.m_slider.SetPos(0);
        break;
    }
    const CParameter& p = m_parameters[static_cast<size_t>(k)];
    group.m_selected = k;
    // This group may itself have been emptied by an earlier pick elsewhere, so its controls are
    // enabled again.
    for (int id : {kValueIds[c], kRangeIds[c], kSliderIds[c]}) EnableItem(id, true);
    group.m_valueText = NumbToElect(p.m_value, true);
    SetDlgItemText(kValueIds[c], group.m_valueText);
    group.m_lastPos = -1;
    group.m_slider.SetPos(SliderPosition(p.m_value, p.m_min, p.m_max));
}

void CEquationEditorDlg::OnSliderDraw(int c)
{
    CParControl& group = m_parControls[c];
    if (group.m_selected < 0) return;
    const int position = group.m_slider.GetPos();
    // Draw notices also come from plain repaints; only a changed position leads to a new value and
    // a compile.
    if (position == group.m_lastPos) return;
    if (group.m_lastPos != -1) {
        CParameter& p = m_parameters[static_cast<size_t>(group.m_selected)];
        // Position 500 in a range of 0.5 to 50 gives 49.5 * 500 / 1000 + 0.5 = 25.25.
        p.m_value = (p.m_max - p.m_min) * position / kSliderPositions + p.m_min;
        group.m_valueText = NumbToElect(p.m_value, true);
        SetDlgItemText(kValueIds[c], group.m_valueText);
        RewriteParameterLine(group.m_valueText, group.m_selected);
    }
    // Stored before compiling, so that a draw notice arriving while Recompile runs finds the
    // position unchanged and returns.
    group.m_lastPos = position;
    Recompile();
}

void CEquationEditorDlg::ApplyTypedValue(int a)
{
    CParControl& group = m_parControls[a];
    if (group.m_selected < 0) return;
    GetDlgItemText(kValueIds[a], group.m_valueText);
    double value = 0;
    // On a refusal the parameter, the slider and the program text keep their former value.
    if (!ElectToNumb(group.m_valueText, value)) {
        AfxMessageBox("Please, set a valid number in Value box and try again.", MB_OK);
        return;
    }
    CParameter& p = m_parameters[static_cast<size_t>(group.m_selected)];
    if (value < p.m_min) {
        AfxMessageBox("The value introduced is smaller than the minimum.\nIt will be set to the minimum.",
                      MB_OK | MB_ICONINFORMATION);
        value = p.m_min;
        group.m_valueText = NumbToElect(value, true);
    }
    if (value > p.m_max) {
        AfxMessageBox("The value introduced is greater than the maximum.\nIt will be set to the maximum.",
                      MB_OK | MB_ICONINFORMATION);
        value = p.m_max;
        group.m_valueText = NumbToElect(value, true);
    }
    SetDlgItemText(kValueIds[a], group.m_valueText);
    p.m_value = value;
    group.m_lastPos = -1;
    group.m_slider.SetPos(SliderPosition(p.m_value, p.m_min, p.m_max));
    RewriteParameterLine(group.m_valueText, group.m_selected);
    Recompile();
    // The position now counts as seen, so a later repaint doesn't replace the typed value with one
    // computed from the slider. In 0.5 to 50, a typed 7 sits at position 131, which would read
    // back as 6.9845.
    group.m_lastPos = group.m_slider.GetPos();
}

void CEquationEditorDlg::ModifyParameterRange(int c)
{
    CParControl& group = m_parControls[c];
    if (group.m_selected < 0) return;
    CParameter& p = m_parameters[static_cast<size_t>(group.m_selected)];
    CModifyRangeDlg dialog(this);
    dialog.m_maximumText = NumbToElect(p.m_max, true);
    dialog.m_minimumText = NumbToElect(p.m_min, true);
    dialog.m_currentValue = p.m_value;
    if (dialog.DoModal() != IDOK) return;
    double max = p.m_max, min = p.m_min;
    ElectToNumb(dialog.m_maximumText, max);
    ElectToNumb(dialog.m_minimumText, min);
    p.m_max = max;
    p.m_min = min;
    group.m_valueText = NumbToElect(p.m_value, true);
    SetDlgItemText(kValueIds[c], group.m_valueText);
    group.m_lastPos = -1;
    // The value stays and the thumb moves: 5 goes from position 90 in 0.5 to 50 to position 500 in
    // 0 to 10.
    group.m_slider.SetPos(SliderPosition(p.m_value, p.m_min, p.m_max));
    RewriteParameterLine(group.m_valueText, group.m_selected);
    Recompile();
    group.m_lastPos = group.m_slider.GetPos();
}

void CEquationEditorDlg::RewriteParameterLine(const CString& valueText, int parameter)
{
    const CParameter& p = m_parameters[static_cast<size_t>(parameter)];
    CString text;
    if (CWnd* code = GetDlgItem(IDC_CODE)) code->GetWindowText(text);
    else text = m_code;
    std::vector<std::string> lines = SplitLines(text);
    const size_t at = static_cast<size_t>(p.m_line);
    // m_line dates from the last GetParameters. If the text has since become shorter than that,
    // nothing is written.
    if (at >= lines.size()) return;
    // The whole line is replaced, in the form "name = value". One line stays one line, so the
    // m_line of the other parameters remains right.
    lines[at] = std::string(p.m_name) + " = " + std::string(valueText);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A multi-line edit box needs CR LF to break a line, so texts split at LF alone are joined
        // with both.
        if (i) joined += "\r\n";
        joined += lines[i];
    }
    m_code = CString(joined.c_str());
    m_settingCode++;
    SetDlgItemText(IDC_CODE, m_code);
    m_settingCode--;
}

BOOL CEquationEditorDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Only the groups in use are matched; other commands go on to the base class.
    for (int i = 0; i < ParameterGroups(); ++i) {
        if (id == kRangeIds[i] && code == BN_CLICKED) {
            ModifyParameterRange(i);
            return TRUE;
        }
        if (id == kComboIds[i] && code == CBN_SELCHANGE) {
            SelectParameter(i);
            return TRUE;
        }
    }
    return CGraphicsDlg::OnCommand(wParam, lParam);
}

BOOL CEquationEditorDlg::PreTranslateMessage(MSG* msg)
{
    // Enter in a value box applies the value. Returning TRUE consumes the key, which would
    // otherwise go on to the dialog and could press its default button.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        CWnd* focus = CWnd::GetFocus();
        for (int i = 0; i < ParameterGroups(); ++i) {
            if (focus && focus == GetDlgItem(kValueIds[i])) {
                ApplyTypedValue(i);
                return TRUE;
            }
        }
    }
    return CGraphicsDlg::PreTranslateMessage(msg);
}

void CEquationEditorDlg::OnParSliderDraw(UINT id, NMHDR*, LRESULT* result)
{
    // For a custom-draw notice, 0 tells the control to go on with its own drawing.
    if (result) *result = 0;
    for (int i = 0; i < ParameterGroups(); ++i)
        if (static_cast<int>(id) == kSliderIds[i]) OnSliderDraw(i);
}

void CEquationEditorDlg::OnSelectParameters()
{
    // Hidden first, so that a text that is refused or has no parameters leaves no groups of an
    // earlier text on screen.
    ShowParControls(SW_HIDE);
    if (!Evaluate()) return;
    // GetParameters has to run before FillParControls, which reads the list it builds and resets
    // each used group's index into it.
    if (!GetParameters()) AfxMessageBox("The equation does not have any parameter", MB_OK);
    else FillParControls();
}
