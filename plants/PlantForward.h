#pragma once
// CPlantForward: what a forward plant knows of its power stage whatever its control structure. While
// the switch conducts the transformer hands Nt·Vin to a buck-type output stage (L, the freewheeling
// diode, C with Rc, the load R), so that Vo = Nt·Vin·D in continuous conduction. The base holds the
// input-current functions of the closed-loop input impedance, the natural frequency, the ripple's
// Fourier coefficients (the output inductor current) and the topology code; the namespace below
// holds what the four concrete plants share.
#include "plants/Plant.h"

class CPlantForward : public virtual CPlant {
public:
    bool IsForward() const override;
    int GetTopologyCode() const override;
    Complex EvalInputCurrentPerDuty(Complex s, const CMetaFunci* sensor) const override;
    Complex EvalInputCurrentPerOutputVoltage(Complex s) const override;
    Complex EvalInputCurrentPerInputVoltage(Complex s) const override;
    bool GetNaturalFrequency(double& f) const override;
    // Cosine and sine coefficient of harmonic n of the output inductor current: continuous
    // conduction with the rise fraction x, discontinuous with x and the fall fraction y.
    double GetRippleCurrentCos(int n, double x, double y) override;
    double GetRippleCurrentSin(int n, double x, double y) override;
    // The output voltage (65) over a time base with its harmonics prepared once; every other
    // waveform as the plant base fills it.
    void FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                      CGraphicsSetData* set) override;
    // Steady-state waveform quantities: the output inductor current.
    double GetInductorOnVoltage() const override;
    double GetInductorOffVoltage() const override;
    double GetOutputCurrentCos(int n, double D, double D2) override;
    double GetOutputCurrentSin(int n, double D, double D2) override;
    // The output inductor's current.
    bool GetOutputCurrent(PiecewiseCurrent& current) const override;
    double GetInductorCurrentAverage() const override;
    double GetInductorCurrentRipple() const override;
    double GetInductorCurrentPeak() const override;
    // Inputs, checks and operating point with Po, Nt and Vo given (voltage-mode and double-loop
    // forward); the current-loop and peak-current-mode plants have their own where they differ.
    // The texts serve every structure.
    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    CPlant::CheckResult CheckInputs() override;
    int ComputeOperatingPoint() override;
    std::vector<CString> GetOperatingPointNames() const override;
    std::vector<double> GetOperatingPointValues() const override;
    std::vector<CString> GetOperatingPointTexts() const override;
    CPlant::CheckResult CheckOperatingPoint() const override;
};

namespace forward {

// The operating point from Vin, L, Fsw, Nt, Vo and R: the conduction mode, D, ILmax and ILmin around
// the output current Io. K equal to the threshold counts as discontinuous conduction.
void OperatingPointFromVo(CPlant& plant);
// Voltage form: R = Vo²/Po, Io = IL = Po/Vo, then the above.
void VoltageOperatingPoint(CPlant& plant);
// Current form: Io = IL, R = Po/IL², Vo = Po/IL, then the above.
void CurrentOperatingPoint(CPlant& plant);

// Input checks of the four plants after the base's Fsw test: Vin, L, Po, Nt, then the last input
// (Vo or IL, code and index given), then the discontinuous-conduction formula's divisor
// Rx·M·(M − 1) with M = Nt·Vin/Vo, which is 0 when Nt·Vin equals Vo.
CPlant::CheckResult CheckInputs(CPlant& plant, bool lastIsZero, int lastCode, double Rx, double Vo);

// Waveform quantities: the inductor voltage while on (Nt·Vin − Vo) and off (−Vo), the average output
// current, the peak-to-peak ripple and the discontinuous-conduction peak.
double InductorOnVoltage(const CPlant& plant);
double InductorOffVoltage(const CPlant& plant);
double AverageInductorCurrent(const CPlant& plant);
double InductorRipple(const CPlant& plant);
double InductorPeak(const CPlant& plant);

// The freewheeling-diode current at t.
double DiodeCurrent(const CPlant& plant, double t);

} // namespace forward
