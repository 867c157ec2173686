// CPlantDualActiveBridgeRL: inputs, checks and operating point of the resistive-load bridge.
#include "plants/PlantDualActiveBridgeRL.h"

using CheckResult = CPlant::CheckResult;

// The three load-specific inputs follow the ten shared ones, so Pout is position 10, L 11 and Lm
// 12. GetInputPtrs, GetDefaultValues and the positions in CheckInputs depend on this order.
std::vector<CString> CPlantDualActiveBridgeRL::GetInputNames()
{
    std::vector<CString> names = CommonInputNames();
    names.insert(names.end(), {"Pout(W)", "L(H)", "Lm(H)"});
    return names;
}

std::vector<double*> CPlantDualActiveBridgeRL::GetInputPtrs()
{
    std::vector<double*> ptrs = CommonInputPtrs();
    ptrs.insert(ptrs.end(), {&m_Po, &m_L, &m_En[6]});
    return ptrs;
}

std::vector<double> CPlantDualActiveBridgeRL::GetDefaultValues()
{
    return {600, 120, 125000, 0.2, 0.0001, 0.001, 3.66e-10, 0.00047, 0.001, 3.93e-10, 4800, 6.545e-5, 0.006545};
}

CheckResult CPlantDualActiveBridgeRL::CheckInputs()
{
    const CheckResult common = CommonChecks();
    if (common.first != 0) return common;
    // Po divides V2² in ComputeOperatingPoint, so a load of 0 W is refused before R is formed.
    if (m_Po == 0) return {8, 10};
    if (m_L == 0) return {4, 11};
    if (Lmag() == 0) return {16, 12};
    return {0, 0};
}

int CPlantDualActiveBridgeRL::ComputeOperatingPoint()
{
    // Here the power is given and the resistance follows: the defaults give 120² / 4800 = 3 ohms.
    // R is set before the shared calculation runs.
    m_R = m_Vo * m_Vo / m_Po;
    return CPlantDualActiveBridgeVoltage::ComputeOperatingPoint();
}

std::vector<CString> CPlantDualActiveBridgeRL::GetOperatingPointNames() const
{
    return {"Phase shift(º)", "R(Ohms)",   "IL,rms(A)", "IL,max(A)",      "ILm,max(A)",     "Ipri,rms(A)",
            "Ipri,max(A)",    "I1avg(A)",  "I2avg(A)",  "ZVS in Bridge 1", "ZVS in Bridge 2"};
}

std::vector<double> CPlantDualActiveBridgeRL::GetOperatingPointValues() const
{
    return {m_D * 180, m_R, ILrms(), m_ILmax, ILmmax(), Iprirms(), Iprimax(), I1avg(), I2avg(), Zvs1(), Zvs2()};
}

std::vector<CString> CPlantDualActiveBridgeRL::GetOperatingPointTexts() const
{
    // The indices follow the order of GetOperatingPointNames, where the ZVS rows are the last two
    // of eleven.
    std::vector<CString> texts(11);
    texts[9] = GetAuxText(Zvs1());
    texts[10] = GetAuxText(Zvs2());
    return texts;
}

CheckResult CPlantDualActiveBridgeRL::CheckOperatingPoint() const { return CheckBridgeOperatingPoint(); }
// This code is separate from the type id 302 under which the factory creates the plant.
int CPlantDualActiveBridgeRL::GetTopologyCode() const { return 34; }

std::vector<CPlant::ExportParameter> CPlantDualActiveBridgeRL::GetExportParameters(int designType) const
{
    return CPlantDualActiveBridge::GetExportParameters(designType);
}
