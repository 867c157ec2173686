#pragma once
// CPlantBuckCurrent (type 6): the buck whose single loop regulates the inductor current. Inputs R,
// Po and IL give Vo.
#include "plants/Plant.h"
#include "plants/PlantBuck.h"
#include "plants/PlantCurrent.h"

class CPlantBuckCurrent : public CPlantBuck, public CPlantCurrentLS, public CPlantSingleLoop {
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
    std::vector<CString> GetOperatingPointTexts() const override;
    CPlant::CheckResult CheckOperatingPoint() const override;
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool IsSingleSwitchConverter() const override;
    bool IsDutyControlledConverter() const override;
    bool IsBuckVoltageOrInductorLoop() const override;
};
