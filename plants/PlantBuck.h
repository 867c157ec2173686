#pragma once
// CPlantBuck: what a buck plant knows of its power stage whatever its control structure: the
// input-current functions of the closed-loop input impedance, the natural frequency that sets the
// time span of the step responses, the topology code and the choice of harmonic coefficients of
// the steady-state waveforms.
#include "plants/Plant.h"

class CPlantBuck : public virtual CPlant {
public:
    Complex EvalInputCurrentPerDuty(Complex s, const CMetaFunci* sensor) const override;
    Complex EvalInputCurrentPerOutputVoltage(Complex s) const override;
    Complex EvalInputCurrentPerInputVoltage(Complex s) const override;
    // Discontinuous or boundary conduction: the discontinuous-mode coefficients; continuous: the
    // continuous-mode ones.
    double GetRippleCurrentCos(int n, double x, double y) override;
    double GetRippleCurrentSin(int n, double x, double y) override;
    bool GetNaturalFrequency(double& f) const override;
    bool IsBuck() const override;
    int GetTopologyCode() const override;
    // The output voltage (65) over a time base with its harmonics prepared once; every other
    // waveform as the plant base fills it.
    void FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                      CGraphicsSetData* set) override;
    // Steady-state waveform quantities: the inductor current feeds the output network.
    double GetInductorOnVoltage() const override;
    double GetInductorOffVoltage() const override;
    double GetOutputCurrentCos(int n, double D, double D2) override;
    double GetOutputCurrentSin(int n, double D, double D2) override;
    // The inductor current: it feeds the output network directly.
    bool GetOutputCurrent(PiecewiseCurrent& current) const override;
    double GetInductorCurrentAverage() const override;
    double GetInductorCurrentRipple() const override;
    double GetInductorCurrentPeak() const override;
    // The freewheeling diode takes the inductor current while the switch is off.
    double DiodeCurrentWave(double t) const override;
    // Inputs, checks and operating point with Po and Vo given (voltage-mode, double-loop and
    // peak-current-mode buck); the current-loop buck has its own.
    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    CPlant::CheckResult CheckInputs() override;
    int ComputeOperatingPoint() override;
    std::vector<CString> GetOperatingPointNames() const override;
    std::vector<double> GetOperatingPointValues() const override;
    std::vector<CString> GetOperatingPointTexts() const override;
    CPlant::CheckResult CheckOperatingPoint() const override;
};
