// CPlantBoostPFCResistive: model kernel and output stage of the boost PFC plant with a
// resistive load.
#include "plants/PlantBoostPFCResistive.h"

#include "plants/ParaTransfe.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

int CPlantBoostPFCResistive::BuildModels(int) { return BuildPfcModel(BoostPfcGiLdResistive); }

Complex CPlantBoostPFCResistive::EvalPfcFunc(Complex s, double k) const
{
    const Complex den = 1.0 + s * (m_C * m_R / 2.0);
    return OutputStageQuotient(Complex(k * m_R / 2.0, 0.0), den);
}

