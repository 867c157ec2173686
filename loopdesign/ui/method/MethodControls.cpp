// The panel's controls: Apply, the sliders, PI tuning with Kp and Ti and their ranges, and the
// colours of the edits.
#include "loopdesign/ui/method/Method.h"

#include "document/CtrolDoc.h"
#include "libs/common/PathHelpers.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/method/MethodRules.h"
#include "tools/ui/ModifyRangeDlg.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/DC.h"
#include "platform/ui/ScrollBar.h"

#include <cstdint>
#include <cstring>

namespace {

// The two doubles compared with the eight least significant bits of their mantissas ignored: a
// value that only went through a slider's rounding is not a new value.
bool AlmostSame(double a, double b)
{
    // The bytes are copied into integers so that the bits can be compared. The low bits are cut
    // off, not rounded, so two neighbouring values on either side of a multiple of 256 still count
    // as different.
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return (x >> 8) == (y >> 8);
}

// Keeps the slider guard set while code moves the sliders, whose redraw notices must not start a
// calculation.
class SliderGuard {
public:
    // The earlier value is kept and put back instead of zero, so that a guard made inside another
    // does not release the outer one when it ends.
    explicit SliderGuard(int& guard) : m_guard(guard), m_saved(guard) { m_guard = 1; }
    ~SliderGuard() { m_guard = m_saved; }
    SliderGuard(const SliderGuard&) = delete;
    SliderGuard& operator=(const SliderGuard&) = delete;

private:
    int& m_guard;
    int m_saved;
};

} // namespace

// Apply has two ways. With Kp and Ti editing off it designs from the method's fields; with it on,
// the typed Kp and Ti are taken as given and fc and the phase margin follow from them.
void CMethod::OnApply()
{
    if (!m_record) return;
    if (!m_editKpTi) {
        // The checks run in this order because the later ones read the members that UpdateData
        // fills. The first that fails skips the calculation, yet the point is still marked and Kp
        // and Ti still synchronised below.
        if (UpdateData(TRUE) && ValidateInputs() && !TypedCrossFrequencyRefused()) {
            // Calculate reads fc, the phase margin and the manual frequencies from the fields
            // itself, but not K plus, which has to be in the record before it runs.
            m_record->m_values.kPlus = m_Kplus;
            CalculateTypedPoint();
            SetSliderPositions();
            UpdateData(FALSE);
        }
        MarkDesignPoint();
        SyncKpTi();
        return;
    }
    if (!UpdateData(TRUE)) return;
    // Both texts are read into locals first, so m_Kp and m_Ti keep their old values unless both
    // are readable and in range. The ends of each range are accepted.
    double kp = 0, ti = 0;
    const auto refuse = [this](const char* text, int focus) {
        AfxMessageBox(text, MB_OK);
        if (CWnd* item = GetDlgItem(focus)) GotoDlgCtrl(item);
    };
    if (!ElectToNumb(m_KpText, kp)) return refuse("Please, enter an appropriate value for Kp", IDC_KP);
    if (!ElectToNumb(m_TiText, ti)) return refuse("Please, enter an appropriate value for Ti", IDC_TI);
    if (kp < m_KpMin || kp > m_KpMax)
        return refuse("Kp is out of range, please enter an appropriate value or change the range", IDC_KP);
    if (ti < m_TiMin || ti > m_TiMax)
        return refuse("Ti is out of range, please enter an appropriate value or change the range", IDC_TI);
    m_Kp = kp;
    m_Ti = ti;
    ApplyKpTi();
}

// Runs the loop with m_Kp and m_Ti as the given compensator. It does not test m_record, so callers
// must have done so.
void CMethod::ApplyKpTi()
{
    DocDatOwnValues& own = m_record->m_own;
    // While this flag is set, Calculate on method 0 does not write the fc field into the record,
    // and SyncKpTi keeps the given Kp and Ti instead of replacing them with the record's.
    own.fixedCompensator = 1;
    own.givenKp = m_Kp;
    own.givenK = m_Ti; // the given K holds Ti for PI compensators
    int result = 0;
    RecalculateAndRefresh(1, result);
    // The fields are filled from the record before the sliders move, because SetSliderPositions
    // takes the cross frequency from the text in m_fc.
    m_fc = NumbToElect(m_record->m_dat.getFc());
    m_phM = NumbToElect(m_record->m_dat.getPhM());
    UpdateData(FALSE);
    {
        SliderGuard guard(m_sliderGuard);
        SetSliderPositions();
    }
    MarkDesignPoint();
    // Cleared last: were it cleared before RecalculateAndRefresh, the SyncKpTi at its end would
    // overwrite m_Kp and m_Ti.
    own.fixedCompensator = 0;
}

// The cross-frequency slider follows the field; the other two follow the record. K plus is cut to
// hundredths, not rounded: 1.509 gives position 150, which the slider's handler would read as 1.5.
void CMethod::SetSliderPositions()
{
    if (!m_record) return;
    const CDat& dat = m_record->m_dat;
    SetTrackedPosition(m_fcSlider, m_fcSliderPos, method::FcSliderPosition(FieldValue(m_fc, dat.getFc()), dat.fmin, dat.fmax));
    SetTrackedPosition(m_phMSlider, m_phMSliderPos, method::PhMSliderPosition(dat.getPhM()));
    SetTrackedPosition(m_KplusSlider, m_KplusSliderPos, static_cast<int>(m_record->m_values.kPlus * 100));
}

void CMethod::SetTrackedPosition(CSliderCtrl& slider, int& tracked, int position)
{
    slider.SetPos(position);
    // The position is read back because the control limits it to its own range. Storing the
    // requested number could make the next repaint look like a move.
    tracked = slider.GetPos();
}

// Taking a move also records it, so one move is reported once and the repaints that follow it
// return false.
bool CMethod::TakeMovedPosition(const CSliderCtrl& slider, int& tracked)
{
    const int position = slider.GetPos();
    if (position == tracked) return false;
    tracked = position;
    return true;
}

bool CMethod::RefuseCrossFrequency(double fc)
{
    if (!m_record) return false;
    const CString warning = method::CrossFrequencyAboveHalfFsw(fc, m_record->SwitchingFrequency());
    if (warning.IsEmpty()) return false;
    const CDat& dat = m_record->m_dat;
    m_fc = NumbToElect(dat.getFc());
    // Only this edit is written. A full UpdateData(FALSE) would also rewrite the other fields from
    // their members.
    SetDlgItemText(IDC_FC, m_fc);
    {
        SliderGuard guard(m_sliderGuard);
        SetTrackedPosition(m_fcSlider, m_fcSliderPos, method::FcSliderPosition(dat.getFc(), dat.fmin, dat.fmax));
    }
    if (m_solutionMap && m_solutionMap->GetSafeHwnd()) SetSolutionMapStatus(warning);
    else AfxMessageBox(warning, MB_OK);
    return true;
}

bool CMethod::TypedCrossFrequencyRefused()
{
    // The method is tested first because a refusal resets the fc field. The text comes from m_fc,
    // not from the edit, so the caller must have called UpdateData(TRUE).
    return (m_method == 0 || m_method == 1) && RefuseCrossFrequency(Parse(m_fc));
}

// Brings the Kp and Ti fields, ranges and sliders in line with the design, and does nothing unless
// the PI controls are shown.
void CMethod::SyncKpTi()
{
    if (!m_piShown || !m_record) return;
    if (!m_record->m_own.fixedCompensator) {
        // For these compensators the record keeps Kp in piGain and Ti in kFactor.
        m_Kp = m_record->m_values.piGain;
        m_Ti = m_record->m_values.kFactor;
        m_KpText = NumbToElect(m_Kp, true);
        m_TiText = NumbToElect(m_Ti, true);
        if (GetSafeHwnd()) {
            SetDlgItemText(IDC_KP, m_KpText);
            SetDlgItemText(IDC_TI, m_TiText);
        }
    }
    // During a drag the ranges stay as they are: OnHScroll turns a position into a value through
    // them, so a range changed under the thumb would give the same position another value.
    if (!m_dragging) {
        method::AdjustRange(m_Kp, m_KpMin, m_KpMax);
        method::AdjustRange(m_Ti, m_TiMin, m_TiMax);
    }
    SliderGuard guard(m_sliderGuard);
    m_KpSlider.SetPos(method::RangeSliderPosition(m_Kp, m_KpMin, m_KpMax));
    m_TiSlider.SetPos(method::RangeSliderPosition(m_Ti, m_TiMin, m_TiMax));
}

void CMethod::OnKplusSlider(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    if (!m_record || m_sliderGuard || !m_KplusSlider.IsWindowVisible()) return;
    // A repaint at the position the panel set is no change: K plus keeps its digits (2.88264 is
    // not the 2.88 of its slider position) and a value typed but not applied stays typed.
    if (!TakeMovedPosition(m_KplusSlider, m_KplusSliderPos)) return;
    const int position = m_KplusSliderPos;
    // The edits are read first so that the UpdateData(FALSE) below does not write old members over
    // what was typed in other fields.
    UpdateData(TRUE);
    const double value = position / 100.0;
    if (value == m_Kplus) return;
    m_Kplus = m_record->m_values.kPlus = value;
    UpdateData(FALSE);
    if (Calculate(0)) {
        SetSolutionMapStatus("");
        UpdateData(FALSE);
        if (m_record->m_values.noSolution) {
            m_record->m_values.noSolution = 0;
            RefreshDocument();
        }
    } else {
        m_pendingMessage = method::kTextKplusFailed;
        SetSolutionMapStatus(m_pendingMessage);
        UpdateData(FALSE);
        // Calculate clears this flag before it designs, so a failure has to set it again. The
        // reports and graphs are remade only when the flag changes here.
        if (!m_record->m_values.noSolution) {
            m_record->m_values.noSolution = 1;
            RefreshDocument();
        }
    }
}

void CMethod::OnFcSlider(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    if (!m_record || m_sliderGuard || !m_fcSlider.IsWindowVisible()) return;
    // A repaint is no move: the design point may have been set by a path that left the slider
    // where it was (a restored record), and its old position must not overwrite it.
    if (!TakeMovedPosition(m_fcSlider, m_fcSliderPos)) return;
    UpdateData(TRUE);
    CDat& dat = m_record->m_dat;
    const double value = method::FcFromSliderPosition(m_fcSliderPos, dat.fmin, dat.fmax);
    // A move of less than one percent designs nothing: with 10000 in the record, a slider value of
    // 10050 is ignored.
    if (IsRelDiffBelow(value, dat.getFc(), 0.01)) return;
    // Tested before setFc, so a refused frequency never reaches the record and the field can be
    // restored from it.
    if (RefuseCrossFrequency(value)) return;
    dat.setFc(value);
    // The field must show the new value before the calculation, because Calculate reads fc back
    // from the edit and an old text would overwrite the value just set.
    m_fc = NumbToElect(value);
    UpdateData(FALSE);
    if (!m_sliderGuard) {
        int r = 0;
        RecalculateAndRefresh(1, r);
    }
    MarkDesignPoint();
}

// Works as OnFcSlider does, without the test against half the switching frequency, which concerns
// fc alone.
void CMethod::OnPhMSlider(NMHDR*, LRESULT* result)
{
    if (result) *result = 0;
    if (!m_record || m_sliderGuard || !m_phMSlider.IsWindowVisible()) return;
    if (!TakeMovedPosition(m_phMSlider, m_phMSliderPos)) return;
    UpdateData(TRUE);
    CDat& dat = m_record->m_dat;
    const double value = method::PhMFromSliderPosition(m_phMSliderPos);
    if (IsRelDiffBelow(value, dat.getPhM(), 0.01)) return;
    dat.setPhM(value);
    m_phM = NumbToElect(value);
    UpdateData(FALSE);
    MarkDesignPoint();
    if (!m_sliderGuard) {
        int r = 0;
        RecalculateAndRefresh(1, r);
    }
}

void CMethod::OnHScroll(UINT, UINT, CScrollBar* bar)
{
    if (m_sliderGuard || !m_record || !bar) return;
    const int id = bar->GetDlgCtrlID();
    // Scroll messages of other controls end here; the K plus, fc and phase-margin sliders have
    // their own notice handlers.
    if (id != IDC_KP_SLIDER && id != IDC_TI_SLIDER) return;
    m_dragging = 1;
    const bool kp = id == IDC_KP_SLIDER;
    CSliderCtrl& slider = kp ? m_KpSlider : m_TiSlider;
    const double min = kp ? m_KpMin : m_TiMin, max = kp ? m_KpMax : m_TiMax;
    // Linear over the range: with a range of 2 to 10, the middle position gives 2 + 8 / 2 = 6.
    const double value = min + (max - min) * slider.GetPos() / method::kRangePositions;
    double& target = kp ? m_Kp : m_Ti;
    target = value;
    const double designed = kp ? m_record->m_values.piGain : m_record->m_values.kFactor;
    // A value equal to the designed one starts no calculation. Otherwise the text is written here,
    // since SyncKpTi leaves the texts alone while the compensator is fixed.
    if (!AlmostSame(value, designed)) {
        (kp ? m_KpText : m_TiText) = NumbToElect(value, true);
        UpdateData(FALSE);
        ApplyKpTi();
    }
    m_dragging = 0;
}

// Changes the ends of a range and not the value, so nothing is designed and only the thumb moves:
// 4 lies at 40% of 0 to 10 but at 20% of 0 to 20. Cancelling leaves both ends as they were.
void CMethod::ModifyRange(double& min, double& max, double value, CSliderCtrl& slider)
{
    CModifyRangeDlg dlg;
    dlg.m_maximumText = NumbToElect(max, true);
    dlg.m_minimumText = NumbToElect(min, true);
    dlg.m_currentValue = value;
    if (dlg.DoModal() != IDOK) return;
    ElectToNumb(dlg.m_maximumText, max);
    ElectToNumb(dlg.m_minimumText, min);
    SliderGuard guard(m_sliderGuard);
    slider.SetPos(method::RangeSliderPosition(value, min, max));
}

void CMethod::OnKpRange() { ModifyRange(m_KpMin, m_KpMax, m_Kp, m_KpSlider); }
void CMethod::OnTiRange() { ModifyRange(m_TiMin, m_TiMax, m_Ti, m_TiSlider); }

void CMethod::OnEditKpTi()
{
    UpdateData(TRUE);
    const bool on = m_editKpTi != 0;
    // Kp and Ti are enabled exactly when fc and the phase margin are not, so one pair is the input
    // and the other the result.
    EnableItem(IDC_KP, on);
    EnableItem(IDC_TI, on);
    EnableItem(IDC_FC, !on);
    EnableItem(IDC_PHM, !on);
    // The background of this edit depends on m_editKpTi (see EditColour), so it has to be painted
    // again.
    if (CWnd* phM = GetDlgItem(IDC_PHM)) phM->Invalidate();
}

long CMethod::EditColour(int id) const
{
    // The note warns in red; the figures of a loop run digitally that is stable warn of nothing.
    if (id == IDC_CROSSING_NOTE) {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        return static_cast<long>(method::StatusLineColour(m_crossingNote, face) == face ? face : method::kWarningRed);
    }
    if (id != IDC_ATTENUATION && id != IDC_PHM) return -1;
    // The colour follows the text the edit shows (typed or written by the panel), not the member
    // it is read into at the next exchange.
    CString text;
    if (GetSafeHwnd()) GetDlgItemText(id, text);
    else text = id == IDC_ATTENUATION ? m_attenuation : m_phM;
    if (id == IDC_ATTENUATION) {
        // An attenuation that does not apply is empty, and no warning.
        return !text.IsEmpty() && method::AttenuationIsWarning(Parse(text)) ? static_cast<long>(method::kWarningRed)
                                                         : static_cast<long>(GetSysColor(COLOR_BTNFACE));
    }
    if (id == IDC_PHM) {
        if (method::PhaseMarginIsWarning(Parse(text))) return static_cast<long>(method::kWarningRed);
        const int type = CompensatorType();
        // White marks a phase margin that can be typed, the face colour one that is a result.
        // Other kinds of compensator fall through to the default.
        if (method::HasKMethods(type) || method::IsPiKind(type) || method::IsSinglePoleKind(type))
            return m_editKpTi ? static_cast<long>(GetSysColor(COLOR_BTNFACE)) : 0xFFFFFF;
    }
    return -1;
}

HBRUSH CMethod::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (!wnd) return brush;
    const long colour = EditColour(wnd->GetDlgCtrlID());
    if (colour < 0) return brush;
    // The text background and the returned brush must match, as the brush fills only the area
    // around the text. The brushes are members because Windows uses the handle after this handler
    // has returned.
    dc->SetBkColor(static_cast<COLORREF>(colour));
    if (static_cast<COLORREF>(colour) == method::kWarningRed) return m_redBrush;
    if (colour == 0xFFFFFF) return m_whiteBrush;
    return m_faceBrush;
}
