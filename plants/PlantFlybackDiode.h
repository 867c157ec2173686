#pragma once
// CPlantFlybackDiode (type 13): the flyback whose single loop regulates the secondary (diode)
// current. Inputs Po and Io give Vo and R.
#include "plants/Plant.h"
#include "plants/PlantFlyback.h"
#include "plants/PlantCurrent.h"

class CPlantFlybackDiode : public CPlantFlyback, public CPlantCurrentDS, public CPlantSingleLoop {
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
    // The secondary current at t.
    double GetDiodeCurrent(double t, CDocDat* record) override;
    bool IsSingleSwitchConverter() const override;
    bool IsFlybackVoltageOrDiodeLoop() const override;
    bool IsDutyControlledConverter() const override;
};
