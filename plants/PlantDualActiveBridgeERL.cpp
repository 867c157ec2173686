// CPlantDualActiveBridgeERL: inputs, checks and operating point of the source-load bridge.
#include "plants/PlantDualActiveBridgeERL.h"

using CheckResult = CPlant::CheckResult;

// Names, pointers and default values are matched by position alone, so a new input must go into
// all three lists at the same place. The positions returned by CheckInputs follow the same order:
// L is 10, Lm 11, Rs 12 and E 13.
std::vector<CString> CPlantDualActiveBridgeERL::GetInputNames()
{
    std::vector<CString> names = CommonInputNames();
    names.insert(names.end(), {"L(H)", "Lm(H)", "Rs(Ohms)", "E(V)"});
    return names;
}

std::vector<double*> CPlantDualActiveBridgeERL::GetInputPtrs()
{
    std::vector<double*> ptrs = CommonInputPtrs();
    ptrs.insert(ptrs.end(), {&m_L, &m_En[6], &m_R, &m_En[7]});
    return ptrs;
}

std::vector<double> CPlantDualActiveBridgeERL::GetDefaultValues()
{
    return {600, 120, 125000, 0.2, 0.0001, 0.001, 3.66e-10, 0.00047, 0.001, 3.93e-10, 6.545e-5, 0.006545, 0.005, 119.8};
}

CheckResult CPlantDualActiveBridgeERL::CheckInputs()
{
    // The first failing check decides the result: an error code and the position of the faulty
    // input.
    const CheckResult common = CommonChecks();
    if (common.first != 0) return common;
    if (m_L == 0) return {4, 10};
    if (Lmag() == 0) return {16, 11};
    if (m_R == 0) return {7, 12};
    // A source above V2 would make V2 − E negative, and with it Po.
    if (m_Vo < E()) return {18, 13};
    return {0, 0};
}

int CPlantDualActiveBridgeERL::ComputeOperatingPoint()
{
    // Po is no input here, so it is set before the shared calculation runs. With the defaults, 120
    // · (120 − 119.8) / 0.005 gives 4800 W.
    m_Po = m_Vo * (m_Vo - E()) / m_R;
    return CPlantDualActiveBridgeVoltage::ComputeOperatingPoint();
}

std::vector<CString> CPlantDualActiveBridgeERL::GetOperatingPointNames() const
{
    return {"Phase shift(º)", "IL,rms(A)", "IL,max(A)", "ILm,max(A)",      "Ipri,rms(A)",    "Ipri,max(A)",
            "I1avg(A)",       "I2avg(A)",  "Pout(W)",   "ZVS in Bridge 1", "ZVS in Bridge 2"};
}

std::vector<double> CPlantDualActiveBridgeERL::GetOperatingPointValues() const
{
    // The shift is held as a fraction of a half period, so 0.25 is shown as 45 degrees.
    return {m_D * 180, ILrms(), m_ILmax, ILmmax(), Iprirms(), Iprimax(), I1avg(), I2avg(), m_Po, Zvs1(), Zvs2()};
}

std::vector<CString> CPlantDualActiveBridgeERL::GetOperatingPointTexts() const
{
    // One text per operating-point row; only the two ZVS rows, 9 and 10, get one.
    std::vector<CString> texts(11);
    texts[9] = GetAuxText(Zvs1());
    texts[10] = GetAuxText(Zvs2());
    return texts;
}

CheckResult CPlantDualActiveBridgeERL::CheckOperatingPoint() const { return CheckBridgeOperatingPoint(); }
int CPlantDualActiveBridgeERL::GetTopologyCode() const { return 35; }

std::vector<CPlant::ExportParameter> CPlantDualActiveBridgeERL::GetExportParameters(int designType) const
{
    std::vector<ExportParameter> list = CPlantDualActiveBridge::GetExportParameters(designType);
    list.push_back({"V", "E", E()});
    return list;
}
