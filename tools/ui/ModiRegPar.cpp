/*
 * Sweeps one component of a loop's compensator at a time with a slider and recalculates the design
 * at each step. The edits, m_texts and the slider describe the same state: DoDataExchange moves
 * the texts, SyncSlider derives the position from them, and OnSliderCustomDraw derives the value
 * text from the position. Typing locks the slider until GO accepts the texts, a new range share
 * makes them valid or the other loop is chosen. SetDocument has to come before Create, because the
 * setup uses m_doc. The window deletes itself when destroyed, so it has to be allocated with new.
 */
#include "tools/ui/ModiRegPar.h"

#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "libs/pixoran/BmpPixs.h"
#include "libs/pixoran/Pixoran.h"
#include "loopdesign/DocDat.h"
#include "shell/dialogkit/PixsPicture.h"

#include "platform/ui/Brush.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Pen.h"

namespace {

using W = CModiRegPar;

// Dialog units: the top of the first component row and the distance between rows. The row with
// index 4 lies at 128 + 4 * 16 = 192.
constexpr int kGridTop = 128, kGridStep = 16;

std::vector<dv::DialogControl> Controls()
{
    static const char* const kLabels[sweep::kComponentCount] = {"R1 (Ohms)", "C1 (F)", "R2 (Ohms)", "C2 (F)", "C3 (F)"};
    std::vector<dv::DialogControl> c = {
        dv::rc::LTEXT("Value", IDC_STATIC, 64, kGridTop - 12, 46, 8),
        dv::rc::LTEXT("Minimum", IDC_STATIC, 114, kGridTop - 12, 46, 8),
        dv::rc::LTEXT("Maximum", IDC_STATIC, 164, kGridTop - 12, 46, 8),
    };
    for (int i = 0; i < sweep::kComponentCount; ++i) {
        const int y = kGridTop + i * kGridStep;
        const int* ids = W::kComponentIds[i];
        // Only the first radio button opens a group, so all of them form one choice and DDX_Radio
        // numbers them from 0 in the order of this loop. The group ends at the "Inner loop"
        // button, which opens the next one.
        c.push_back(dv::rc::AUTORADIOBUTTON(kLabels[i], ids[0], 7, y + 1, 55, 10, i == 0 ? WS_GROUP | WS_TABSTOP : 0));
        c.push_back(dv::rc::EDITTEXT(ids[1], 64, y, 46, 12, ES_AUTOHSCROLL));
        c.push_back(dv::rc::EDITTEXT(ids[2], 114, y, 46, 12, ES_AUTOHSCROLL));
        c.push_back(dv::rc::EDITTEXT(ids[3], 164, y, 46, 12, ES_AUTOHSCROLL));
    }
    const std::vector<dv::DialogControl> tail = {
        dv::rc::LTEXT("Set sweep ranges to", IDC_STATIC, 7, 214, 70, 8),
        dv::rc::COMBOBOX(W::IDC_RANGE, 80, 212, 48, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        dv::rc::AUTORADIOBUTTON("Inner loop", W::IDC_INNER_LOOP, 140, 206, 60, 10, WS_GROUP | WS_TABSTOP),
        dv::rc::AUTORADIOBUTTON("Outer loop", W::IDC_OUTER_LOOP, 140, 220, 60, 10),
        // The arrow stands beside the text, so that the button reads as the Apply of the other sweeps.
        dv::rc::CONTROL("GO", W::IDC_GO, WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, 7, 234, 40, 24),
        // What the last step applied, beside the button that applies typed values.
        dv::rc::LTEXT("", W::IDC_APPLIED, 52, 232, 164, 34),
        // OK keeps the swept components, Cancel puts back the design the sweep opened on.
        dv::rc::DEFPUSHBUTTON("OK", IDOK, 82, 272, 46, 14),
        dv::rc::PUSHBUTTON("&Cancel", IDCANCEL, 134, 272, 46, 14),
        dv::rc::PUSHBUTTON("&Help", W::IDC_HELP_BUTTON, 186, 272, 46, 14),
        dv::rc::CONTROL("", W::IDC_SLIDER, TRACKBAR_CLASS, TBS_VERT | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 220, 7, 18,
                        236),
    };
    c.insert(c.end(), tail.begin(), tail.end());
    return c;
}

const dv::DialogTemplate kTemplate = {
    W::IDD,
    "Compensator parametric sweep",
    0, 0, 242, 292,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    Controls(),
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

bool DoubleLoop(int designType)
{
    // Decides throughout the window whether m_loop picks the record and whether the two loop
    // buttons are shown.
    return designType == CCtrolDoc::kDesignDoubleLoop || designType == CCtrolDoc::kDesignPfc;
}

} // namespace

IMPLEMENT_DYNAMIC(CModiRegPar, CDialog)

BEGIN_MESSAGE_MAP(CModiRegPar, CDialog)
    ON_WM_PAINT()
    ON_CBN_SELCHANGE(CModiRegPar::IDC_RANGE, &CModiRegPar::OnRangeChange)
    ON_BN_CLICKED(CModiRegPar::IDC_GO, &CModiRegPar::OnGo)
    ON_NOTIFY(NM_CUSTOMDRAW, CModiRegPar::IDC_SLIDER, &CModiRegPar::OnSliderCustomDraw)
    ON_BN_CLICKED(1322, &CModiRegPar::OnSelectComponent)
    ON_BN_CLICKED(1323, &CModiRegPar::OnSelectComponent)
    ON_BN_CLICKED(1324, &CModiRegPar::OnSelectComponent)
    ON_BN_CLICKED(1325, &CModiRegPar::OnSelectComponent)
    ON_BN_CLICKED(1326, &CModiRegPar::OnSelectComponent)
    ON_BN_CLICKED(CModiRegPar::IDC_HELP_BUTTON, &CModiRegPar::OnHelp)
    ON_BN_CLICKED(CModiRegPar::IDC_INNER_LOOP, &CModiRegPar::OnInnerLoop)
    ON_BN_CLICKED(CModiRegPar::IDC_OUTER_LOOP, &CModiRegPar::OnOuterLoop)
    ON_CONTROL_RANGE(EN_CHANGE, 1297, 1317, &CModiRegPar::OnComponentEdit)
END_MESSAGE_MAP()

void CModiRegPar::SetDocument(CCtrolDoc* doc, int designType, int loop)
{
    m_doc = doc;
    m_designType = designType;
    m_loop = loop;
}

BOOL CModiRegPar::Create(CWnd* parent)
{
    if (!CDialog::Create(IDD, parent)) return FALSE;
    // The template has no WS_VISIBLE, so the new window stays hidden until this call.
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CModiRegPar::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // The callback runs while the object still exists. No member may be touched after the delete,
    // which is why DestroyWindow is the last call in OnOK and OnCancel.
    if (m_onGone) m_onGone();
    delete this;
}

// Gives null without a document, for a design type not listed here, or for a double loop whose
// m_loop is neither 0 nor 1. The designs with a single record ignore m_loop.
CDocDat* CModiRegPar::GetLoopRecord() const
{
    if (!m_doc) return nullptr;
    if (DoubleLoop(m_designType)) return m_loop == 0 ? &m_doc->m_outerRecord : m_loop == 1 ? &m_doc->m_innerRecord : nullptr;
    if (m_designType == CCtrolDoc::kDesignSingleLoop || m_designType == CCtrolDoc::kDesignPeakCurrentMode)
        return &m_doc->m_outerRecord;
    return nullptr;
}

// The outer loop of a double loop reads its plant through the inner record.
CDocDat* CModiRegPar::InnerContext() const
{
    // Reads m_doc without a test. Recalculate calls this only after GetLoopRecord has found a
    // record, which implies a document.
    return DoubleLoop(m_designType) && m_loop == 0 ? &m_doc->m_innerRecord : nullptr;
}

void CModiRegPar::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // The first exchange, run by CDialog::OnInitDialog, attaches the slider. Until then it has no
    // window, hence the GetSafeHwnd tests in the handlers.
    DDX_Control(dx, IDC_SLIDER, m_slider);
    for (int i = 0; i < sweep::kComponentCount; ++i) {
        sweep::RangeTexts& t = m_texts[static_cast<size_t>(i)];
        DDX_Text(dx, kComponentIds[i][1], t.value);
        DDX_Text(dx, kComponentIds[i][2], t.minimum);
        DDX_Text(dx, kComponentIds[i][3], t.maximum);
    }
    DDX_Radio(dx, IDC_FIRST_COMPONENT, m_selected);
    DDX_CBIndex(dx, IDC_RANGE, m_rangeIndex);
}

BOOL CModiRegPar::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The range has to come first: a new trackbar runs from 0 to 100 and would cut the position
    // 500 down to 100.
    m_slider.SetRange(0, sweep::kComponentSteps, TRUE);
    m_slider.SetPos(500);
    m_position = 500;
    auto* range = static_cast<CComboBox*>(GetDlgItem(IDC_RANGE));
    // Nine entries, 10 % to 90 %; index 1, chosen below, is 20 %. The index, not the text, goes to
    // sweep::RangeShare.
    for (int percent = 10; percent <= 90; percent += 10) {
        CString text;
        text.Format("%d %%", percent);
        range->AddString(text);
    }
    m_rangeIndex = 1;
    range->SetCurSel(m_rangeIndex);

    // Without a parent: centred in the work area.
    CenterWindow();
    // The bitmap is a member because the button does not own it and needs it as long as the window
    // lives. If it does not load, the button keeps its "GO" text.
    if (m_goBitmap.LoadBitmap(kGoBitmap))
        static_cast<CButton*>(GetDlgItem(IDC_GO))->SetBitmap(static_cast<HBITMAP>(m_goBitmap));
    m_silent = false;
    SetupForCompensator();
    return TRUE;
}

// Fits the whole window to the loop chosen by m_loop, at the opening and again whenever a loop
// button is clicked. It only reads the record; nothing is recalculated here.
void CModiRegPar::SetupForCompensator()
{
    CDocDat* record = GetLoopRecord();
    m_compensatorType = record ? record->m_compensator.m_type : 0;
    CString caption;
    if (DoubleLoop(m_designType)) caption = m_loop == 1 ? "Inner loop " : "Outer loop ";
    caption += m_doc->GetRegulatorComboName(m_compensatorType) + " compensator parametric sweep";
    SetWindowText(caption);
    const auto shown = sweep::ShownComponents(m_compensatorType);
    // A component the compensator type does not use loses its radio button and its three edits
    // together.
    for (int i = 0; i < sweep::kComponentCount; ++i)
        for (int k = 0; k < 4; ++k)
            GetDlgItem(kComponentIds[i][k])->ShowWindow(shown[static_cast<size_t>(i)] ? SW_SHOW : SW_HIDE);
    if (record) sweep::FillComponents(record->m_ccc, m_compensatorType, sweep::RangeShare(m_rangeIndex), m_texts);
    m_selected = sweep::FirstComponent(m_compensatorType);
    const bool twoLoops = DoubleLoop(m_designType);
    GetDlgItem(IDC_INNER_LOOP)->ShowWindow(twoLoops ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_OUTER_LOOP)->ShowWindow(twoLoops ? SW_SHOW : SW_HIDE);
    if (twoLoops) {
        // Set by hand, since these two buttons have no member in DoDataExchange.
        CheckDlgButton(IDC_INNER_LOOP, m_loop == 1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_OUTER_LOOP, m_loop == 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    ShowTexts();
    // The texts have just been loaded afresh, so a lock left by earlier typing no longer applies.
    m_slider.EnableWindow(TRUE);
    Invalidate();
}

// Writing the edits makes them send EN_CHANGE, and m_showing tells OnComponentEdit to ignore it.
// Without the flag each slider step would lock the slider it came from. The call overwrites what
// stands in the edits, so handlers that must keep typed text run UpdateData(TRUE) first.
void CModiRegPar::ShowTexts()
{
    m_showing = true;
    UpdateData(FALSE);
    m_showing = false;
}

// A typed text takes effect through "GO", which checks it: until then the slider waits, so that
// it never sweeps a range that does not read.
void CModiRegPar::OnComponentEdit(UINT)
{
    if (!m_showing && m_slider.GetSafeHwnd()) m_slider.EnableWindow(FALSE);
}

// The focus on the text a refusal named, selected, with what was typed kept.
void CModiRegPar::FocusRefusedText()
{
    const sweep::ComponentProblem problem = sweep::CheckComponentTexts(m_compensatorType, m_texts);
    if (problem.component < 0) return;
    // The ids of a component start with its radio button, so text column 0 is id 1. A refused
    // maximum, column 2, of component 1 leads to kComponentIds[1][3] = 1305.
    if (CWnd* edit = GetDlgItem(kComponentIds[problem.component][problem.column + 1])) {
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
}

void CModiRegPar::SyncSlider()
{
    if (m_selected < 0) return;
    const sweep::RangeTexts& t = m_texts[static_cast<size_t>(m_selected)];
    double value = 0, minimum = 0, maximum = 0;
    if (!ElectToNumb(t.value, value) || !ElectToNumb(t.minimum, minimum) || !ElectToNumb(t.maximum, maximum)) return;
    // m_position is stored before the slider moves, so that OnSliderCustomDraw finds no difference
    // and does not take this for a move by the user.
    m_position = sweep::ComponentPositionFromValue(minimum, maximum, value);
    m_slider.SetPos(m_position);
}

void CModiRegPar::OnSliderCustomDraw(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    if (!m_slider.GetSafeHwnd()) return;
    const int position = m_slider.GetPos();
    // Draw notices also arrive when the slider is merely repainted; only a changed position counts
    // as a step. Storing it at once makes further notices for the same position return here while
    // the recalculation runs.
    if (position == m_position) return;
    m_position = position;
    // Fetches the edits first, because ShowTexts below writes all of them back, not just the swept
    // value.
    UpdateData(TRUE);
    if (m_selected >= 0) {
        sweep::RangeTexts& t = m_texts[static_cast<size_t>(m_selected)];
        double minimum = 0, maximum = 0;
        if (ElectToNumb(t.minimum, minimum) && ElectToNumb(t.maximum, maximum))
            t.value = NumbToElect(sweep::ComponentValueFromPosition(minimum, maximum, position), false);
    }
    ShowTexts();
    m_silent = true;
    Recalculate();
}

// The order matters: the typed texts are read, their ranges widened, and the edits and slider
// brought in line before the calculation uses them. Only accepted texts unlock the slider; after a
// refusal the focus goes to the text at fault.
void CModiRegPar::OnGo()
{
    UpdateData(TRUE);
    sweep::WidenRanges(m_texts.data(), sweep::kComponentCount);
    ShowTexts();
    SyncSlider();
    m_silent = false;
    if (Recalculate()) m_slider.EnableWindow(TRUE);
    else FocusRefusedText();
}

bool CModiRegPar::ComponentsChanged() const
{
    if (!m_doc) return false;
    // Both loops are compared, because the user can switch between them and change parts in each
    // during one sweep. Looking at the shown loop alone would let Cancel drop the other one's
    // changes unasked.
    if (DoubleLoop(m_designType))
        return sweep::ComponentsDiffer(m_doc->m_outerRecord.m_ccc, m_doc->m_savedOuterRecord.m_ccc) ||
               sweep::ComponentsDiffer(m_doc->m_innerRecord.m_ccc, m_doc->m_savedInnerRecord.m_ccc);
    if (m_designType == CCtrolDoc::kDesignSingleLoop || m_designType == CCtrolDoc::kDesignPeakCurrentMode)
        return sweep::ComponentsDiffer(m_doc->m_outerRecord.m_ccc, m_doc->m_savedOuterRecord.m_ccc);
    return false;
}

void CModiRegPar::OnRangeChange()
{
    UpdateData(TRUE);
    sweep::ApplyRangePercent(m_texts.data(), sweep::kComponentCount, sweep::RangeShare(m_rangeIndex));
    ShowTexts();
    SyncSlider();
    // A negative result means that no component was refused. The new ranges then lift a typing
    // lock without GO.
    if (sweep::CheckComponents(m_compensatorType, m_texts) < 0) m_slider.EnableWindow(TRUE);
}

// Moves the slider to where the newly chosen component's value lies in its own range. SyncSlider
// keeps m_position in step, so the choice alone starts no recalculation.
void CModiRegPar::OnSelectComponent()
{
    UpdateData(TRUE);
    SyncSlider();
}

void CModiRegPar::OnInnerLoop()
{
    // The document's copy of the loop number changes together with m_loop. The setup then reloads
    // the texts from the other record, replacing any that were typed but not applied.
    m_doc->m_regulatorSweepLoop = m_loop = 1;
    SetupForCompensator();
}

void CModiRegPar::OnOuterLoop()
{
    m_doc->m_regulatorSweepLoop = m_loop = 0;
    SetupForCompensator();
}

bool CModiRegPar::Recalculate()
{
    CDocDat* record = GetLoopRecord();
    if (!record) return false;
    CString said;
    const bool applied = sweep::RecalculateComponents(*m_doc, *record, InnerContext(), m_compensatorType, m_texts, m_silent, &said);
    // Written after a refusal as well as a success, so that the line does not go on showing an
    // earlier step's message.
    SetDlgItemText(IDC_APPLIED, said);
    return applied;
}

void CModiRegPar::OnHelp() { OpenHelpTopic(kHelpTopic); }

void CModiRegPar::OnOK()
{
    // The code 1 keeps the swept components, while OnCancel passes 2 to put the design back.
    // CDialog::OnOK is not called, since EndDialog would only hide a modeless window and not
    // destroy it.
    m_doc->EndRegulatorSweep(1);
    DestroyWindow();
}

// Cancel, Escape and the title bar's close: changed components are put back only after asking,
// since a slip of the hand would otherwise throw the whole sweep away.
void CModiRegPar::OnCancel()
{
    if (ComponentsChanged() && AfxMessageBox(kDiscardQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_doc->EndRegulatorSweep(2);
    DestroyWindow();
}

bool CModiRegPar::PictureKey(int& code, int& flag, int& type, int& variant) const
{
    const int t = m_compensatorType;
    const bool twoLoops = DoubleLoop(m_designType);
    code = t;
    variant = -1;
    // The double loops draw the outer loop's compensator (flag 0, type 1) or the inner one's
    // (flag 1, type 0); a single loop draws it with flag 1, type 2.
    auto loopKey = [&] {
        if (twoLoops) {
            flag = m_loop == 1 ? 1 : 0;
            type = m_loop == 1 ? 0 : 1;
        } else {
            flag = 1;
            type = 2;
        }
    };
    if (t == 4 || t == 17 || t == 30 || t == 31) {
        loopKey();
        // This design has a single record but uses the key of a double design's outer loop, so it
        // overrides what loopKey has just set.
        if (m_designType == CCtrolDoc::kDesignPeakCurrentMode) flag = 0, type = 1;
        return true;
    }
    // For example, type 35 as the outer loop of a double loop gives (35, 0, 1) with variant 1 when
    // Vcc is not zero, and variant -1 otherwise.
    if (t >= 34 && t <= 37) {
        loopKey();
        const CDocDat* record = GetLoopRecord();
        // An unattenuated compensator with a supply draws its resistor to that supply.
        if (record && record->m_ccc.Vcc != 0) variant = 1;
        return true;
    }
    return false;
}

void CModiRegPar::DrawSchematic(CDC& dc) const
{
    int code = 0, flag = 0, type = 0, variant = -1;
    if (!PictureKey(code, flag, type, variant)) return;
    const CBmpPixs* pixels = variant < 0 ? getBMPPixs(code, flag, type) : getBMPPixs(code, flag, type, variant);
    const int x = kPictureLeft, y = kPictureTop;
    const CSize size = DrawPixsPicture(dc, pixels, x, y);
    // No size means that no picture was drawn, so there is nothing to frame.
    if (size.cx <= 0) return;
    const int w = size.cx, h = size.cy;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(x, y);
    // Each line starts where the last one ended. For a picture of 200 by 100 at (20, 20) the frame
    // runs through (220, 20), (220, 120) and (20, 120) back to its start.
    dc.LineTo(x + w, y);
    dc.LineTo(x + w, y + h);
    dc.LineTo(x, y + h);
    dc.LineTo(x, y);
    // The old pen goes back before `pen` is destroyed, as a pen should not be deleted while a
    // device context has it selected.
    dc.SelectObject(oldPen);
}

void CModiRegPar::OnPaint()
{
    // Constructed even when there is no schematic: it validates the window's dirty area, without
    // which WM_PAINT would keep coming.
    CPaintDC dc(this);
    DrawSchematic(dc);
}
