// The PFC data input's equation elements: the compensators (in s or in z) and the outer sensor the
// user writes in the equation editor, the modulator each equation compensator drives, and the one
// sampling clock of the digital compensators.
#include "inputdlg/Pfc.h"

#include "core/CompensatorKinds.h"
#include "document/CtrolDoc.h"
#include "inputdlg/EquationEditorRun.h"
#include "inputdlg/LoopEditors.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"

namespace {

// The voltage loop's compensator output swings to the multiplier's input range.
constexpr double kOuterEquationVsat = 6.0;

constexpr const char* kInnerLoopFailed =
    "Internal loop cannot be calculated with data introduced, please fix the problem and try again.";

} // namespace

bool CPfc::IsDigital(const CMetaFunci& compensator)
{
    return IsDigitalCompensator(compensator.m_type) || compensator.m_ownTs ||
           (IsEquationCompensator(compensator.m_type) && IsEquationOnZ(compensator.m_equation));
}

void CPfc::ShareSamplingPeriod(const CMetaFunci& source)
{
    // Both loops run on one controller clock: the period just set is every digital compensator's.
    for (CMetaFunci* c : {&m_innerCompensator, &m_outerCompensator}) {
        if (c == &source || c->IsEmpty() || !IsDigital(*c)) continue;
        c->m_Ts = source.m_Ts;
        c->m_ownTs = true;
        if (source.m_Ts > 0 && c->m_digital) c->m_fs = 1.0 / source.m_Ts;
    }
}

bool CPfc::RunEquationElement(EquationElement which, int type, bool changed)
{
    UpdateData(TRUE);
    double fmin = 0, fmax = 0;
    if (!ElectToNumb(m_fminText, fmin) || !ElectToNumb(m_fmaxText, fmax)) return false;
    CMetaFunci& target = which == kEquationSensor        ? m_outerSensor
                         : which == kEquationInnerCompensator ? m_innerCompensator
                                                               : m_outerCompensator;
    CMetaFunci element = target;
    element.m_type = type;
    EquationEditRequest request;
    request.element = &element;
    request.typeId = type;
    request.kind = which == kEquationSensor ? EquationEditRequest::kSensor : EquationEditRequest::kCompensator;
    request.fromDefaults = changed || target.IsEmpty();
    request.fmin = fmin;
    request.fmax = fmax;
    if (which != kEquationSensor) {
        request.plant = m_pPlant.get();
        element.m_Fsw = m_pPlant->GetFsw();
        // The other compensator's clock is offered as the preset of a new digital one.
        const CMetaFunci& other = which == kEquationInnerCompensator ? m_outerCompensator : m_innerCompensator;
        if (!other.IsEmpty() && IsDigital(other)) {
            element.m_Ts = other.m_Ts;
            element.m_ownTs = true;
            request.digital = 1;
        }
    }
    if (!RunEquationEditor(request)) return false;
    element.m_type = type;
    if (which == kEquationSensor) {
        target = element;
        SetElementPicture(type, 0, 1, IDC_OUTER_SENSOR_BUTTON);
        m_modified = 1;
        return true;
    }
    // The loop's modulator: the user's own gain when the editor set one, else the inner loop's
    // ramp or unity in the outer loop. The document refuses a loop without one.
    const bool inner = which == kEquationInnerCompensator;
    if (!loop_editors::SetEquationModulator(element, inner ? m_innerModulator : m_outerModulator,
                                            m_pPlant->GetFsw(), inner))
        return false;
    if (!inner) element.m_K4 = kOuterEquationVsat;
    target = element;
    if (IsDigital(target)) ShareSamplingPeriod(target);
    SetElementPicture(type, inner ? 1 : 0, inner ? 0 : 1,
                      inner ? IDC_INNER_COMPENSATOR_BUTTON : IDC_OUTER_COMPENSATOR_BUTTON);
    m_modified = 1;
    if (inner) {
        // No design point: the equation is the compensator.
        ResetInnerDesignPoint();
        m_innerMap.m_enabled = 0;
        GetDlgItem(IDC_INNER_MAP_BUTTON)->EnableWindow(FALSE);
    } else {
        m_outerMap.m_shown = 0;
    }
    return true;
}

bool CPfc::EditInnerEquationCompensator(int type, bool changed)
{
    return RunEquationElement(kEquationInnerCompensator, type, changed);
}

bool CPfc::EditOuterEquationCompensator(int type, bool changed)
{
    return RunEquationElement(kEquationOuterCompensator, type, changed);
}

bool CPfc::EditEquationSensor(bool changed) { return RunEquationElement(kEquationSensor, 85, changed); }

void CPfc::OnInnerCompensatorChanged()
{
    // An equation compensator has nothing to pick: its inner loop is designed at once.
    if (!ApplyInnerLoop()) {
        AfxMessageBox(kInnerLoopFailed, MB_OK);
        return;
    }
    RefreshControls();
    ResetInnerDesignPoint();
    m_innerMap.m_enabled = 0;
    GetDlgItem(IDC_INNER_MAP_BUTTON)->EnableWindow(FALSE);
    ResetOuterDesignPoint();
}

bool CPfc::RunEquationEditor(EquationEditRequest& request) { return RunEquationEditorDialog(this, request); }
