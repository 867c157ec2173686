#pragma once
// CPlantDualActiveBridgeERL (type 303): the voltage-controlled dual active bridge feeding a source E behind Rs (held in Rb; Po = V2·(V2 − E)/Rs).
#include "plants/PlantDualActiveBridgeVoltage.h"

class CPlantDualActiveBridgeERL : public CPlantDualActiveBridgeVoltage {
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
