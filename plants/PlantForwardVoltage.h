#pragma once
// CPlantForwardVoltage (type 32): the forward under voltage-mode control. Inputs Po and Vo give R.
#include "plants/Plant.h"
#include "plants/PlantForward.h"

class CPlantForwardVoltage : public CPlantForward, public CPlantVoltage, public CPlantSingleLoop {
public:
    // Default inputs, in dialog order.
    std::vector<double> GetDefaultValues() override;
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    // The freewheeling-diode current at t.
    double GetDiodeCurrent(double t, CDocDat* record) override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool IsSingleSwitchConverter() const override;
    bool IsDutyControlledConverter() const override;
};
