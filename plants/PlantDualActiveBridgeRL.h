/*
 * Declares the bridge plant whose load is given as a power, from which its operating-point step
 * derives the resistance before handing over to the shared voltage-loop calculation.
 */
#pragma once
// CPlantDualActiveBridgeRL (type 302): the voltage-controlled dual active bridge with a resistive load Rb (Rb = V2²/Po).
#include "plants/PlantDualActiveBridgeVoltage.h"

// The names, pointers and defaults form parallel lists, so their overrides must change together.
class CPlantDualActiveBridgeRL : public CPlantDualActiveBridgeVoltage {
public:
    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    CPlant::CheckResult CheckInputs() override;
    int ComputeOperatingPoint() override;
    std::vector<CString> GetOperatingPointNames() const override;
    std::vector<double> GetOperatingPointValues() const override;
    std::vector<CString> GetOperatingPointTexts() const override;
    CPlant::CheckResult CheckOperatingPoint() const override;
    int GetTopologyCode() const override;
    std::vector<ExportParameter> GetExportParameters(int designType) const override;
};
