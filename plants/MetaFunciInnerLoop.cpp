// CMetaFunci's inner-loop operations: what the PFC and double-loop plants read of the other loop
// of their design.
#include "core/MetaFunci.h"

#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

using cplx = std::complex<double>;

namespace {

// Multiplier kinds.
constexpr int kMultiplier = 61;
constexpr int kMultiplierResistive = 62; // output through Rmo over the line resistor Rac

// s^0 coefficient of the element's own numerator (polynomial 2, s^4 first).
double constantGain(const CMetaFunci& e) { return e.m_poly[2][CMetaFunci::kPolyLength - 1]; }

} // namespace

cplx CMetaFunci::EvalMultiplierPath(cplx s, const CDocDat* outer, const CDocDat* inner) const
{
    if (!outer || !inner) return {0.0, 0.0};
    const CMetaFunci& m = outer->m_multiplier;
    double km = 0;
    if (m.m_type == kMultiplier) km = m.m_KB;
    else if (m.m_type == kMultiplierResistive) km = m.m_Rac != 0 ? m.m_Rmo / m.m_Rac : 0.0;
    const CPlant* p = inner->GetPlant();
    const double g = m.m_V * constantGain(inner->m_sensor) * m.m_V * p->m_Vo;
    if (g == 0) return {0.0, 0.0};
    return p->EvalPfcFunc(s, km * m.m_Km / g);
}

cplx CMetaFunci::EvalInnerLoopTerm(cplx s, const CDocDat* inner) const
{
    if (!inner) return {0.0, 0.0};
    const CPlant* p = inner->GetPlant();
    if (!p->m_modelsBuilt) return {0.0, 0.0};
    return p->EvalDoubleLoopFunc(s, inner->EvalClosedLoop(s));
}

double CMetaFunci::GetInnerLineFrequency() const
{
    return m_pDoc ? m_pDoc->m_innerRecord.GetPlant()->m_fline : 0.0;
}

double CMetaFunci::GetInnerSwitchingFrequency() const
{
    return m_pDoc ? m_pDoc->m_innerRecord.GetPlant()->m_Fsw : 0.0;
}
