// CPlantBoostPFCConstantPower: model kernel and output stage of the boost PFC plant with a
// constant-power load.
#include "plants/PlantBoostPFCConstantPower.h"

#include "plants/ParaTransfe.h"

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;

int CPlantBoostPFCConstantPower::BuildModels(int) { return BuildPfcModel(BoostPfcGiLdConstantPower); }

Complex CPlantBoostPFCConstantPower::EvalPfcFunc(Complex s, double k) const
{
    const Complex den = s * m_C;
    return OutputStageQuotient(Complex(k, 0.0), den);
}

