#pragma once
// CPlantFlybackVoltage (type 12): the flyback under voltage-mode control. Inputs Po and Vo give R.
#include "plants/Plant.h"
#include "plants/PlantFlyback.h"

class CPlantFlybackVoltage : public CPlantFlyback, public CPlantVoltage, public CPlantSingleLoop {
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
    // Steady-state waveform quantities.
    double GetHarmonicScale1() const override;
    double GetHarmonicScale2() const override;
    double GetHarmonicAmp1(int n, double D, double D2) override;
    double GetHarmonicAmp2(int n, double D, double D2) override;
    double GetModelValue60() const override;
    double GetModelValue61() const override;
    double GetModelValue62() const override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    // The secondary current at t.
    double GetSignal0(double t, CDocDat* record) override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool IsFlag105() const override;
    bool IsFlag107() const override;
    bool IsFlag109() const override;
};
