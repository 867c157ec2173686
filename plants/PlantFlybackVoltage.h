#pragma once
// CPlantFlybackVoltage (type 12): the flyback under voltage-mode control. Inputs Po and Vo give R.
#include "plants/Plant.h"
#include "plants/PlantFlyback.h"

class CPlantFlybackVoltage : public CPlantFlyback, public CPlantVoltage, public CPlantSingleLoop {
public:
    // Inputs, in dialog order.
    std::vector<double> GetDefaultValues() override;
    CPlant::CheckResult CheckInputs() override;
    // Operating point.
    CPlant::CheckResult CheckOperatingPoint() const override;
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    // The secondary current at t.
    double GetDiodeCurrent(double t, CDocDat* record) override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool IsSingleSwitchConverter() const override;
    bool IsFlybackVoltageOrDiodeLoop() const override;
    bool IsDutyControlledConverter() const override;
};
