#pragma once
// CPlantBuckBoostVoltage (type 9): the inverting buck-boost under voltage-mode control; Vo is a
// magnitude. Inputs Po and Vo give R.
#include "plants/Plant.h"
#include "plants/PlantBuckBoost.h"

class CPlantBuckBoostVoltage : public CPlantBuckBoost, public CPlantVoltage, public CPlantSingleLoop {
public:
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool IsSingleSwitchConverter() const override;
    bool IsDutyControlledConverter() const override;
};
