#include "threephase/CompensatorVoltage.h"

#include "blocks/Converter.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/Archive.h"

#include <cstdint>

namespace {

const CCompensatorBlock::Profile kProfile = {
    12, 33, 36, 37, 56, 57, 58, 59, 61, 74, 150.0, "Voltage Compensator", "Voltage", "v",
};

} // namespace

CCompensatorVoltage::CCompensatorVoltage(CConverter* owner) : CCompensatorBlock(owner, kProfile)
{
    Observe(0, 6, {58, 59, 74});
    Observe(1, 7, {58, 74, 59});
    Observe(3, 14, {58, 59, 74});
    Observe(5, 31, {58, 59, 74});
    Observe(5, 32, {59});
    Observe(11, 54, {58, 74, 59, 60});
}

// The update technique is the current sensor's; under multisampling the voltage loop runs at the
// output-voltage sensor's sample count.
CCompensatorBlock::Loop CCompensatorVoltage::GetLoop()
{
    Loop loop;
    CConverter* c = GetOwner();
    if (!c) {
        loop.Lu = [](Complex) { return Complex(0.0); };
        return loop;
    }
    loop.Lu = [c](Complex s) { return c->EvalUncompensatedVoltageLoop(s); };
    loop.digital = c->IsDigital();
    loop.T = SamplingPeriod(c->GetFsw(), c->IsSingleUpdate(), c->IsDoubleUpdate(), c->GetVoltageSensorNs());
    loop.w0 = c->GetWline();
    loop.fline = c->GetFline();
    return loop;
}

// The voltage loop has a notch at twice the grid frequency (the ripple of an unbalanced grid); a
// design exactly there is moved by 1 mHz, and the moved value is kept.
CCompensatorVoltage::Complex CCompensatorVoltage::UncompensatedAtFc(const Loop& loop)
{
    if (m_fields.Fc == 2.0 * loop.fline) m_fields.Fc += 0.001;
    return CCompensatorBlock::UncompensatedAtFc(loop);
}

CCompensatorVoltage::Complex CCompensatorVoltage::Plant(Complex s)
{
    return GetOwner() ? GetOwner()->GetVoltagePlant(s) : Complex(0.0);
}

CCompensatorVoltage::Complex CCompensatorVoltage::Sensor(Complex s)
{
    return GetOwner() ? GetOwner()->GetVoltageSensorResponse(s) : Complex(0.0);
}

void CCompensatorVoltage::SetEvaluationPoint(Complex s)
{
    if (GetOwner()) GetOwner()->CalcVoltageLoopMatrices(s);
}

void CCompensatorVoltage::BeginEvaluation()
{
    if (GetOwner()) GetOwner()->CalcVoltageLoopOperatingPoint();
}

CString CCompensatorVoltage::GetName() { return "Output Voltage Compensator"; }

int CCompensatorVoltage::GetHelpId() { return 56; }

// The form first, then the edit group (the current compensator writes them the other way round).
void CCompensatorVoltage::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(m_fields.form) << std::int32_t(GetEditGroup());
        SerializeValues(ar);
        return;
    }
    const Fields kept = m_fields;
    try {
        std::int32_t form, group;
        ar >> form >> group;
        m_fields.form = form;
        SerializeValues(ar);
        RestoreEditGroup(group);
    } catch (...) {
        m_fields = kept;
        throw;
    }
}

CString CCompensatorVoltage::GetCCodeBlock()
{
    return "\r\n// Voltage Compensator\r\nKp_v = " + NumbToElect(m_fields.Kp, true) + "\r\nTi_v = " +
           NumbToElect(m_fields.Ti, true) + "\r\n";
}

// The head and the call of the control part of the script, by control structure and main filter.
CString CCompensatorVoltage::GetPythonBlock(CString)
{
    CConverter* c = GetOwner();
    const bool dq = c && c->IsDqControl();
    const bool l = c && c->IsFilterL();
    const char* name = dq ? (l ? "dq_control_L_filter" : "dq_control_LCL_filter")
                          : (l ? "alfa_beta_control_L_filter" : "alfa_beta_control_LCL_filter");
    const char* arguments =
        dq ? (l ? "(circuit, align_d, Nr, L, Fline, Kp_i, Ti_i, Kp_v, Ti_v, Vos_ref, Is_ref)"
                : "(circuit, align_d, Nr, L1, L2, Fline, Kp_i, Ti_i, Kp_v, Ti_v, Vos_ref, Is_ref, Active, Kdamp_LCL)")
           : (l ? "(circuit, Resonant, Nr, Kp_i, Ti_i, Kp_v, Ti_v, Vos_ref, Fline, Gain_e)"
                : "(circuit, Resonant, Nr, Fline, Kp_i, Ti_i, Kp_v, Ti_v, Vos_ref, Active, Kdamp_LCL, Gain_e)");
    CString r;
    r.Format("from %s import %s\r\n\r\n#Control parameters\r\n", name, name);
    r.AppendFormat("Kp_v = %e\r\nTi_v = %e\r\n\r\n", m_fields.Kp, m_fields.Ti);
    r += CString(name) + arguments + "\r\n\r\n";
    return r;
}
