#pragma once
// CPlantPCMC: the control structure of the plants under peak current mode. The switch turns off
// when the sensed inductor current reaches the control voltage minus a compensation ramp, so the
// current loop is closed inside the modulator; its small-signal model lives in the plant's
// peak-current-mode set (m_pcmc), which this base turns into the plant transfer function, the
// closed loops, the step responses and the modulator's waveforms.
#include "core/Trafunci0.h"
#include "plants/Plant.h"

// The no-value marker of the peak-current-mode set.
constexpr double kPcmcNoValue = -9.255963e61;

class CPlantPCMC : public virtual CPlant {
public:
    static constexpr int kClosedLoopAudio = 42;
    static constexpr int kClosedLoopZo = 43;
    static constexpr int kClosedLoopZi = 47;
    // Waveform curves of the modulator: control voltage, control voltage minus ramp, sensed
    // current, PWM.
    static constexpr int kCurveControl = 92;
    static constexpr int kCurveControlMinusRamp = 93;
    static constexpr int kCurveSensedCurrent = 94;
    static constexpr int kCurvePwm = 99;

    // Builds the plant's peak-current-mode set for a current-sense resistance a (Rs) and a
    // compensation-ramp slope b (Se, V/s): the header from the plant, the topology's power-stage
    // functions (GetPcmcCode), the load impedance and the current-loop parameters from the sensed
    // slopes. 1 and the set kept on success; 0 and the set as it was otherwise.
    int GetPcmcFlag(double a, double b) override;

    // EvalPcmcFunc with the plant's own set.
    Complex Evaluate(double re, double im) const override;
    bool IsPCMC() const override;
    Complex EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // G(s)·K(s)·Gp.
    Complex EvalGpFmH(Complex s, CDocDat* record) override;
    Complex EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvalLoopGain(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvalClosedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    double GetStructureValue(int functionId, double t) override;
    double GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord) override;
    double GetModulatingRipple(double t, CDocDat* record) override;
    // The control-voltage ripple at t.
    double GetControlVoltageRipple(double t, CDocDat* record) override;
    bool RegulatesOutputVoltage() const override;
    double GetSensedCurrent() const override;
    int GetTimeRangeMode() const override;
    bool IsSingleSwitchConverter() const override;
    bool IsDutyControlledConverter() const override;

    // Curve interface.
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    std::vector<int> GetLoopCurveIds() override;
    CurveMap GetAnalogDesignGraphs1() override;
    Complex EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord) override;

    // Own operations, in order.
    virtual double EvalDiodeCurrentWave(double t);
    virtual double EvalInductorCurrentWave(double t);
    virtual double EvalPcmcPwmWave(double t, CDocDat* record);
    // The output voltage's response to the input voltage with the current loop closed in the
    // modulator (open voltage loop): Gvv + Gvd·Dv.
    virtual Complex EvalPcmcVinFunction(Complex s, const CTrafunci0& set) const;
    // The output impedance with the current loop closed in the modulator.
    virtual Complex EvalPcmcZoFunction(Complex s, const CTrafunci0& set) const;
    virtual double EvalSensedCurrentWave(double t, CDocDat* record);

    // The control voltage at t.
    double EvalControlWave(double t, CDocDat* record);
    // The duty cycle's response to the input voltage with both loops closed (Dv), by the plant's
    // law with the record's current-sense gain Gi; a null record leaves the voltage loop open and
    // the current unsensed.
    Complex CalcDutyFromVin(Complex s, CDocDat* record) const;
    Complex CalcClosedLoopZi(Complex s, CDocDat* record);

    // Copies the plant's type id, conduction mode, circuit values and sensed current into the set.
    void FillPcmcSet(CTrafunci0& set) const;
};

namespace pcmc {

// Members of the peak-current-mode set.
constexpr int kSetGvd = 0;
constexpr int kSetGvv = 1;
constexpr int kSetGxd = 2;
constexpr int kSetGxio = 3;
constexpr int kSetGxvi = 4;
constexpr int kSetZo = 5;
constexpr int kSetLoad = 6;

// Member k of the set at s.
inline std::complex<double> SetMember(const CTrafunci0& set, int k, std::complex<double> s)
{
    return set.m_fun[k].getValue(s.real(), s.imag());
}

} // namespace pcmc
