#pragma once
// CPlantFlyback: what a flyback plant knows of its power stage whatever its control structure. The
// magnetizing branch is referred to the primary (L the magnetizing inductance, IL its average
// current); Nt is the turns ratio secondary over primary, so that Vo/Vin = Nt·D/(1 − D) in
// continuous conduction. The base holds the input-current functions of the closed-loop input
// impedance, the natural frequency, the ripple's Fourier coefficients (the secondary current) and
// the topology code; the namespace below holds what the four concrete plants share.
#include "plants/Plant.h"

class CPlantFlyback : public virtual CPlant {
public:
    bool IsFlyback() const override;
    int GetTopologyCode() const override;
    Complex EvalInputCurrentPerDuty(Complex s, const CMetaFunci* sensor) const override;
    Complex EvalInputCurrentPerOutputVoltage(Complex s) const override;
    Complex EvalInputCurrentPerInputVoltage(Complex s) const override;
    bool GetNaturalFrequency(double& f) const override;
    // Cosine and sine coefficient of harmonic n of the secondary (diode) current: continuous
    // conduction with the rise fraction x, discontinuous with x and the fall fraction y.
    double GetRippleCurrentCos(int n, double x, double y) override;
    double GetRippleCurrentSin(int n, double x, double y) override;
    // The output voltage (65) over a time base with its harmonics prepared once; every other
    // waveform as the plant base fills it.
    void FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                      CGraphicsSetData* set) override;
    // Steady-state waveform quantities: the magnetizing current, referred to the primary.
    double GetInductorOnVoltage() const override;
    double GetInductorOffVoltage() const override;
    double GetOutputCurrentCos(int n, double D, double D2) override;
    double GetOutputCurrentSin(int n, double D, double D2) override;
    // The secondary current: the magnetizing current's fall, reflected through Nt.
    bool GetOutputCurrent(PiecewiseCurrent& current) const override;
    double GetInductorCurrentAverage() const override;
    double GetInductorCurrentRipple() const override;
    double GetInductorCurrentPeak() const override;
    // Inputs and operating point with Po, Nt and Vo given (voltage-mode, double-loop and
    // peak-current-mode flyback); the diode-current plant has its own. Defaults and the checks are
    // those of the double-loop and peak-current-mode plants; the texts serve every structure.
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

namespace flyback {

// The position of "Fsw(Hz)" among the inputs of every flyback plant, and the input-error code of a
// turns ratio of 0.
constexpr int kFswIndex = 7;
constexpr int kTurnsRatioZero = 13;

// The operating point from Vin, L, Fsw, Nt and Vo (R, Io, Po already set): the conduction mode, D,
// IL, ILmax and ILmin. Equality of K with the threshold counts as discontinuous conduction.
void OperatingPointFromVo(CPlant& plant);
// Voltage form: R = Vo²/Po, Io = Po/Vo, then the above.
void VoltageOperatingPoint(CPlant& plant);
// Current form: R = Po/Io², Vo = Po/Io, then the above; Io stays the input.
void CurrentOperatingPoint(CPlant& plant);

// Waveform quantities: primary voltage across the magnetizing inductance while on (Vin) and off
// (−Vo/Nt), the average magnetizing current and its peak-to-peak ripple.
double InductorOnVoltage(const CPlant& plant);
double InductorOffVoltage(const CPlant& plant);
double AverageMagnetizingCurrent(const CPlant& plant);
double MagnetizingRipple(const CPlant& plant);

// The secondary current at t.
double SecondaryCurrent(const CPlant& plant, double t);

} // namespace flyback
