/*
 * Lets the user sweep one of three digital factors with a trackbar and recalculates the design as
 * the thumb moves. The nine texts in m_texts are the working state: the fields are read into them,
 * the sampling frequency is checked, the ranges are mended, a new value is written, and the result
 * goes to the loop's record and then to the document. The trackbar is driven by position, so
 * m_lastPosition and m_sliderReady tell a real move from a repaint. The owner sets m_pDoc,
 * m_record and m_texts before the dialog opens, because OnInitDialog copies m_texts but does not
 * load it.
 */
#include "loopdesign/digital/ui/DigiSweep.h"

#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/DocDat.h"

#include "platform/base/FieldRefusal.h"
#include "platform/base/Screen.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/DataExchange.h"

using namespace digisweep;

namespace {

using W = CDigiSweep;

// The three radio buttons form one group, opened by WS_GROUP on the first, and their order gives
// the number kept in m_factor. The origin 0, 0 does not matter, since PlaceInWorkArea moves the
// window once it is shown.
const dv::DialogTemplate kTemplate = {
    W::IDD,
    "Digital factors sweep",
    0, 0, 300, 214,
    DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif",
    8,
    {
        dv::rc::CONTROL("", W::IDC_SLIDER, TRACKBAR_CLASS, TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 7, 7, 286, 16),
        dv::rc::COMBOBOX(W::IDC_LOOP, 7, 30, 80, 60, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP),
        dv::rc::LTEXT("Value", IDC_STATIC, 160, 32, 40, 8),
        dv::rc::LTEXT("Minimum", IDC_STATIC, 204, 32, 40, 8),
        dv::rc::LTEXT("Maximum", IDC_STATIC, 248, 32, 40, 8),
        dv::rc::AUTORADIOBUTTON("Sampling frequency (Hz)", W::IDC_FACTOR_FS, 7, 48, 150, 10, WS_GROUP),
        dv::rc::EDITTEXT(W::IDC_FS, 160, 46, 40, 13, ES_AUTOHSCROLL),
        dv::rc::EDITTEXT(W::IDC_FS_MIN, 204, 46, 40, 13, ES_AUTOHSCROLL),
        dv::rc::EDITTEXT(W::IDC_FS_MAX, 248, 46, 40, 13, ES_AUTOHSCROLL),
        dv::rc::AUTORADIOBUTTON("Bits number", W::IDC_FACTOR_BITS, 7, 66, 150, 10),
        dv::rc::EDITTEXT(W::IDC_BITS, 160, 64, 40, 13, ES_AUTOHSCROLL),
        dv::rc::EDITTEXT(W::IDC_BITS_MIN, 204, 64, 40, 13, ES_AUTOHSCROLL),
        dv::rc::EDITTEXT(W::IDC_BITS_MAX, 248, 64, 40, 13, ES_AUTOHSCROLL),
        dv::rc::AUTORADIOBUTTON("Accumulated delay (s)", W::IDC_FACTOR_DELAY, 7, 84, 150, 10),
        dv::rc::EDITTEXT(W::IDC_DELAY, 160, 82, 40, 13, ES_AUTOHSCROLL),
        dv::rc::EDITTEXT(W::IDC_DELAY_MIN, 204, 82, 40, 13, ES_AUTOHSCROLL),
        dv::rc::EDITTEXT(W::IDC_DELAY_MAX, 248, 82, 40, 13, ES_AUTOHSCROLL),
        dv::rc::LTEXT("", W::IDC_LOOP_FIGURES, 7, 100, 286, 8),
        dv::rc::LTEXT("Warnings", IDC_STATIC, 7, 114, 60, 8),
        dv::rc::EDITTEXT(W::IDC_WARNINGS, 7, 124, 286, 60, ES_MULTILINE | ES_READONLY | WS_VSCROLL),
        dv::rc::PUSHBUTTON("&Apply", W::IDC_APPLY, 7, 192, 50, 14),
        dv::rc::PUSHBUTTON("&Help", W::IDC_HELP_BUTTON, 63, 192, 50, 14),
        dv::rc::PUSHBUTTON("&Cancel", IDCANCEL, 187, 192, 50, 14),
        dv::rc::DEFPUSHBUTTON("&OK", IDOK, 243, 192, 50, 14),
    },
};
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

const char* const kOuter = "Outer loop";
// The loop names are keys as well as captions: OnLoopChanged compares the chosen text with
// m_loopText and with these constants to know which loop is meant, so they have to stay distinct.
const char* const kInner = "Inner loop";
const char* const kSingle = "Single loop";

// Ordered as the text indices of digisweep: value, minimum and maximum of each factor in turn. The
// data exchange and the focus after a refusal both index this table, so an entry out of order
// would tie a text to the wrong field.
const int kTextIds[kTextCount] = {W::IDC_FS,  W::IDC_FS_MIN,  W::IDC_FS_MAX,  W::IDC_BITS, W::IDC_BITS_MIN,
                                  W::IDC_BITS_MAX, W::IDC_DELAY, W::IDC_DELAY_MIN, W::IDC_DELAY_MAX};
// The sampling frequency's three fields as a refusal names them.
const char* const kSamplingFields[3] = {"Sampling frequency (Hz): Value", "Sampling frequency (Hz): Minimum",
                                        "Sampling frequency (Hz): Maximum"};

} // namespace

// The trackbar reports through two entries: its custom draw notification catches a change of
// position, and the scroll message catches the keys.
IMPLEMENT_DYNAMIC(CDigiSweep, CDialog)

BEGIN_MESSAGE_MAP(CDigiSweep, CDialog)
    ON_WM_SHOWWINDOW()
    ON_WM_CTLCOLOR()
    ON_NOTIFY(NM_CUSTOMDRAW, CDigiSweep::IDC_SLIDER, &CDigiSweep::OnSliderDraw)
    ON_WM_HSCROLL()
    ON_BN_CLICKED(CDigiSweep::IDC_APPLY, &CDigiSweep::OnApply)
    ON_BN_CLICKED(CDigiSweep::IDC_FACTOR_FS, &CDigiSweep::OnFactor)
    ON_BN_CLICKED(CDigiSweep::IDC_FACTOR_BITS, &CDigiSweep::OnFactor)
    ON_BN_CLICKED(CDigiSweep::IDC_FACTOR_DELAY, &CDigiSweep::OnFactor)
    ON_BN_CLICKED(CDigiSweep::IDC_HELP_BUTTON, &CDigiSweep::OnHelpButton)
    ON_CBN_SELCHANGE(CDigiSweep::IDC_LOOP, &CDigiSweep::OnLoopChanged)
END_MESSAGE_MAP()

CDigiSweep::CDigiSweep(CWnd* parent) : CDialog(IDD, parent) {}

// Reading the controls also refills m_warnings, by which OnCtlColor picks the background.
// UpdateWarnings therefore writes both the member and the control, so that a later read brings
// back the same text.
void CDigiSweep::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SLIDER, m_slider);
    // m_factor becomes the zero-based index of the checked button, or -1 when none is checked,
    // which SetupSlider turns away.
    DDX_Radio(dx, IDC_FACTOR_FS, m_factor);
    for (int i = 0; i < kTextCount; ++i) DDX_Text(dx, kTextIds[i], m_texts[i]);
    DDX_Text(dx, IDC_WARNINGS, m_warnings);
    DDX_Text(dx, IDC_LOOP_FIGURES, m_figures);
}

BOOL CDigiSweep::OnInitDialog()
{
    m_sliderReady = 1;
    m_redBrush.CreateSolidBrush(kWarningColor);
    m_whiteBrush.CreateSolidBrush(kWhite);
    // Copied before any control is read, so m_saved holds the texts as the owner passed them in.
    m_saved = m_texts;
    CDialog::OnInitDialog();
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LOOP));
    // Without a document the dialog acts as for a single loop, so the branch that reads
    // m_activeLoop is reached only with one.
    const int designType = m_pDoc ? m_pDoc->m_designType : CCtrolDoc::kDesignSingleLoop;
    if (designType == CCtrolDoc::kDesignDoubleLoop || designType == CCtrolDoc::kDesignPfc) {
        combo->AddString(kOuter);
        combo->AddString(kInner);
        m_loopText = m_pDoc->m_activeLoop == 1 ? kInner : kOuter;
    } else {
        combo->AddString(kSingle);
        m_loopText = kSingle;
    }
    // Chosen by text because the list is sorted: "Inner loop" stands at index 0 although it is
    // added second, and its loop number is 1.
    combo->SelectString(-1, m_loopText);
    m_factor = kDelay;
    UpdateData(FALSE);
    SetupSlider();
    UpdateData(FALSE);
    UpdateWarnings();
    return TRUE;
}

// Placed once the window is shown: only then does the window system know its frame.
void CDigiSweep::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (show) PlaceInWorkArea();
}

// Centres the window vertically and puts its left edge a quarter of its width left of the middle.
// In a work area 1920 wide, a window of 600 starts at 960 - 150 = 810. In one 800 wide it would
// start at 250 and end at 850, so it is pulled back to 200.
void CDigiSweep::PlaceInWorkArea()
{
    const CRect area = dv::Screen().WorkArea();
    CRect r;
    GetWindowRect(&r);
    int left = area.left + area.Width() / 2 - r.Width() / 4;
    const int top = area.top + (area.Height() - r.Height()) / 2;
    if (left + r.Width() > area.right) left = area.right - r.Width();
    SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDigiSweep::SetupSlider()
{
    // Setting the range and the position can repaint the trackbar, and OnSliderDraw would take the
    // changed position for a move by the user. The flag holds it off until m_lastPosition agrees
    // with the thumb.
    m_sliderReady = 0;
    if (m_factor < kSamplingFrequency || m_factor > kDelay) {
        m_sliderReady = 1;
        return;
    }
    m_slider.SetRange(0, kSliderRange, TRUE);
    int position = 0;
    // A range that gives no position leaves the thumb at 0 and the trackbar idle until the
    // texts are mended and applied.
    const bool ok = SliderPosition(m_texts, m_factor, position);
    m_slider.SetPos(position);
    m_position = position;
    m_lastPosition = position;
    if (ok) m_sliderReady = 1;
}

// Takes the drawing notification as the sign that the thumb may have moved, since a new position
// has to be drawn. Repaints at the position already handled, or while the trackbar is idle, end
// here.
void CDigiSweep::OnSliderDraw(NMHDR*, LRESULT* result)
{
    if (result) *result = 0; // the default drawing
    if (!m_slider.GetSafeHwnd()) return;
    const int position = m_slider.GetPos();
    if (position == m_lastPosition || !m_sliderReady) return;
    double value = 0;
    if (!BeginMove(position)) return;
    if (!ValueAtPosition(m_texts, m_factor, position, value, SwitchingFrequency())) {
        // BeginMove may have mended the ranges, so they are shown even though no value came out of
        // the position.
        UpdateData(FALSE);
        return;
    }
    ShowAndApply(value);
}

void CDigiSweep::OnHScroll(UINT code, UINT, CScrollBar* bar)
{
    // The keys step the sampling frequency from one whole ratio of the switching frequency to the
    // next: a step of the trackbar's own is a hundredth of a decade or so, which lands on the
    // ratio already set nine times out of ten.
    const bool key = code == TB_LINEUP || code == TB_LINEDOWN || code == TB_PAGEUP || code == TB_PAGEDOWN;
    if (!key || m_factor != kSamplingFrequency || !m_sliderReady || !m_slider.GetSafeHwnd()) return;
    // The scroll message carries the window of the control that sent it, here a trackbar and not a
    // scroll bar, hence the cast to the common base before its number is asked.
    if (bar && reinterpret_cast<CWnd*>(bar)->GetDlgCtrlID() != IDC_SLIDER) return;
    // The right and down arrows and Page Down go up by one ratio, their opposites go down by one;
    // a page key steps no further than an arrow.
    const int direction = code == TB_LINEDOWN || code == TB_PAGEDOWN ? 1 : -1;
    // The trackbar's own step has already moved the thumb. Recording that position keeps its
    // repaint from counting as a second move.
    if (!BeginMove(m_slider.GetPos())) return;
    double current = 0, lo = 0, hi = 0, value = 0;
    if (!ElectToNumb(m_texts[kFs], current) || !ElectToNumb(m_texts[kFsMin], lo) || !ElectToNumb(m_texts[kFsMax], hi) ||
        !NextWholeRatio(current, direction, lo, hi, SwitchingFrequency(), value)) {
        // At the end of the range the thumb stays on the ratio set.
        PlaceThumb();
        UpdateData(FALSE);
        return;
    }
    ShowAndApply(value);
}

bool CDigiSweep::BeginMove(int position)
{
    // The fields are read first so that values typed since the last move take part in it.
    // m_lastPosition changes only after the check, because a refusal needs the old position to put
    // the thumb back.
    UpdateData(TRUE);
    // A move applies all three values: with a sampling frequency refused, the thumb goes back.
    if (!SamplingFrequencyPasses()) {
        m_slider.SetPos(m_lastPosition);
        return false;
    }
    ValidateRanges(m_texts);
    // A repaint at the position already applied must not overwrite a value typed since.
    m_lastPosition = position;
    m_position = position;
    return true;
}

void CDigiSweep::ShowAndApply(double value)
{
    // The text has to be written before PlaceThumb, which works out the thumb's place from it.
    // ApplyValues runs without repair because BeginMove has already mended the ranges, and a
    // repair would set the trackbar up again in the middle of a drag.
    m_texts[FirstText(m_factor)] = NumbToElect(value);
    PlaceThumb();
    UpdateData(FALSE);
    ApplyValues(false);
    UpdateWarnings();
}

void CDigiSweep::PlaceThumb()
{
    // The thumb sits where the value shown lies: a sampling frequency kept to whole ratios and a
    // bits number kept whole are not where the thumb was let go.
    int at = 0;
    if (!SliderPosition(m_texts, m_factor, at) || at == m_slider.GetPos()) return;
    m_slider.SetPos(at);
    m_position = at;
    m_lastPosition = at;
}

void CDigiSweep::StoreValues()
{
    // The qualified name is needed: inside the class the plain one would find this method and not
    // the function of the namespace.
    if (m_record) digisweep::StoreValues(m_texts, *m_record);
}

void CDigiSweep::ApplyValues(bool repair)
{
    if (repair) {
        ValidateRanges(m_texts);
        if (GetSafeHwnd()) UpdateData(FALSE);
        // A range mended past what a controller samples at is refused as a typed one would be.
        if (!SamplingFrequencyPasses()) return;
    }
    // The last step is handed over as a callback holding copies of both pointers. With a record
    // but no document the calculation is still called, and the callback returns at once.
    if (m_record)
        digisweep::ApplyValues(
            m_texts, *m_record,
            [doc = m_pDoc, record = m_record] {
            if (!doc) return;
            doc->TellDigitalLoopStability(*record);
            doc->MakeOutputReport();
            doc->MakeInputReport();
            doc->RefreshGraphs();
            doc->UpdateAllWindows(nullptr, 0, nullptr);
            doc->SetModifiedFlag(TRUE);
            },
            SwitchingFrequency());
    // Mended ranges change where the value lies between its limits, so the thumb is placed anew; a
    // refusal above returns before this.
    if (repair) SetupSlider();
}

void CDigiSweep::UpdateWarnings()
{
    // Without a record the text is kNoWarnings, which also gives the white background.
    m_warnings = m_record ? LoopWarnings(*m_record) : CString(kNoWarnings);
    m_figures = m_record ? LoopFigures(*m_record) : CString();
    if (GetSafeHwnd()) {
        // Set directly, not through UpdateData, so the input fields are left as they are. The
        // Invalidate has the warnings box drawn again, with its colour asked for anew.
        SetDlgItemText(IDC_WARNINGS, m_warnings);
        SetDlgItemText(IDC_LOOP_FIGURES, m_figures);
        if (CWnd* w = GetDlgItem(IDC_WARNINGS)) w->Invalidate();
    }
}

double CDigiSweep::SwitchingFrequency() const { return m_pDoc ? m_pDoc->DigitalControlSwitchingFrequency() : 0.0; }

// Judges m_texts and not the controls, so a caller reads the fields first.
bool CDigiSweep::SamplingFrequencyPasses()
{
    int text = kFs;
    const CString refusal = CheckSamplingFrequency(m_texts, SwitchingFrequency(), text);
    if (refusal.IsEmpty()) return true;
    // The three sampling texts have to be consecutive from kFs: a refusal of kFsMax gives 2, which
    // names "Maximum", and kTextIds leads the focus to the same field.
    const int field = text - kFs;
    AfxMessageBox(dv::NameTheField(refusal, kSamplingFields[field]), MB_OK);
    if (CWnd* edit = GetDlgItem(kTextIds[text])) edit->SetFocus();
    return false;
}

COLORREF CDigiSweep::WarningsBackground(const CString& text)
{
    return text == kNoWarnings ? kWhite : kWarningColor;
}

HBRUSH CDigiSweep::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    // Tested by control number because a read-only edit box asks for its colours as a static
    // control does.
    if (!wnd || wnd->GetDlgCtrlID() != IDC_WARNINGS) return brush;
    const COLORREF colour = WarningsBackground(m_warnings);
    // The background colour fills behind the characters and the brush fills the rest, so both have
    // to match. The brushes are members because the control uses the handle after this call
    // returns.
    dc->SetBkColor(colour);
    return colour == kWhite ? m_whiteBrush : m_redBrush;
}

void CDigiSweep::OnApply()
{
    UpdateData(TRUE);
    if (!SamplingFrequencyPasses()) return;
    ApplyValues(true);
    UpdateWarnings();
}

// Reads the newly checked factor together with the typed texts, then fits the trackbar to that
// factor's range. Nothing is applied to the design here.
void CDigiSweep::OnFactor()
{
    UpdateData(TRUE);
    UpdateData(FALSE);
    SetupSlider();
}

void CDigiSweep::LoadLoopValues()
{
    if (!m_pDoc) return;
    // The record follows the document's active loop, so m_activeLoop has to be set before this
    // method is called.
    m_record = m_pDoc->GetActiveDocDat();
    if (m_record) m_texts = LoadTexts(*m_record);
    UpdateData(FALSE);
    SetupSlider();
}

void CDigiSweep::OnLoopChanged()
{
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LOOP));
    if (!combo || combo->GetCount() < 2 || !m_pDoc) return;
    CString selected;
    combo->GetLBText(combo->GetCurSel(), selected);
    if (selected == m_loopText) return;
    UpdateData(TRUE);
    // The loop being left keeps nothing refused: the choice goes back to it.
    if (!SamplingFrequencyPasses()) {
        combo->SelectString(-1, m_loopText);
        return;
    }
    const bool leavingOuter = m_loopText == kOuter;
    const char* question = leavingOuter ? "Do you wish to keep digital factors for outer loop regulator?"
                                        : "Do you wish to keep digital factors for inner loop regulator?";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDNO) m_texts = m_saved;
    UpdateData(FALSE);
    // The texts go to the loop being left while m_record still points to it; only then do
    // m_activeLoop and, through LoadLoopValues, the record change over.
    StoreValues();
    ApplyValues(false);
    m_loopText = selected;
    m_pDoc->m_activeLoop = selected == kInner ? 1 : 0;
    LoadLoopValues();
    UpdateWarnings();
}

void CDigiSweep::OnHelpButton() { OpenHelpTopic(kHelpTopic); }

// The sampling frequency is checked twice, as typed and again after the ranges are mended. The
// dialog stays open on either refusal, and after the second one the mended texts are shown.
void CDigiSweep::OnOK()
{
    UpdateData(TRUE);
    if (!SamplingFrequencyPasses()) return;
    ValidateRanges(m_texts);
    // A range mended past what a controller samples at is refused as typed would be.
    if (!SamplingFrequencyPasses()) {
        UpdateData(FALSE);
        return;
    }
    StoreValues();
    ApplyValues(false);
    EndDialog(IDOK);
}

// Moves of the thumb have already changed the design, so closing alone would leave the last one in
// force. The texts of m_saved are stored and recalculated first.
void CDigiSweep::OnCancel()
{
    m_texts = m_saved;
    UpdateData(FALSE);
    StoreValues();
    ApplyValues(false);
    EndDialog(IDCANCEL);
}
