/*
 * Runs a modal dialog that sweeps one number inside the equation text of a plant or sensor and
 * recalculates the loop as it changes. EnableSweep splits the text around the selected line and
 * fills the value boxes. After that the slider or a typed value puts a new number into the split,
 * writes the whole text to the edit box and applies it to the document. An empty m_name means no
 * sweep is set up, and the value buttons then refuse. The text each source first had is kept, so
 * that Reset and Cancel can put it back.
 */
#include "tools/ui/ScodeParSweep.h"

#include "tools/SweepMaps.h"
#include "tools/ui/ModifyRangeDlg.h"

#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "shell/dialogkit/Editor_Rich.h"
#include "shell/dialogkit/RECManager.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/DataExchange.h"

#include <cstring>

namespace {

using W = CScodeParSweep;

// Plant carries WS_GROUP and Sensor follows it directly, which makes the two one radio group in
// that order. ES_NOHIDESEL keeps the selected assignment visible once the focus moves to a button.
const dv::DialogTemplate kTemplate = {
    W::IDD,
    "Source code parametric sweep",
    0, 0, 362, 418,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        dv::rc::AUTORADIOBUTTON("Plant", W::IDC_PLANT, 7, 7, 50, 10, WS_GROUP | WS_TABSTOP),
        dv::rc::AUTORADIOBUTTON("Sensor", W::IDC_SENSOR, 62, 7, 50, 10),
        dv::rc::PUSHBUTTON("Editor...", W::IDC_EDITOR, 190, 5, 60, 14),
        dv::rc::PUSHBUTTON("Apply source code", W::IDC_APPLY_SOURCE, 256, 5, 76, 14),
        dv::rc::PUSHBUTTON(">", W::IDC_SIZE, 338, 5, 17, 14),
        dv::rc::CONTROL("", W::IDC_SOURCE, "RichEdit20A",
                        ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                        7, 24, 348, 232),
        dv::rc::PUSHBUTTON("Enable sweeping according to the parameter selected", W::IDC_ENABLE, 7, 262, 200, 14),
        dv::rc::AUTOCHECKBOX("Calculate compensator", W::IDC_CALCULATE, 220, 264, 110, 10),
        dv::rc::LTEXT("Parameter", IDC_STATIC, 7, 284, 70, 8),
        dv::rc::EDITTEXT(W::IDC_PARAMETER, 7, 294, 70, 12, ES_AUTOHSCROLL | ES_READONLY),
        dv::rc::LTEXT("Minimum value", IDC_STATIC, 84, 284, 70, 8),
        dv::rc::EDITTEXT(W::IDC_MINIMUM, 84, 294, 70, 12, ES_AUTOHSCROLL | ES_READONLY),
        dv::rc::LTEXT("Value", IDC_STATIC, 161, 284, 70, 8),
        dv::rc::EDITTEXT(W::IDC_VALUE, 161, 294, 70, 12, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Maximum value", IDC_STATIC, 238, 284, 70, 8),
        dv::rc::EDITTEXT(W::IDC_MAXIMUM, 238, 294, 70, 12, ES_AUTOHSCROLL | ES_READONLY),
        dv::rc::PUSHBUTTON("Set this value", W::IDC_SET_VALUE, 161, 312, 70, 14),
        dv::rc::PUSHBUTTON("Modify values manually", W::IDC_MODIFY_RANGE, 7, 312, 100, 14),
        dv::rc::PUSHBUTTON("Reset to initial values", W::IDC_RESET, 7, 332, 100, 14),
        dv::rc::CONTROL("", W::IDC_SLIDER, TRACKBAR_CLASS, TBS_VERT | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 330, 280, 18,
                        110),
        dv::rc::PUSHBUTTON("Help", W::IDC_HELP_BUTTON, 7, 397, 50, 14),
        dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 212, 397, 50, 14),
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 268, 397, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

// The offset in the text (CR LF line ends) of the line that holds position `p` of the box, where
// the box counts a line break as one character.
int TextOffsetOf(const CString& text, long p)
{
    // With the text "A", CR, LF, "B" and p = 2, "A" counts as one and the CR LF pair as one more,
    // so the result is 3, the offset of "B". A position past the end gives the length of the text.
    const std::string& s = text.str();
    long seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (seen >= p) return static_cast<int>(i);
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        ++seen;
    }
    return static_cast<int>(s.size());
}

// The %g format keeps six significant digits, so 1234567 becomes 1.23457e+06. During a sweep this
// rounded text is what goes into the source line.
CString Number(double value)
{
    CString text;
    text.Format("%g", value);
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(CScodeParSweep, CDialog)

BEGIN_MESSAGE_MAP(CScodeParSweep, CDialog)
    ON_WM_TIMER()
    ON_EN_CHANGE(CScodeParSweep::IDC_SOURCE, &CScodeParSweep::OnSourceChange)
    ON_BN_CLICKED(CScodeParSweep::IDC_ENABLE, &CScodeParSweep::OnEnableSweep)
    ON_NOTIFY(NM_CUSTOMDRAW, CScodeParSweep::IDC_SLIDER, &CScodeParSweep::OnSliderCustomDraw)
    ON_BN_CLICKED(CScodeParSweep::IDC_SET_VALUE, &CScodeParSweep::OnSetValue)
    ON_BN_CLICKED(CScodeParSweep::IDC_MODIFY_RANGE, &CScodeParSweep::OnModifyRange)
    ON_BN_CLICKED(CScodeParSweep::IDC_RESET, &CScodeParSweep::OnReset)
    ON_BN_CLICKED(CScodeParSweep::IDC_APPLY_SOURCE, &CScodeParSweep::OnApplySource)
    ON_BN_CLICKED(CScodeParSweep::IDC_EDITOR, &CScodeParSweep::OnEditor)
    ON_BN_CLICKED(CScodeParSweep::IDC_CALCULATE, &CScodeParSweep::OnCalculate)
    ON_BN_CLICKED(CScodeParSweep::IDC_PLANT, &CScodeParSweep::OnPlant)
    ON_BN_CLICKED(CScodeParSweep::IDC_SENSOR, &CScodeParSweep::OnSensor)
    ON_BN_CLICKED(CScodeParSweep::IDC_SIZE, &CScodeParSweep::OnSize)
    ON_BN_CLICKED(CScodeParSweep::IDC_HELP_BUTTON, &CScodeParSweep::OnHelpButton)
END_MESSAGE_MAP()

void CScodeParSweep::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SOURCE, m_editor);
    DDX_Control(dx, IDC_SLIDER, m_slider);
    // The radio value is the index within the group, so Plant gives 0 and Sensor gives 1, the same
    // numbers that InitialText and the sweep functions take. Reordering the buttons in the
    // template would swap the sources.
    DDX_Radio(dx, IDC_PLANT, m_source);
    DDX_Text(dx, IDC_SOURCE, m_sourceText);
    DDX_Text(dx, IDC_PARAMETER, m_name);
    DDX_Text(dx, IDC_MINIMUM, m_minimumText);
    DDX_Text(dx, IDC_VALUE, m_valueText);
    DDX_Text(dx, IDC_MAXIMUM, m_maximumText);
    DDX_Check(dx, IDC_CALCULATE, m_calculate);
}

BOOL CScodeParSweep::OnInitDialog()
{
    // The base call runs the data exchange, which attaches m_editor and m_slider; the lines below
    // need both controls.
    CDialog::OnInitDialog();
    SetTimer(kRecolourTimer, kRecolourPeriod, nullptr);
    // A rich edit sends EN_CHANGE only while ENM_CHANGE is in its event mask. Without it
    // OnSourceChange would not run for typed text and the timer would have nothing to recolour.
    m_editor.SetEventMask(m_editor.GetEventMask() | ENM_CHANGE);
    // An empty initial text means "not taken yet", so a text that is already there is not
    // overwritten.
    if (InitialText(m_source).IsEmpty()) InitialText(m_source) = m_sourceText;
    ShowSlider(false);
    m_editor.SendMessage(EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(10, 0));
    CHARFORMAT cf;
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR;
    std::strncpy(cf.szFaceName, CRECManager::kEquationFace, LF_FACESIZE - 1);
    // The height is in twentieths of a point, so 200 is a 10 point font.
    cf.yHeight = 200;
    cf.crTextColor = 0;
    cf.dwEffects = 0;
    m_editor.SetDefaultCharFormat(cf);
    m_textChanged = true;
    Recolour();
    return TRUE;
}

void CScodeParSweep::Recolour()
{
    CRECManager manager;
    manager.m_pControl = &m_editor;
    manager.Recolor(m_textChanged);
}

void CScodeParSweep::OnTimer(UINT_PTR id)
{
    // The period is two seconds, so typed text may stay in its old colours that long; ticks
    // without a change since then do no colouring.
    if (id == kRecolourTimer && m_textChanged) Recolour();
    CDialog::OnTimer(id);
}

void CScodeParSweep::OnSourceChange() { m_textChanged = true; }

void CScodeParSweep::ShowSlider(bool show)
{
    // The handle check lets the button methods run when the slider has no window.
    if (m_slider.GetSafeHwnd()) m_slider.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CScodeParSweep::ClearValueBoxes()
{
    m_name.Empty();
    m_minimumText.Empty();
    m_valueText.Empty();
    m_maximumText.Empty();
}

void CScodeParSweep::Recalculate()
{
    if (!m_pDoc) return;
    m_pDoc->CalcSingleLoop(m_calculate ? 0 : 1, 1);
}

// Builds the text from the parts kept in m_split, not from what the box holds, so m_split and
// m_name must come from the same EnableSweep. The box and the document both receive the result.
// Without recolour, the change notification from the box leaves the colouring to the timer, which
// keeps slider steps quick.
void CScodeParSweep::RebuildSource(const CString& valueText, bool recolour)
{
    m_sourceText = sweep::RebuildSource(m_split, m_name, valueText);
    m_editor.SetWindowText(m_sourceText);
    if (recolour) {
        m_textChanged = true;
        Recolour();
    }
    if (m_pDoc) sweep::ApplySource(*m_pDoc, m_source, m_sourceText);
}

void CScodeParSweep::EnableSweep()
{
    // Brings m_sourceText up to date with the box first, because the selection offsets below refer
    // to the text shown there.
    UpdateData(TRUE);
    long start = 0, end = 0;
    m_editor.GetSel(start, end);
    if (start == end) {
        AfxMessageBox(kSelectParameter, MB_OK);
        return;
    }
    // Only the start of the selection matters: the whole line that holds it is taken, however
    // little of the line was selected.
    m_split = sweep::SplitAroundLine(m_sourceText, TextOffsetOf(m_sourceText, start));
    CString name;
    double value = 0;
    const int code = sweep::ParseAssignment(DeleteSpacesAndTabs(m_split.line), name, value);
    if (code != sweep::kAssignmentOk) {
        AfxMessageBox(sweep::AssignmentRefusal(code), MB_OK);
        return;
    }
    m_name = name;
    m_valueText = Number(value);
    // The range spans a factor of ten each way: a value of 5 gives 0.5 to 50.
    m_minimumText = Number(value / 10);
    m_maximumText = Number(value * 10);
    UpdateData(FALSE);
    StartSlider();
}

// The three texts as numbers and the slider shown at the value.
void CScodeParSweep::StartSlider()
{
    // The numbers are read back from the texts, so the slider works with the same rounded values
    // that the boxes show.
    ElectToNumb(m_minimumText, m_minimum);
    ElectToNumb(m_valueText, m_value);
    ElectToNumb(m_maximumText, m_maximum);
    m_slider.SetRange(0, sweep::kComponentSteps, TRUE);
    // The position is stored before SetPos, so that the repaint it causes finds no difference in
    // OnSliderCustomDraw and does not count as a move by the user.
    m_lastPosition = sweep::SourcePositionFromValue(m_minimum, m_maximum, m_value);
    m_slider.SetPos(m_lastPosition);
    ShowSlider(true);
}

void CScodeParSweep::OnSliderCustomDraw(NMHDR*, LRESULT* result)
{
    // Custom draw arrives whenever the slider is painted, so it serves here as a movement signal:
    // only a position that differs from the last one counts. A result of 0 leaves the drawing to
    // the control itself.
    if (result) *result = 0;
    if (!m_slider.GetSafeHwnd() || !m_slider.IsWindowVisible()) return;
    const int position = m_slider.GetPos();
    if (position != m_lastPosition) SliderMoved(position);
}

void CScodeParSweep::SliderMoved(int position)
{
    // Stored before the rest, so that a repaint during the work below does not handle the same
    // position a second time.
    m_lastPosition = position;
    m_value = sweep::SourceValueFromPosition(m_minimum, m_maximum, position);
    m_valueText = Number(m_value);
    SetDlgItemText(IDC_VALUE, m_valueText);
    RebuildSource(m_valueText, false);
    UpdateWindow();
    Recalculate();
}

void CScodeParSweep::SetThisValue()
{
    UpdateData(TRUE);
    if (m_name.IsEmpty()) {
        AfxMessageBox(kNoParameter, MB_OK);
        return;
    }
    double value = 0;
    if (!ElectToNumb(m_valueText, value)) {
        AfxMessageBox(kBadValue, MB_OK);
        return;
    }
    m_valueText = Number(value);
    // The old range need not contain the typed value, so it is dropped and the slider hidden.
    // m_name and m_split stay, which lets the user set further values or enter a new range.
    m_minimumText.Empty();
    m_maximumText.Empty();
    ShowSlider(false);
    UpdateData(FALSE);
    RebuildSource(m_valueText, true);
    Recalculate();
}

void CScodeParSweep::OnModifyRange()
{
    UpdateData(TRUE);
    if (m_name.IsEmpty()) {
        AfxMessageBox(kNoParameter, MB_OK);
        return;
    }
    CModifyRangeDlg range(this);
    range.m_maximumText = m_maximumText;
    range.m_minimumText = m_minimumText;
    ElectToNumb(m_valueText, range.m_currentValue);
    // Cancelling the range dialog leaves the boxes and the slider as they were.
    if (range.DoModal() != IDOK) return;
    m_maximumText = range.m_maximumText;
    m_minimumText = range.m_minimumText;
    m_valueText = Number(range.m_currentValue);
    UpdateData(FALSE);
    // This sets up the slider only; the source line is next rewritten when the slider moves or a
    // value is set.
    StartSlider();
}

void CScodeParSweep::ResetToInitial()
{
    m_sourceText = InitialText(m_source);
    m_editor.SetWindowText(m_sourceText);
    if (m_pDoc) sweep::ApplySource(*m_pDoc, m_source, m_sourceText);
    Recalculate();
    // With m_name empty, the old split can no longer be used to write over the restored text.
    ClearValueBoxes();
    UpdateData(FALSE);
    ShowSlider(false);
    m_textChanged = true;
    Recolour();
}

void CScodeParSweep::ApplySourceCode()
{
    UpdateData(TRUE);
    if (m_pDoc) sweep::ApplySource(*m_pDoc, m_source, m_sourceText);
    // The applied text may differ from the one that was split, so the sweep ends here and the user
    // has to enable it again.
    ClearValueBoxes();
    UpdateData(FALSE);
    ShowSlider(false);
    Recalculate();
}

void CScodeParSweep::ChooseSource(int source)
{
    UpdateData(TRUE);
    m_source = source;
    // The new text comes from the document, so anything typed for the former source but not
    // applied is dropped. Without a document the text is empty.
    m_sourceText = m_pDoc ? sweep::SourceText(*m_pDoc, source) : CString();
    // Taken on the first visit only; a later visit may find swept text in the document, which must
    // not replace the text that Cancel restores.
    if (InitialText(source).IsEmpty()) InitialText(source) = m_sourceText;
    ClearValueBoxes();
    UpdateData(FALSE);
    ShowSlider(false);
    m_textChanged = true;
    Recolour();
}

void CScodeParSweep::OnEditor()
{
    UpdateData(TRUE);
    CEditor_Rich editor(this);
    editor.m_title = "Equation editor";
    editor.m_text = m_sourceText;
    if (editor.DoModal() != IDOK) return;
    // The edited text reaches the box only. The document keeps its old source until the text is
    // applied.
    m_sourceText = editor.m_text;
    UpdateData(FALSE);
    m_textChanged = true;
}

void CScodeParSweep::OnCalculate()
{
    UpdateData(TRUE);
    Recalculate();
}

void CScodeParSweep::OnSize()
{
    const CRect area = dv::Screen().WorkArea();
    CRect r;
    GetWindowRect(&r);
    if (m_expanded) {
        // The strip keeps its top and height and sits at the right edge: with a work area ending
        // at 1920 its left side is at 1720. The full window is centred instead, at 684 on an area
        // 1920 wide from 0.
        SetWindowPos(nullptr, area.right - kStripWidth, r.top, kStripWidth, r.Height(), SWP_NOZORDER);
        SetDlgItemText(IDC_SIZE, "<");
    } else {
        SetWindowPos(nullptr, area.left + (area.Width() - kFullWidth) / 2, area.top + (area.Height() - kFullHeight) / 2,
                     kFullWidth, kFullHeight, SWP_NOZORDER);
        SetDlgItemText(IDC_SIZE, ">");
    }
    m_expanded = !m_expanded;
}

void CScodeParSweep::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

void CScodeParSweep::OnOK()
{
    // Leaves the box's text in m_sourceText for the opener; the document is not changed here.
    UpdateData(TRUE);
    KillTimer(kRecolourTimer);
    EndDialog(IDOK);
}

void CScodeParSweep::OnCancel()
{
    // Every source whose text the dialog took goes back to it, not only the one shown now.
    if (m_pDoc) {
        for (int source : {0, 1}) {
            const CString& initial = InitialText(source);
            // Skips a source that was never shown, whose initial text is empty, and one whose text
            // is unchanged, so neither is applied again without need.
            if (!initial.IsEmpty() && sweep::SourceText(*m_pDoc, source) != initial)
                sweep::ApplySource(*m_pDoc, source, initial);
        }
        Recalculate();
    }
    KillTimer(kRecolourTimer);
    EndDialog(IDCANCEL);
}
