/*
 * Connects the controls of a modeless window to a parameter sweep session. Most handlers follow
 * one path: ReadControls copies the controls into the session, a session method acts, and
 * ShowState writes the result back. Reading first matters, since showing overwrites whatever was
 * typed. The session's lastPosition separates slider moves made by the user from those made by the
 * code. SetDocument must come before Create, because OnInitDialog builds the session from the
 * document. The object deletes itself once its window is destroyed, so it has to be created with
 * new.
 */
#include "tools/ui/AdjusPar.h"

#include "tools/SweepMaps.h"

#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/DataExchange.h"

namespace {

using W = CAdjusPar;

// Row i starts at 112 + 15 * i. Row 11 starts at 277 and, being 12 high, ends at 289, inside the
// tab control, which ends at 64 + 242 = 306.
constexpr int kRowTop = 112, kRowStep = 15;

// Runs during static initialisation, when kTemplate is built; the row tables and sizes it reads
// are compile-time constants. The order of the controls is also the Tab key order, which is why
// the buttons and the slider are appended after the rows.
std::vector<dv::DialogControl> Controls()
{
    std::vector<dv::DialogControl> c = {
        dv::rc::LTEXT("Loop to be modified", IDC_STATIC, 7, 7, 100, 8),
        dv::rc::COMBOBOX(W::IDC_LOOP_TO_MODIFY, 7, 17, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        dv::rc::LTEXT("Loop to be shown", IDC_STATIC, 124, 7, 100, 8),
        dv::rc::COMBOBOX(W::IDC_LOOP_TO_SHOW, 124, 17, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        dv::rc::AUTOCHECKBOX("Calculate compensator", W::IDC_CALCULATE, 7, 36, 150, 10),
        dv::rc::AUTOCHECKBOX("Calculate inner compensator", W::IDC_CALCULATE_INNER, 7, 49, 150, 10),
        dv::rc::CONTROL("Tab1", W::IDC_TABS, WC_TABCONTROL, WS_TABSTOP, 7, 64, 228, 242),
        dv::rc::EDITTEXT(W::IDC_DESCRIPTION, 14, 82, 214, 12, ES_AUTOHSCROLL | ES_READONLY),
        dv::rc::LTEXT("Variation (%)", W::IDC_VARIATION_LABEL, 14, 98, 50, 8),
        dv::rc::EDITTEXT(W::IDC_VARIATION, 66, 96, 30, 12, ES_AUTOHSCROLL),
        dv::rc::LTEXT("Value", W::IDC_VALUE_LABEL, 90, 100, 44, 8),
        dv::rc::LTEXT("Minimum", W::IDC_MINIMUM_LABEL, 137, 100, 44, 8),
        dv::rc::LTEXT("Maximum", W::IDC_MAXIMUM_LABEL, 184, 100, 44, 8),
    };
    for (int i = 0; i < sweep::kRowCount; ++i) {
        const int y = kRowTop + i * kRowStep;
        const int* ids = W::kRowIds[i];
        // Only the first radio opens a group, so the radios of all rows belong together and
        // Windows clears the others when one is clicked.
        c.push_back(dv::rc::AUTORADIOBUTTON("", ids[0], 14, y + 1, 74, 10, i == 0 ? WS_GROUP | WS_TABSTOP : 0));
        c.push_back(dv::rc::EDITTEXT(ids[1], 90, y, 44, 12, ES_AUTOHSCROLL));
        c.push_back(dv::rc::EDITTEXT(ids[2], 137, y, 44, 12, ES_AUTOHSCROLL));
        c.push_back(dv::rc::EDITTEXT(ids[3], 184, y, 44, 12, ES_AUTOHSCROLL));
    }
    const std::vector<dv::DialogControl> tail = {
        dv::rc::EDITTEXT(W::IDC_MESSAGE, 7, 312, 228, 26, ES_MULTILINE | ES_READONLY),
        dv::rc::PUSHBUTTON("&Apply", W::IDC_APPLY, 7, 356, 50, 14),
        dv::rc::PUSHBUTTON("&Help", W::IDC_HELP_BUTTON, 63, 356, 50, 14),
        dv::rc::PUSHBUTTON("&Cancel", IDCANCEL, 129, 356, 50, 14),
        dv::rc::DEFPUSHBUTTON("&OK", IDOK, 185, 356, 50, 14),
        dv::rc::CONTROL("", W::IDC_SLIDER, TRACKBAR_CLASS, TBS_VERT | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 243, 7, 18,
                        363),
    };
    c.insert(c.end(), tail.begin(), tail.end());
    return c;
}

const dv::DialogTemplate kTemplate = {
    W::IDD,
    "Parametric sweep",
    0, 0, 268, 381,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    Controls(),
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

const char* const kTabNames[4] = {"General data", "Plant", "Sensor", "Compensator"};

// The row of a control id and its column (0 radio, 1 value, 2 minimum, 3 maximum); -1 elsewhere.
int RowOf(UINT id, int* column = nullptr)
{
    // Id 1201, for example, is found in row 2 at column 2, the minimum. When nothing matches,
    // *column is left untouched. The handlers need this lookup because their message map ranges
    // also cover ids outside the rows, such as the tab control's 1215.
    for (int i = 0; i < sweep::kRowCount; ++i)
        for (int k = 0; k < 4; ++k)
            if (W::kRowIds[i][k] == static_cast<int>(id)) {
                if (column) *column = k;
                return i;
            }
    return -1;
}

} // namespace

IMPLEMENT_DYNAMIC(CAdjusPar, CDialog)

BEGIN_MESSAGE_MAP(CAdjusPar, CDialog)
    ON_WM_CTLCOLOR()
    ON_NOTIFY(TCN_SELCHANGE, CAdjusPar::IDC_TABS, &CAdjusPar::OnTabChange)
    ON_NOTIFY(NM_CUSTOMDRAW, CAdjusPar::IDC_SLIDER, &CAdjusPar::OnSliderCustomDraw)
    ON_WM_VSCROLL()
    ON_CBN_SELCHANGE(CAdjusPar::IDC_LOOP_TO_MODIFY, &CAdjusPar::OnLoopToModifyChange)
    ON_CBN_SELCHANGE(CAdjusPar::IDC_LOOP_TO_SHOW, &CAdjusPar::OnLoopToShowChange)
    ON_BN_CLICKED(CAdjusPar::IDC_APPLY, &CAdjusPar::OnApply)
    ON_BN_CLICKED(CAdjusPar::IDC_HELP_BUTTON, &CAdjusPar::OnHelp)
    ON_CONTROL_RANGE(BN_CLICKED, 1191, 1754, &CAdjusPar::OnSelectRow)
    ON_CONTROL_RANGE(EN_CHANGE, 1183, 1758, &CAdjusPar::OnRowEditChange)
END_MESSAGE_MAP()

void CAdjusPar::SetDocument(CCtrolDoc* doc, int structure, int loop)
{
    // The document is kept as a plain pointer and not owned. OnInitDialog dereferences it, so it
    // must not be null when Create runs.
    m_doc = doc;
    m_structure = structure;
    m_loop = loop;
}

BOOL CAdjusPar::Create(CWnd* parent)
{
    if (!CDialog::Create(IDD, parent)) return FALSE;
    // The template has no WS_VISIBLE style, so the window stays hidden until it is shown here.
    // OnInitDialog has already run by then.
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CAdjusPar::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // The callback is a member, so it must run before the delete and must not delete this object
    // itself. Nothing may touch a member after the delete.
    if (m_onGone) m_onGone();
    delete this;
}

// Serves both directions: UpdateData(TRUE) fills the session from the controls, and
// UpdateData(FALSE) fills the controls from the session.
void CAdjusPar::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SLIDER, m_slider);
    DDX_Control(dx, IDC_TABS, m_tabs);
    if (!m_session) return;
    for (int i = 0; i < sweep::kRowCount; ++i) {
        sweep::RowTexts& t = m_session->rows[static_cast<size_t>(i)];
        DDX_Text(dx, kRowIds[i][1], t.value);
        DDX_Text(dx, kRowIds[i][2], t.minimum);
        DDX_Text(dx, kRowIds[i][3], t.maximum);
    }
    // The description goes through a local copy, so reading the controls does not write it back
    // into the session.
    CString description = m_session->Description();
    DDX_Text(dx, IDC_DESCRIPTION, description);
    DDX_Text(dx, IDC_MESSAGE, m_session->message);
    // DDX_Check works on an int while the session's flags are used as booleans, hence the detour
    // through two locals.
    int outer = m_session->calculateOuter ? 1 : 0, inner = m_session->calculateInner ? 1 : 0;
    DDX_Check(dx, IDC_CALCULATE, outer);
    DDX_Check(dx, IDC_CALCULATE_INNER, inner);
    m_session->calculateOuter = outer != 0;
    m_session->calculateInner = inner != 0;
}

void CAdjusPar::ReadControls()
{
    if (m_session) UpdateData(TRUE);
}

// The texts and the slider as the session holds them.
void CAdjusPar::ShowState()
{
    // Writing the edits raises EN_CHANGE at once. Without this flag OnRowEditChange would take the
    // window's own texts for typing and disable the slider.
    m_showing = true;
    UpdateData(FALSE);
    m_showing = false;
    // Repainting the thumb sends a custom draw notice that ends in SliderStep. RebuildRows,
    // OnApply and OnSelectRow set lastPosition to this position beforehand, so the move is not
    // taken as a step.
    m_slider.SetPos(m_session->sliderPosition);
    m_slider.EnableWindow(m_session->sliderEnabled);
    for (int i = 0; i < sweep::kRowCount; ++i)
        CheckDlgButton(kRowIds[i][0], i == m_session->selectedRow ? BST_CHECKED : BST_UNCHECKED);
    // The box's colour depends on whether there is a message, so it is repainted for OnCtlColor to
    // choose again.
    if (CWnd* message = GetDlgItem(IDC_MESSAGE)) message->Invalidate();
}

BOOL CAdjusPar::OnInitDialog()
{
    // The session must exist before CDialog::OnInitDialog, which calls DoDataExchange to fill the
    // controls from it.
    m_session = std::make_unique<sweep::ParamSweepSession>(*m_doc, m_structure, m_loop);
    m_session->variation = 50;
    m_session->selectedRow = 0;
    // The brushes are made once and kept as members, because Windows still uses the handle after
    // OnCtlColor has returned it.
    m_redBrush.CreateSolidBrush(kLightRed);
    m_faceBrush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    CDialog::OnInitDialog();
    m_slider.SetRange(0, sweep::kParamSteps, TRUE);
    // A key moves the value by a hundredth of the row's range, a page key by a tenth: one
    // position (a ten-thousandth) is too small a step to see in the panes.
    m_slider.SetLineSize(sweep::kParamSteps / 100);
    m_slider.SetPageSize(sweep::kParamSteps / 10);
    // This position lasts only until RebuildRows, whose ShowState sets the session's own.
    m_slider.SetPos(5000);

    // Both loop combos name the loops the design has.
    for (int id : {IDC_LOOP_TO_MODIFY, IDC_LOOP_TO_SHOW}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        combo->ResetContent();
        if (m_structure == 1) {
            combo->AddString("Single loop");
            combo->SetCurSel(0);
        } else if (m_structure == 2) {
            // The order matters: index 0 is the outer loop and 1 the inner, the same numbering as
            // m_loop and the value given to SetLoop.
            combo->AddString("Outer loop");
            combo->AddString("Inner loop");
            combo->SetCurSel(m_loop);
        }
    }
    // The tab index is passed to the session's SetTab as it is, so the tabs must keep this order.
    // Only the caption of the last one changes for peak current.
    for (int i = 0; i < 4; ++i)
        m_tabs.InsertItem(i, i == 3 && m_session->PeakCurrent() ? "Modulator" : kTabNames[i]);
    m_tabs.SetCurSel(0);
    RebuildRows();
    GetDlgItem(IDC_VARIATION_LABEL)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_VARIATION)->ShowWindow(SW_HIDE);
    // The first paint reports the slider's position, the one RebuildRows remembered: opening the
    // window is no step, and the design stays as it was (a step at the value shown would design
    // the loop again for the rounded text of its design point).
    if (m_structure == 1) {
        GetDlgItem(IDC_CALCULATE_INNER)->EnableWindow(FALSE);
    } else if (m_structure == 2) {
        SetDlgItemText(IDC_CALCULATE, "Calculate outer regulator");
    }
    // RebuildRows has already shown the state once. The flags are cleared after that, so ShowState
    // has to run again to clear the check boxes.
    m_session->calculateOuter = m_session->calculateInner = false;
    ShowState();

    // Without a parent: centred in the work area.
    CenterWindow();
    return TRUE;
}

void CAdjusPar::RebuildRows()
{
    // Typed texts must have been read before this point, because ShowState below overwrites every
    // row's edits.
    m_session->RebuildRows();
    // The thumb moved to the first row's value: that is no step of the sweep.
    m_session->lastPosition = m_session->sliderPosition;
    ShowRows();
    EnableRowEdits(0);
    ShowState();
}

void CAdjusPar::ShowRows()
{
    // Stays false when no row is shown; the column headings are then hidden too.
    bool any = false;
    for (int i = 0; i < sweep::kRowCount; ++i) {
        const bool shown = m_session->RowShown(i);
        any = any || shown;
        SetDlgItemText(kRowIds[i][0], m_session->Labels()[static_cast<size_t>(i)]);
        for (int k = 0; k < 4; ++k) GetDlgItem(kRowIds[i][k])->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
    SetDlgItemText(IDC_VALUE_LABEL, "Value");
    for (int id : {IDC_VALUE_LABEL, IDC_MINIMUM_LABEL, IDC_MAXIMUM_LABEL})
        GetDlgItem(id)->ShowWindow(any ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_DESCRIPTION)->ShowWindow(m_session->Tab() == sweep::kTabGeneral ? SW_HIDE : SW_SHOW);
}

// Only the selected row's range is editable.
void CAdjusPar::EnableRowEdits(int row)
{
    // Column 0, the radio, is skipped, so a row whose edits are disabled can still be picked.
    for (int i = 0; i < sweep::kRowCount; ++i)
        for (int k = 1; k < 4; ++k) GetDlgItem(kRowIds[i][k])->EnableWindow(i == row);
}

void CAdjusPar::OnTabChange(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    // The edits still hold the old tab's rows here. Read after SetTab, they would land in the rows
    // of the new tab.
    ReadControls();
    m_session->SetTab(m_tabs.GetCurSel());
    RebuildRows();
}

void CAdjusPar::OnLoopToModifyChange()
{
    ReadControls();
    const int selection = static_cast<CComboBox*>(GetDlgItem(IDC_LOOP_TO_MODIFY))->GetCurSel();
    // GetCurSel gives -1 when nothing is selected, and a single loop design has no other loop to
    // switch to. The rows are rebuilt in either case.
    if (m_structure == 2 && selection >= 0) m_session->SetLoop(selection);
    RebuildRows();
}

void CAdjusPar::OnLoopToShowChange()
{
    // The rows belong to the loop being modified, so nothing is read or rebuilt here.
    m_session->ShowLoop(static_cast<CComboBox*>(GetDlgItem(IDC_LOOP_TO_SHOW))->GetCurSel());
}

void CAdjusPar::OnApply()
{
    ReadControls();
    m_session->Apply(true, true);
    // The position left by Apply counts as taken, so showing it does not start another step.
    m_session->lastPosition = m_session->sliderPosition;
    ShowState();
    FocusRefusedText();
}

// A refused row keeps what was typed; the focus goes to the text the refusal named.
void CAdjusPar::FocusRefusedText()
{
    const int column = m_session->refusedColumn;
    const int row = m_session->selectedRow;
    if (column < 0 || row < 0 || row >= sweep::kRowCount) return;
    // The refused column counts from the value, and the + 1 skips the radio. Row 0 with
    // refusedColumn 1 gives id 1199, its minimum edit, whose text is then selected whole.
    if (CWnd* edit = GetDlgItem(kRowIds[row][column + 1])) {
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
}

void CAdjusPar::OnSelectRow(UINT id)
{
    int column = -1;
    const int row = RowOf(id, &column);
    if (row < 0 || column != 0) return;
    // Stores what was typed in the row being left before the session moves to the new one.
    ReadControls();
    EnableRowEdits(row);
    m_session->SelectRow(row);
    // Moving the thumb to the row's value is no step of the sweep.
    m_session->lastPosition = m_session->sliderPosition;
    ShowState();
}

void CAdjusPar::OnRowEditChange(UINT id)
{
    if (m_showing || !m_session || RowOf(id) < 0) return;
    m_session->RowEdited();
    // The slider is disabled directly and not through ShowState, which would rewrite the edit
    // while the user is typing. The next ShowState sets it again from sliderEnabled.
    m_slider.EnableWindow(FALSE);
}

void CAdjusPar::OnSliderCustomDraw(NMHDR*, LRESULT* result)
{
    // Zero is CDRF_DODEFAULT: the slider draws itself, and the notice serves only as a sign that
    // the thumb may have moved.
    if (result) *result = 0;
    SliderStep();
}

// Every move of the thumb (a key, a page, a drag) is a step of the sweep at once, so that no key
// press is lost between two repaints; the repaint notice after it finds the position taken.
void CAdjusPar::OnVScroll(UINT code, UINT, CScrollBar* bar)
{
    // bar is null when the message comes from a window's own scroll bar. SB_ENDSCROLL only reports
    // the release of the key or button, after the moves themselves have been handled.
    if (!bar || bar->GetDlgCtrlID() != IDC_SLIDER || code == SB_ENDSCROLL) return;
    SliderStep();
}

void CAdjusPar::SliderStep()
{
    if (!m_session || !m_slider.GetSafeHwnd()) return;
    const int position = m_slider.GetPos();
    // Ends the loop of a step repainting the thumb and the repaint asking for a step. With
    // lastPosition at 5000, a repaint at 5000 does nothing, while a move to 5100 is a step.
    if (position == m_session->lastPosition) return;
    // Takes in the current texts and check boxes before the session calculates at the new
    // position.
    ReadControls();
    m_session->SliderAt(position);
    ShowState();
}

HBRUSH CAdjusPar::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (!wnd || wnd->GetDlgCtrlID() != IDC_MESSAGE || !m_session) return brush;
    const bool failed = !m_session->message.IsEmpty();
    // This colours only the area behind the letters and the returned brush the rest of the box, so
    // both must have the same colour.
    dc->SetBkColor(failed ? kLightRed : GetSysColor(COLOR_BTNFACE));
    return failed ? m_redBrush : m_faceBrush;
}

void CAdjusPar::OnHelp() { OpenHelpTopic(kHelpTopic); }

void CAdjusPar::OnOK()
{
    ReadControls();
    if (m_session->Ok()) {
        // DestroyWindow leads to PostNcDestroy, which deletes this object, so the handler must
        // return without touching a member. CDialog::OnOK is not used, as its EndDialog would only
        // hide a modeless window.
        DestroyWindow();
        return;
    }
    ShowState();
    FocusRefusedText();
}

void CAdjusPar::OnCancel()
{
    // The session must be cancelled first, because it is gone with the object after DestroyWindow.
    m_session->Cancel();
    DestroyWindow();
}
