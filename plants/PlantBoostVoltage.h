#pragma once
// CPlantBoostVoltage (type 5): the boost under voltage-mode control. Inputs Po and Vo give R.
#include "plants/Plant.h"
#include "plants/PlantBoost.h"

class CPlantBoostVoltage : public CPlantBoost, public CPlantVoltage, public CPlantSingleLoop {
public:
    // Default inputs, in dialog order.
    std::vector<double> GetDefaultValues() override;
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool IsSingleSwitchConverter() const override;
    bool IsDutyControlledConverter() const override;
    bool IsBoostSingleLoop() const override;
};
