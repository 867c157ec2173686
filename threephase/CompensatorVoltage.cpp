/*
 * Fits the shared compensator to the voltage loop and writes the script text that calls the
 * control template. The profile directs the shared design to the converter's voltage-loop calls,
 * and UncompensatedAtFc adjusts the crossover first. In the script, the same two flags choose the
 * template's name and its argument list, so both have to change together.
 */
#include "threephase/CompensatorVoltage.h"

#include "blocks/Converter.h"
#include "libs/nimbrel/Nimbrel.h"

namespace {

// Filled by position in the order of Profile; the final false puts the form before the edit group
// in the record.
const CCompensatorBlock::Profile kProfile = {
    12, 33, 36, 37, 56, 57, 58, 59, 61, 74, 150.0, "Voltage Compensator", "Voltage", "v",
    &CConverter::EvalUncompensatedVoltageLoop, &CConverter::GetUncompensatedVoltageLoop, &CConverter::GetVoltagePlant, &CConverter::GetVoltageSensorResponse,
    &CConverter::CalcVoltageLoopMatrices, &CConverter::CalcVoltageLoopOperatingPoint, &CConverter::GetVoltageSensorNs,
    false,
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

// The voltage loop is never evaluated at exactly twice the grid frequency: a design asked for there
// is moved by 1 mHz, and the moved value is kept.
CCompensatorVoltage::Complex CCompensatorVoltage::UncompensatedAtFc(const Loop& loop)
{
    // The comparison is exact: on a 50 Hz grid an Fc of 100 becomes 100.001, which no longer
    // matches at the next design, so the shift does not add up.
    if (m_fields.Fc == 2.0 * loop.fline) m_fields.Fc += 0.001;
    return CCompensatorBlock::UncompensatedAtFc(loop);
}

CString CCompensatorVoltage::GetName() { return "Output Voltage Compensator"; }

int CCompensatorVoltage::GetHelpId() { return 56; }

CString CCompensatorVoltage::GetCCodeBlock()
{
    return "\r\n// Voltage Compensator\r\nKp_v = " + NumbToElectForFiles(m_fields.Kp, true) + "\r\nTi_v = " +
           NumbToElectForFiles(m_fields.Ti, true) + "\r\n";
}

// The head and the call of the control part of the script, by control structure and main filter.
CString CCompensatorVoltage::GetPythonBlock(CString)
{
    CConverter* c = GetOwner();
    // Without a converter both flags are false, which selects the alpha-beta LCL template.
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
    // The call also uses Kp_i and Ti_i, which the current compensator's text assigns, so that text
    // must come earlier in the script.
    r.AppendFormat("Kp_v = %e\r\nTi_v = %e\r\n\r\n", m_fields.Kp, m_fields.Ti);
    r += CString(name) + arguments + "\r\n\r\n";
    return r;
}
