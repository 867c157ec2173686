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
constexpr int kBoostTopology = 29;
bool finite(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }
} // namespace

std::vector<CString> CPlantBoostPFCResistive::GetInputNames() { return PfcInputNames(); }
std::vector<double*> CPlantBoostPFCResistive::GetInputPtrs() { return PfcInputPtrs(); }
std::vector<double> CPlantBoostPFCResistive::GetDefaultValues() { return PfcDefaultValues(); }
CheckResult CPlantBoostPFCResistive::CheckInputs() { return PfcCheckInputs(); }

int CPlantBoostPFCResistive::ComputeOperatingPoint()
{
    m_R = m_Vo * m_Vo / m_Po;
    return 1;
}

std::vector<CString> CPlantBoostPFCResistive::GetOperatingPointNames() const { return PfcOperatingNames(); }
std::vector<double> CPlantBoostPFCResistive::GetOperatingPointValues() const { return {m_R}; }
std::vector<CString> CPlantBoostPFCResistive::GetOperatingPointTexts() const { return PfcOperatingTexts(); }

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

int CPlantBoostPFCResistive::GetTopologyCode() const { return kBoostTopology; }
