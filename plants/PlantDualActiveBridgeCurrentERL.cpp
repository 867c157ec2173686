// CPlantDualActiveBridgeCurrentERL: inputs, checks and operating point of the current-controlled
// source-load bridge.
#include "plants/PlantDualActiveBridgeCurrentERL.h"

using CheckResult = CPlant::CheckResult;

// Supplies the inputs, their checks and the solved results of a bridge that feeds a source E
// through a resistance. Names, pointers and defaults are parallel lists matched by position, and
// the checks report positions in that same order. The operating point is then solved in two
// stages, voltage and power first, the bridge second, and its results are again given as parallel
// lists.
std::vector<CString> CPlantDualActiveBridgeCurrentERL::GetInputNames()
{
    return {"V1(V)",   "I2avg(A)",  "Fsw(Hz)",  "n(N2/N1)", "C1(F)", "Rc1(Ohms)", "Coss1(F)",
            "C2(F)",   "Rc2(Ohms)", "Coss2(F)", "L(H)",     "Lm(H)", "Rs(Ohms)",  "E(V)"};
}

std::vector<double*> CPlantDualActiveBridgeCurrentERL::GetInputPtrs()
{
    // I2avg sits in a result slot, m_Fn[5], yet is an input here.
    return {&m_Vin,   &m_Fn[5], &m_Fsw,   &m_Nt, &m_En[0], &m_En[1], &m_En[2],
            &m_En[3], &m_En[4], &m_En[5], &m_L,  &m_En[6], &m_R,     &m_En[7]};
}

std::vector<double> CPlantDualActiveBridgeCurrentERL::GetDefaultValues()
{
    // These values give V2 = 40·0.005 + 119.8 = 120 V, which equals n·V1 = 0.2·600.
    return {600, 40, 125000, 0.2, 0.0001, 0.001, 3.66e-10, 0.00047, 0.001, 3.93e-10, 6.545e-5, 0.006545, 0.005, 119.8};
}

CheckResult CPlantDualActiveBridgeCurrentERL::CheckInputs()
{
    // The switching frequency is input 2 of the bridge plants.
    if (CPlant::CheckInputs().first == kErrorZeroFrequency) return {kErrorZeroFrequency, 2};
    // The first zero found is reported as error code and input position. Rc1, Coss1, Rc2, Coss2
    // and E are not tested, so zero is accepted for them.
    if (m_Vin == 0) return {3, 0};
    if (I2avg() == 0) return {17, 1};
    if (m_Nt == 0) return {14, 3};
    if (C1() == 0) return {6, 4};
    if (C2() == 0) return {6, 7};
    if (m_L == 0) return {4, 10};
    if (Lmag() == 0) return {16, 11};
    if (m_R == 0) return {7, 12};
    return {0, 0};
}

int CPlantDualActiveBridgeCurrentERL::ComputeOperatingPoint()
{
    const int source = CPlantDualActiveBridgeCurrent::ComputeOperatingPoint();
    // Needs the m_Vo just set by the call above. With the defaults it is 0.2·120/0.005 = 4800 W,
    // the same as 40 A times 120 V.
    m_Po = (m_Vo - E()) * m_Vo / m_R;
    // The bridge solution leaves I2avg, an input here, as it is.
    const int bridge = CPlantDualActiveBridge::ComputeOperatingPoint();
    return source && bridge ? 1 : 0;
}

std::vector<CString> CPlantDualActiveBridgeCurrentERL::GetOperatingPointNames() const
{
    return {"Phase shift(º)", "IL,rms(A)", "IL,max(A)", "ILm,max(A)",      "Ipri,rms(A)",    "Ipri,max(A)",
            "I1avg(A)",       "V2(V)",     "Pout(W)",   "ZVS in Bridge 1", "ZVS in Bridge 2"};
}

std::vector<double> CPlantDualActiveBridgeCurrentERL::GetOperatingPointValues() const
{
    // m_D is a fraction of half a period, which is 180 degrees, so 0.25 shows as 45. The order
    // must follow GetOperatingPointNames.
    return {m_D * 180, ILrms(), m_ILmax, ILmmax(), Iprirms(), Iprimax(), I1avg(), m_Vo, m_Po, Zvs1(), Zvs2()};
}

std::vector<CString> CPlantDualActiveBridgeCurrentERL::GetOperatingPointTexts() const
{
    // One text per operating-point value; only the two ZVS codes at positions 9 and 10 get one,
    // and the rest stay empty.
    std::vector<CString> texts(11);
    texts[9] = GetAuxText(Zvs1());
    texts[10] = GetAuxText(Zvs2());
    return texts;
}

CheckResult CPlantDualActiveBridgeCurrentERL::CheckOperatingPoint() const { return CheckBridgeOperatingPoint(); }
int CPlantDualActiveBridgeCurrentERL::GetTopologyCode() const { return 36; }

std::vector<CPlant::ExportParameter> CPlantDualActiveBridgeCurrentERL::GetExportParameters(int designType) const
{
    std::vector<ExportParameter> list = CPlantDualActiveBridge::GetExportParameters(designType);
    list.push_back({"V", "E", E()});
    return list;
}
