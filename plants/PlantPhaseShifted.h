#pragma once
// CPlantPhaseShifted (type 301): the phase-shifted full-bridge DC-DC converter under one output-
// voltage loop. A full bridge drives a transformer (turns ratio n = Nt, secondary over primary,
// leakage inductance Llk); two rectifier diodes feed the output filter L (RL), C (Rc) and a
// resistive load. The leakage inductance costs part of the phase-shift duty D while the
// secondary current commutates, leaving the effective duty De. The output filter sees twice the
// switching frequency, so every period and harmonic the rest of the program derives from this
// plant refers to 2·Fsw.
//
// Unlike the kernel-built plants, every transfer function is evaluated directly in complex
// arithmetic at the requested s from the stored operating point; the six CFunS stay unused.
//
// Element-record slots (one meaning each for this plant):
//
// | value | slot    | meaning                                                            |
// |-------|---------|--------------------------------------------------------------------|
// | Vin   | m_Vin   | input voltage (V)                                                  |
// | Vo    | m_Vo    | output voltage (V)                                                 |
// | Fsw   | m_Fsw   | bridge switching frequency (Hz)                                    |
// | RL, L | m_RL, m_L | output inductor resistance and inductance                        |
// | Rc, C | m_Rc, m_C | output capacitor series resistance and capacitance               |
// | Po    | m_Po    | output power (W)                                                   |
// | Nt    | m_Nt    | turns ratio n                                                      |
// | R     | m_R     | load resistance Vo²/Po                                             |
// | Io    | m_Io    | output current Po/Vo                                               |
// | mode  | m_mode  | 0 continuous, 1 discontinuous, 2 boundary                          |
// | D     | m_D     | phase-shift duty cycle                                             |
// | ILmax, ILmin | m_ILmax, m_ILmin | output inductor current extremes              |
// | Llk   | m_Dn[0] | transformer leakage inductance (H)                                 |
// | Coss  | m_Dn[1] | switch output capacitance (F)                                      |
// | De    | m_Dn[2] | effective duty cycle                                               |
// | Ia    | m_Dn[3] | inductor current at the end of freewheeling (continuous formula)   |
// | I2p   | m_Dn[4] | primary current at the start of commutation (n·Ia; 0 when DCM)     |
// | ZVS   | m_Dn[5] | 0 achieved, 1 not achieved, 2 not applicable                       |
#include "plants/Plant.h"

class CPlantPhaseShifted : public CPlantVoltage, public CPlantSingleLoop {
public:
    // Slot indices in m_Dn.
    enum Slot { kLlk = 0, kCoss = 1, kDe = 2, kIa = 3, kI2p = 4, kZvs = 5 };

    // ZVS states.
    static constexpr double kZvsAchieved = 0.0;
    static constexpr double kZvsNotAchieved = 1.0;
    static constexpr double kZvsNotApplicable = 2.0;

    Complex Evaluate(double re, double im) const override;
    // Its own G(s), point by point.
    void EvaluateOnAxis(const double* w, int n, Complex* out) const override { CPlant::EvaluateOnAxis(w, n, out); }
    bool IsSingleLoop() const override;
    bool IsVoltageLoop() const override;
    std::vector<CString> GetOperatingPointNames() const override;
    std::vector<double> GetOperatingPointValues() const override;
    CString GetAuxText(double state) const override;
    std::vector<CString> GetOperatingPointTexts() const override;
    CPlant::CheckResult CheckOperatingPoint() const override;
    CString GetControlledMagnitudeName() const override;
    int ComputeOperatingPoint() override;
    Complex EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // Its own functions, point by point.
    void EvaluateKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                            CDocDat* otherRecord) override
    {
        CPlant::EvaluateKindOnAxis(functionId, w, n, out, record, otherRecord);
    }
    using CPlantVoltage::EvaluateKind;
    double GetStructureValue(int functionId, double t) override;
    double GetWaveformPart2(double t) override;
    double GetWaveformPart3(double t) override;
    double GetSteadyWaveform(double t) override;
    // The output-voltage curve computes its harmonics once per fill, not once per point.
    void FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                      CGraphicsSetData* set) override;
    bool GetNaturalFrequency(double& f) const override;
    CString GetStructureTemplateName() const override;
    CString GetModulatorTemplateName() const override;
    CString GetDigitalModulatorTemplateName() const override;
    bool RegulatesOutputVoltage() const override;
    std::vector<ExportParameter> GetExportParameters(int designType) const override;
    int GetTopologyCode() const override;
    double GetModulationFrequency(double x) const override;
    double GetFsw() const override;
    double GetModulationPeriod(double x) const override;
    double GetDeadTime(double x) const override;
    double GetDefaultRampPeak() const override;
    double GetDefaultRampValley() const override;
    CString GetTsExpression() const override;
    int GetModulatorPictureId() const override;
    bool IsAdHocModulation() const override;
    double GetSensedCurrent() const override;
    int GetTimeRangeMode() const override;
    bool IsBuckVoltageOrInductorLoop() const override;
    bool IsPhaseShiftedBridge() const override;
    bool HasDutyLoss() const override;
    bool IsSingleSwitchConverter() const override;
    bool IsDutyControlledConverter() const override;
    int GetSubKind(CTrafunci& set) override;

    // Input interface.
    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    CPlant::CheckResult CheckInputs() override;

    // Curve interface.
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    CurveMap GetStageGraphs1() override;
    CurveMap GetStageGraphs2() override;
    CurveMap GetExtraStageGraphs() override;
    CurveMap GetDesignDataGraphs() override;
    double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord) override;

    // Voltage side table.
    Complex GetAudiosusceptibility(Complex s) override;
    Complex GetOutputImpedance(Complex s) override;
    Complex CalcClosedLoopZi(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // Both side tables' control-to-output: G(s).
    Complex GetControlToOutput(Complex s) override;
    void GetControlToOutputOnAxis(const double* w, int n, Complex* out) override
    {
        for (int i = 0; i < n; ++i) out[i] = GetControlToOutput(Complex(0.0, w[i]));
    }
    bool GetModelRatio(int, dv::Polynomial&, dv::Polynomial&) const override { return false; }

    // Single-loop side table.
    double GetDiodeCurrent(double t, CDocDat* record) override; // output-filter inductor current
    double GetCarrier(double t, CDocDat* record) override;
    double GetModulatingSignal(double t, CDocDat* record) override;
    double GetPwmOutput(double t, CDocDat* record) override;

    // The open-loop input impedance Zi(s).
    Complex GetInputImpedance(Complex s) const;
    // Cosine and sine Fourier coefficients of harmonic k (frequency 2·k·Fsw) of the output-filter
    // inductor current over one half period.
    double InductorHarmonicCos(int k) const;
    double InductorHarmonicSin(int k) const;
    // The sensed and compensated output-voltage ripple at t (25 harmonics), with the record's
    // sensor and compensator; 0 without a record.
    double CompensatedRipple(double t, CDocDat* record) const;

    double Llk() const { return m_Dn[kLlk]; }
    double Coss() const { return m_Dn[kCoss]; }
    double De() const { return m_Dn[kDe]; }
    double Ia() const { return m_Dn[kIa]; }
    double I2p() const { return m_Dn[kI2p]; }
    double Zvs() const { return m_Dn[kZvs]; }

private:
    // Amplitude and phase of each output-voltage harmonic k = 1..20 (index k − 1).
    struct VoltageHarmonics {
        double amplitude[20];
        double phase[20];
    };
    void ComputeVoltageHarmonics(VoltageHarmonics& h) const;
    double SumVoltageHarmonics(const VoltageHarmonics& h, double t) const;

    // The small-signal functions at s: G, Gvv, Zo, Zi and the blocks the closed-loop input
    // impedance combines.
    struct Response {
        Complex Y, GN, VN, Hi, Yi, Hd;
    };
    Response Blocks(Complex s) const;
    Complex LoadImpedance(Complex s) const;
    // t reduced into one switching period.
    double Reduce(double t) const;
    double InductorCurrent(double t) const;
    double LeakageCurrent(double t) const;
};
