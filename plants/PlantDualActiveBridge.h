#pragma once
// CPlantDualActiveBridge: the common base of the dual-active-bridge plants. Two full bridges,
// bridge 1 on the DC voltage V1 and bridge 2 on V2, are coupled by a transformer of turns ratio
// n = N2/N1 whose series inductance L lies on the bridge-1 side and whose magnetizing inductance
// Lmag lies across the bridge-2 side, referred to the primary. Both bridges switch 50 % square
// waves at Fsw; bridge 2 lags bridge 1 by dphi·Ts/2 (single-phase-shift modulation).
//
// Everything is computed in closed form and complex arithmetic at the requested s; no kernel
// runs and the six CFunS stay unused.
//
// Element-record slots (one meaning each for the bridge plants):
//
// | value   | slot      | meaning                                                          |
// |---------|-----------|------------------------------------------------------------------|
// | V1      | m_Vin     | bridge-1 DC voltage (V)                                          |
// | V2      | m_Vo      | bridge-2 DC voltage (V)                                          |
// | dphi    | m_D       | phase shift as a fraction of half a switching period             |
// | Fsw     | m_Fsw     | switching frequency (Hz)                                         |
// | L       | m_L       | series inductance (H)                                            |
// | Po      | m_Po      | power delivered to bridge 2 (W)                                  |
// | n       | m_Nt      | turns ratio N2/N1                                                |
// | Rb      | m_R       | load resistance, or the source resistance Rs of a source load    |
// | ILmax   | m_ILmax   | peak of the series-inductor current (A)                          |
// | C1      | m_En[0]   | bridge-1 filter capacitor (F)                                    |
// | Rc1     | m_En[1]   | its series resistance (Ohm)                                      |
// | Coss1   | m_En[2]   | output capacitance of each bridge-1 switch (F)                   |
// | C2      | m_En[3]   | bridge-2 filter capacitor (F)                                    |
// | Rc2     | m_En[4]   | its series resistance (Ohm)                                      |
// | Coss2   | m_En[5]   | output capacitance of each bridge-2 switch (F)                   |
// | Lmag    | m_En[6]   | magnetizing inductance (H)                                       |
// | E       | m_En[7]   | source voltage of a source load (V)                              |
// | ILrms   | m_Fn[0]   | rms of the series-inductor current (A)                           |
// | ILmmax  | m_Fn[1]   | peak of the magnetizing current (A)                              |
// | Iprirms | m_Fn[2]   | rms of the primary winding current (A)                           |
// | Iprimax | m_Fn[3]   | peak of the primary winding current (A)                          |
// | I1avg   | m_Fn[4]   | average bridge-1 DC current (A)                                  |
// | I2avg   | m_Fn[5]   | average bridge-2 DC current (A)                                  |
// | ZVS1    | m_Fn[6]   | ZVS code of bridge 1: bit 1 Q1,Q2; bit 2 Q3,Q4                   |
// | ZVS2    | m_Fn[7]   | ZVS code of bridge 2: 0, or 12 (bits 4 and 8: Q5..Q8)            |
#include "plants/Plant.h"

#include <array>

class CPlantDualActiveBridge : public CPlantSingleLoop {
public:
    // Input-error codes of the bridge plants' operating-point checks.
    static constexpr int kErrorPhaseShift = 24;  // phase shift outside [0, 90) degrees
    static constexpr int kErrorPowerOutOfReach = 25;

    Complex Evaluate(double re, double im) const override;
    // Its own G(s) (and that of the bridges below it), point by point.
    void EvaluateOnAxis(const double* w, int n, Complex* out) const override { CPlant::EvaluateOnAxis(w, n, out); }
    bool IsSingleLoop() const override;
    CString GetAuxText(double code) const override;
    int ComputeOperatingPoint() override;
    double GetWaveformPart1(double t) override;
    double GetMagnetizingCurrent(double t) const override;
    double GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord) override;
    bool GetNaturalFrequency(double& f) const override;
    CString GetStructureTemplateName() const override;
    CString GetModulatorTemplateName() const override;
    std::vector<ExportParameter> GetExportParameters(int designType) const override;
    double GetModulationFrequency(double x) const override;
    double GetFsw() const override;
    double GetModulationPeriod(double x) const override;
    double GetDeadTime(double x) const override;
    bool UsesDutyModulator() const override;
    bool UsesPhaseShiftModulator() const override;
    double GetDefaultRampPeak() const override;
    double GetDefaultRampValley() const override;
    int GetModulatorPictureId() const override;
    double GetPhaseModulationFrequency(double x) const override;
    bool IsAdHocModulation() const override;
    double GetParamA() const override; // V2
    double GetParamB() const override; // V1
    double GetParamC() const override; // dphi
    int GetTimeRangeMode() const override;
    bool IsSingleSwitchConverter() const override;
    bool IsDutyControlledConverter() const override;
    int GetSubKind(CTrafunci& set) override;

    // Two switching periods.
    void GetTimeBase(std::vector<double>& times) override;
    CurveMap GetStageGraphs1() override;
    CurveMap GetStageGraphs2() override;
    CurveMap GetExtraStageGraphs() override;
    CurveMap GetAnalogDesignGraphs2() override;

    // Single-loop side table.
    double GetCurrentWave(double t, CDocDat* record) override; // series-inductor current iL
    double GetCarrier(double t, CDocDat* record) override;
    double GetModulatingSignal(double t, CDocDat* record) override;
    double GetPwmOutput(double t, CDocDat* record) override;
    // Own operations: gain and phase of ripple harmonic i through the elements a and b; 0 here.
    virtual double RippleHarmonicGain(int i, const CMetaFunci* a, const CMetaFunci* b) const;
    virtual double RippleHarmonicPhase(int i, const CMetaFunci* a, const CMetaFunci* b) const;

    // The operating-point check shared by the concrete plants: {25, 0} for a power out of reach,
    // {24, 0} for a phase shift outside [0, 90) degrees, else {0, 0}.
    CheckResult CheckBridgeOperatingPoint() const;

    // Small-signal gains of the operating point and the bridge-2 terminal impedance.
    double Gd1() const;
    double Gd2() const;
    double Gv() const;
    Complex Z2(Complex s) const;

    // Cosine and sine Fourier coefficients of harmonic i (angular frequency i·4π·Fsw) of the
    // bridge-2 DC current over Ts/2, magnetizing share included, and their magnitude and phase.
    double HarmonicCos(int i) const;
    double HarmonicSin(int i) const;
    double HarmonicMagnitude(int i) const;
    double HarmonicPhase(int i) const;

    // The waveforms of the timing diagram at t (t reduced once by Ts into the first period).
    double BridgeVoltage1(double t) const;    // V11, curve 58
    double BridgeVoltage2(double t) const;    // V22, curve 59
    double InductorCurrent(double t) const;   // iL, curve 64
    double MagnetizingCurrent(double t) const; // iLm, curve 83
    double LoadCurrent(double t) const;       // iload, curve 85
    // The curves shared by every bridge plant (58, 59, 64, 80 to 89); 0 for any other id.
    double BridgeWaveform(int functionId, double t) const;

    double V1() const { return m_Vin; }
    double V2() const { return m_Vo; }
    double Dphi() const { return m_D; }
    double C1() const { return m_En[0]; }
    double Rc1() const { return m_En[1]; }
    double Coss1() const { return m_En[2]; }
    double C2() const { return m_En[3]; }
    double Rc2() const { return m_En[4]; }
    double Coss2() const { return m_En[5]; }
    double Lmag() const { return m_En[6]; }
    double E() const { return m_En[7]; }
    double ILrms() const { return m_Fn[0]; }
    double ILmmax() const { return m_Fn[1]; }
    double Iprirms() const { return m_Fn[2]; }
    double Iprimax() const { return m_Fn[3]; }
    double I1avg() const { return m_Fn[4]; }
    double I2avg() const { return m_Fn[5]; }
    double Zvs1() const { return m_Fn[6]; }
    double Zvs2() const { return m_Fn[7]; }

    // The bridge-2 current over its period Ts/2 is two linear pieces (−isec up to t1, +isec after
    // it): each piece's start, length, value at its start and slope.
    struct CurrentPiece {
        double start = 0, length = 0, value = 0, slope = 0;
    };
    std::array<CurrentPiece, 2> BridgeCurrentPieces() const;

protected:
    // The AC part of the bridge-2 voltage in its periodic steady state, exact at every instant: the
    // bridge-2 current less its mean through the output network (R beside C2 and its Rc2), solved
    // piece by piece. A sum of the current's harmonics rounds the corners the voltage turns at the
    // bridges' edges, where its peaks are, and so draws the ripple smaller than it is.
    struct OutputRipple {
        std::array<CurrentPiece, 2> pieces{};
        double mean = 0, tau = 0, R = 0, Rc = 0;
        std::array<double, 2> capacitor{}; // C2's AC voltage at each piece's start
    };
    OutputRipple ComputeOutputRipple() const;
    // The ripple's value at t (seconds; it repeats every Ts/2).
    double OutputRippleAt(const OutputRipple& ripple, double t) const;

    double Reduce(double t) const;
    // The sum Σ RippleHarmonicGain·sin(i·4π·Fsw·t + RippleHarmonicPhase), i = 1..10, with the
    // record's compensator and sensor; 0 without them.
    double Ripple(double t, CDocDat* record) const;
    // Inputs 4..9 and the magnetizing inductance, shared by every bridge plant's input list.
    static constexpr int kHarmonicsOfRipple = 10;
};
