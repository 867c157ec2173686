#pragma once
// CPlantForwardCurrent (type 33): the forward whose single loop regulates the output inductor
// current. Inputs Po and IL give Vo and R.
#include "plants/Plant.h"
#include "plants/PlantForward.h"
#include "plants/PlantCurrent.h"

class CPlantForwardCurrent : public CPlantForward, public CPlantCurrentLS, public CPlantSingleLoop {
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
