#pragma once
// CPlantBoostDiode (type 8): the boost whose single loop regulates the diode current. Inputs Po
// and Io give Vo and R.
#include "plants/Plant.h"
#include "plants/PlantBoost.h"
#include "plants/PlantCurrent.h"

class CPlantBoostDiode : public CPlantBoost, public CPlantCurrentDS, public CPlantSingleLoop {
public:
    // Inputs, in dialog order.
    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    CPlant::CheckResult CheckInputs() override;
    // Operating point.
    int ComputeOperatingPoint() override;
    std::vector<CString> GetOperatingPointNames() const override;
    std::vector<double> GetOperatingPointValues() const override;
    CPlant::CheckResult CheckOperatingPoint() const override;
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    bool IsSingleSwitchConverter() const override;
    bool IsDutyControlledConverter() const override;
    bool IsBoostSingleLoop() const override;
};
