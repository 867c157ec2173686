#pragma once
// CPlantBuckVoltage (type 3): the buck under voltage-mode control. Inputs Po and Vo give R.
#include "plants/Plant.h"
#include "plants/PlantBuck.h"

class CPlantBuckVoltage : public CPlantBuck, public CPlantVoltage, public CPlantSingleLoop {
public:
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool IsSingleSwitchConverter() const override;
    bool IsDutyControlledConverter() const override;
    bool IsBuckVoltageOrInductorLoop() const override;
};
