#pragma once
// CPlantBoostCurrent (type 7): the boost whose single loop regulates the inductor current. Inputs
// Vin, IL and Vo give Po and R. It offers the output-current step, and with it the current-loop
// base's closed-loop inductor current from the output current (45).
#include "plants/Plant.h"
#include "plants/PlantBoost.h"
#include "plants/PlantCurrent.h"

class CPlantBoostCurrent : public CPlantBoost, public CPlantCurrentLS, public CPlantSingleLoop {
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
    bool CanOutputCurrentStep() const override;
    bool IsBoostSingleLoop() const override;

protected:
    // The inductor current is sensed and feeds the output network: both are its shape.
    dcdc::Shape OutputCurrentShape() const override;
    dcdc::Shape RippleCurrentShape() const override;
};
