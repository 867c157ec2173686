/*
 * Fits the shared compensator to the current loop. The profile hands it the ids and converter
 * calls, while IsResonant picks between the PI and the P-resonant shape. That choice is asked of
 * the converter at each call, so the help page and the C text follow a change of control.
 */
#include "threephase/CompensatorCurrent.h"

#include "blocks/Converter.h"
#include "libs/nimbrel/Nimbrel.h"

namespace {

// Filled by position in the order of Profile; two swapped ids would still compile.
const CCompensatorBlock::Profile kProfile = {
    10, 32, 34, 35, 48, 49, 50, 51, 53, 73, 1000.0, "Current Compensator", "Current", "i",
    &CConverter::EvalUncompensatedCurrentLoop, &CConverter::GetUncompensatedCurrentLoop, &CConverter::GetCurrentPlant, &CConverter::GetCurrentSensorResponse,
    &CConverter::CalcCurrentLoopMatrices, &CConverter::CalcCurrentLoopOperatingPoint, &CConverter::GetCurrentSensorNs,
    true,
};

} // namespace

CCompensatorCurrent::CCompensatorCurrent(CConverter* owner) : CCompensatorBlock(owner, kProfile)
{
    // The lists repeat the profile's design (50), tuning (73) and transfer (51) events.
    Observe(0, 1, {50, 73, 51});
    Observe(0, 6, {50, 51, 73});
    Observe(1, 7, {50, 73, 51});
    Observe(3, 14, {50, 51, 73});
    Observe(3, 20, {50, 51, 73});
    Observe(3, 21, {51});
    Observe(9, 46, {50, 73, 51, 52});
}

// Without a converter the block counts as a PI.
bool CCompensatorCurrent::IsResonant() { return GetOwner() && GetOwner()->IsAlphaBetaPR(); }

CString CCompensatorCurrent::GetName() { return "Inductor Current Compensator"; }

int CCompensatorCurrent::GetHelpId() { return IsResonant() ? 55 : 54; }

CString CCompensatorCurrent::GetCCodeBlock()
{
    CString r = "// Current Compensator\r\nKp_i = " + NumbToElectForFiles(m_fields.Kp, true) + "\r\n";
    if (IsResonant()) r += "Ki_i = " + NumbToElectForFiles(m_fields.Ki, true) + "\r\n";
    else r += "Ti_i = " + NumbToElectForFiles(m_fields.Ti, true) + "\r\n";
    return r;
}

// The import and the call of the control template come from the voltage compensator's block.
CString CCompensatorCurrent::GetPythonBlock(CString)
{
    CString r;
    r.Format("Kp_i = %e\r\nTi_i = %e\r\n\r\n", m_fields.Kp, m_fields.Ti);
    return r;
}
