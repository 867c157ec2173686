// CPlantBoostPFCConstantPower: inputs, operating point, model and output stage of the boost PFC plant with a
// constant-power load.
#include "plants/PlantBoostPFCConstantPower.h"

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

int CPlantBoostPFCConstantPower::BuildModels(int)
{
    CParaTransfe record;
    FillKernelRecord(record);
    BoostPfcGiLdConstantPower(record);
    // There is no discontinuous model: the stage is always stored as continuous.
    StoreContinuousModel(record);
    m_modelsBuilt = 1;
    return 1;
}

Complex CPlantBoostPFCConstantPower::EvalPfcFunc(Complex s, double k) const
{
    const Complex den = s * m_C;
    if (!finite(den) || den == Complex(0.0, 0.0)) return {kNaN, kNaN};
    return dv::DivideScaled(Complex(k, 0.0), den);
}

