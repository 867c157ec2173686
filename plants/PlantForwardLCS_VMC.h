#pragma once
// CPlantForwardLCS_VMC (type 46): the forward with an inner inductor-current loop under an outer
// voltage loop.
#include "plants/PlantForward.h"
#include "plants/PlantDoubleLoop.h"

class CPlantForwardLCS_VMC : public CPlantForward, public CPlantDoubleLoop {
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
    // The freewheeling-diode current at t.
    double EvalDiodeCurrentWave(double t) override;
    // The outer loop's plant: the output voltage from the closed inner loop x.
    Complex EvalDoubleLoopFunc(Complex s, Complex x) const override;
};
