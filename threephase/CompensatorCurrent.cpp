#include "threephase/CompensatorCurrent.h"

#include "blocks/Converter.h"
#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/Archive.h"

#include <cstdint>

namespace {

const CCompensatorBlock::Profile kProfile = {
    10, 32, 34, 35, 48, 49, 50, 51, 53, 73, 1000.0, "Current Compensator", "Current", "i",
};

} // namespace

CCompensatorCurrent::CCompensatorCurrent(CConverter* owner) : CCompensatorBlock(owner, kProfile)
{
    Observe(0, 1, {50, 73, 51});
    Observe(0, 6, {50, 51, 73});
    Observe(1, 7, {50, 73, 51});
    Observe(3, 14, {50, 51, 73});
    Observe(3, 20, {50, 51, 73});
    Observe(3, 21, {51});
    Observe(9, 46, {50, 73, 51, 52});
}

bool CCompensatorCurrent::IsResonant() { return GetOwner() && GetOwner()->IsAlphaBetaPR(); }

CCompensatorBlock::Loop CCompensatorCurrent::GetLoop()
{
    Loop loop;
    CConverter* c = GetOwner();
    if (!c) {
        loop.Lu = [](Complex) { return Complex(0.0); };
        return loop;
    }
    loop.Lu = [c](Complex s) { return c->EvalUncompensatedCurrentLoop(s); };
    loop.digital = c->IsDigital();
    loop.resonant = c->IsAlphaBetaPR();
    loop.T = SamplingPeriod(c->GetFsw(), c->IsSingleUpdate(), c->IsDoubleUpdate(), c->GetCurrentSensorNs());
    loop.w0 = c->GetWline();
    loop.fline = c->GetFline();
    return loop;
}

CCompensatorCurrent::Complex CCompensatorCurrent::Plant(Complex s)
{
    return GetOwner() ? GetOwner()->GetCurrentPlant(s) : Complex(0.0);
}

CCompensatorCurrent::Complex CCompensatorCurrent::Sensor(Complex s)
{
    return GetOwner() ? GetOwner()->GetCurrentSensorResponse(s) : Complex(0.0);
}

void CCompensatorCurrent::SetEvaluationPoint(Complex s)
{
    if (GetOwner()) GetOwner()->CalcCurrentLoopMatrices(s);
}

void CCompensatorCurrent::BeginEvaluation()
{
    if (GetOwner()) GetOwner()->CalcCurrentLoopOperatingPoint();
}

CString CCompensatorCurrent::GetName() { return "Inductor Current Compensator"; }

int CCompensatorCurrent::GetHelpId() { return IsResonant() ? 55 : 54; }

// Edit group first, then the form (the voltage compensator writes them the other way round).
void CCompensatorCurrent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(GetEditGroup()) << std::int32_t(m_fields.form);
        SerializeValues(ar);
        return;
    }
    const Fields kept = m_fields;
    try {
        std::int32_t group, form;
        ar >> group >> form;
        m_fields.form = form;
        SerializeValues(ar);
        RestoreEditGroup(group);
    } catch (...) {
        m_fields = kept;
        throw;
    }
}

CString CCompensatorCurrent::GetCCodeBlock()
{
    CString r = "// Current Compensator\r\nKp_i = " + NumbToElect(m_fields.Kp, true) + "\r\n";
    if (IsResonant()) r += "Ki_i = " + NumbToElect(m_fields.Ki, true) + "\r\n";
    else r += "Ti_i = " + NumbToElect(m_fields.Ti, true) + "\r\n";
    return r;
}

// The import and the call of the control template come from the voltage compensator's block.
CString CCompensatorCurrent::GetPythonBlock(CString)
{
    CString r;
    r.Format("Kp_i = %e\r\nTi_i = %e\r\n\r\n", m_fields.Kp, m_fields.Ti);
    return r;
}
