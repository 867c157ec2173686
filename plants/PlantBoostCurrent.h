#pragma once
// CPlantBoostCurrent (type 7): the boost whose single loop regulates the inductor current. Inputs
// Vin, IL and Vo give Po and R. It also offers the closed-loop inductor current from the output
// current (45) and with it the output-current step.
#include "plants/Plant.h"
#include "plants/PlantBoost.h"
#include "plants/PlantCurrent.h"

class CPlantBoostCurrent : public CPlantBoost, public CPlantCurrentLS, public CPlantSingleLoop {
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
    double Filter68(int n, double x, double y) override;
    double Filter69(int n, double x, double y) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool IsFlag105() const override;
    bool IsFlag109() const override;
    // The closed-loop inductor current from the output current (45).
    Complex EvalSensedThird(Complex s, CDocDat* record) override;
    Complex EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord) override;
    using CPlantCurrent::EvaluateKind;
    std::vector<int> GetLoopCurveIds() override;
    bool CanOutputCurrentStep() const override;
    bool IsFlag106() const override;
};
