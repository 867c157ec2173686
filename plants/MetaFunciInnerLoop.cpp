// CMetaFunci's inner-loop operations: what the PFC and double-loop plants read of the other loop
// of their design. They go through the plants' functions and the design's records, and so are
// built with the plants.
#include "core/MetaFunci.h"

#include "plants/LoopRecordReader.h"
#include "plants/Plant.h"

#include <cmath>

using cplx = std::complex<double>;
using plant_context::Designs;
using plant_context::Records;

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
    const CMetaFunci& m = Records().Multiplier(*outer);
    double km = 0;
    if (m.m_type == kMultiplier) km = m.m_KB;
    else if (m.m_type == kMultiplierResistive) km = m.m_Rac != 0 ? m.m_Rmo / m.m_Rac : 0.0;
    const CPlant* p = Records().Plant(*inner);
    // The line current the multiplier commands is Vea·|vin|·KB·Km/(a²·Hi): its power changes
    // with Vea by Vin²·KB·Km/(a²·Hi), which the output stage turns into Vo through 1/Vo. With the
    // feed-forward a is V·Vin and Vin cancels; without it a is 1 and the power follows Vin².
    const double Hi = constantGain(Records().Sensor(*inner));
    const double g = m.m_feedForward != 0 ? m.m_V * Hi * m.m_V * p->m_Vo
                                          : Hi * p->m_Vo / (p->GetParamB() * p->GetParamB());
    if (g == 0 || !std::isfinite(g)) return {0.0, 0.0};
    return p->EvalPfcFunc(s, km * m.m_Km / g);
}

cplx CMetaFunci::EvalInnerLoopTerm(cplx s, const CDocDat* inner) const
{
    if (!inner) return {0.0, 0.0};
    const CPlant* p = Records().Plant(*inner);
    if (!p->m_modelsBuilt) return {0.0, 0.0};
    return p->EvalDoubleLoopFunc(s, Records().ClosedLoop(*inner, s));
}

double CMetaFunci::GetInnerLineFrequency() const
{
    return m_pDoc ? Records().Plant(*Designs().InnerRecord(*m_pDoc))->m_fline : 0.0;
}

double CMetaFunci::GetInnerSwitchingFrequency() const
{
    return m_pDoc ? Records().Plant(*Designs().InnerRecord(*m_pDoc))->m_Fsw : 0.0;
}
