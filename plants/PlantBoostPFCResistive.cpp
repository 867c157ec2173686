// CPlantBoostPFCResistive: inputs, operating point, model and output stage of the boost PFC plant with a
// resistive load.
#include "plants/PlantBoostPFCResistive.h"

#include "core/ComplexDivision.h"
#include "plants/ParaTransfe.h"

#include <cmath>
#include <limits>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
bool finite(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }
} // namespace

int CPlantBoostPFCResistive::BuildModels(int)
{
    CParaTransfe record;
    FillKernelRecord(record);
    BoostPfcGiLdResistive(record);
    // There is no discontinuous model: the stage is always stored as continuous.
    StoreContinuousModel(record);
    m_modelsBuilt = 1;
    return 1;
}

Complex CPlantBoostPFCResistive::EvalPfcFunc(Complex s, double k) const
{
    const Complex den = 1.0 + s * (m_C * m_R / 2.0);
    if (!finite(den) || den == Complex(0.0, 0.0)) return {kNaN, kNaN};
    return dv::DivideScaled(Complex(k * m_R / 2.0, 0.0), den);
}

