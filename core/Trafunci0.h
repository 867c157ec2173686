#pragma once
// CTrafunci0: what a peak-current-mode plant needs to evaluate its control-to-output function:
// the open-loop functions of the power stage, the circuit values, and the modulator, feedback
// and sampling-gain parameters of the current loop, with two flags saying whether the set is
// valid. Every element and every loop design record carries one and stores it in place.
//
// The power-stage formulas are those of the loop's transfer-function set (plants/Trafunci.h); the
// current-loop parameters are answered by the plant class of the set's type. The three operations
// that need the plant classes (FillFormulas, CalcPcmcParameters, SetLoopData) are built with them,
// in plants/Trafunci0Plant.cpp; the set itself, its copy, sampling gain and record are plain data.
#include "core/FunS.h"
#include "platform/base/Archive.h"
#include "platform/base/Object.h"

#include <complex>
#include <cstdint>

class CPlant;
enum class PowerStageFamily;

class CTrafunci0 : public CObject {
    DECLARE_SERIAL(CTrafunci0)
public:
    static constexpr int kFunctionCount = 11;
    // Size of the record that Serialize writes.
    static constexpr int kRecordSize = 896;

    CTrafunci0();
    ~CTrafunci0() override;
    CTrafunci0(const CTrafunci0& other);
    // Copies the functions, both flags, the plant type and mode, the sixteen circuit values and
    // S, Fm, V31, kf, u and ωp. Lm, Io, the slope ratio, the ramp value and P94 are working
    // values of the parameter computation and are neither copied nor stored.
    CTrafunci0& operator=(const CTrafunci0& other);

    // Marks the set invalid; functions and parameters stay as they are.
    void ResetContent();

    // He(s) = 1 / (1 + s/ωp), the sampling gain of the current loop in continuous conduction;
    // exactly 1 in any other mode. A singular point (ωp = 0, a non-finite divisor) gives NaN.
    std::complex<double> GetSamplingGain(std::complex<double> s) const;

    // Members 0..5 from the closed-form formulas of the family in the set's conduction mode (0
    // continuous, 1 discontinuous; any other mode answers 0 and changes nothing). A function that
    // CFunS::SetCoefs refuses stops the fill with 0. The peak-current-mode plants call it from
    // CPlant::GetPcmcCode.
    int FillFormulas(PowerStageFamily family);

    // The current-loop parameters, answered by a temporary plant of the set's type: S = p1,
    // Fm = GetPeakCurrent(S, p4), V31 = GetInputFeedforwardGain(p4), the slope ratio, the ramp value
    // GetRippleValue(p4, p2), kf = GetOutputFeedbackGain(S, p4), u = GetRelativeValue(p4, p3, p2) and
    // ωp = (2/(u + 1) − 1)·Fsw·π²/2; sets the parameters-valid flag. A zero p4, switching
    // frequency or inductance answers 0 and changes nothing.
    int CalcPcmcParameters(double p1, double p2, double p3, double p4);

    // Stores the circuit and working values, lets the plant fill the set (CPlant::GetPcmcCode)
    // and computes the parameters. 0 when the plant is missing or its fill fails (the parameters
    // stay as they were) or when the parameters are refused. The functions-valid flag is left to
    // the plant, which sets it once it has also set the load impedance.
    int SetLoopData(int plantType, int mode, double Vin, double Vo, double Fsw, double R, double C,
                    double Rc, double L, double RL, double I, double D, double Vref, double Po,
                    double Nt, double Rar, double fc, double unused, double p1, double p2,
                    double p3, double p4, double Lm, double Io, double P94, CPlant* plant);

    bool IsValid() const { return m_functionsValid == 1 && m_parametersValid == 1; }

    // 896 bytes, the same in every document version.
    void Serialize(CArchive& ar) override;

    std::int32_t m_plantType;
    // 0 continuous conduction (with the sampling-gain pole), 1 discontinuous.
    std::int32_t m_mode;
    // Circuit values, in the order the plants hand them over.
    double Vin, Vo, Fsw, R, C, Rc, L, RL, I, D, Vref, Po, Ks, Nt, Rar, fc;
    double Lm;
    double Io;
    double S;          // current-sensing gain
    double Fm;         // modulator gain
    double V31;        // the plant's peak-current-mode value 31
    double kf;         // feedback gain
    double u;          // sampling factor
    double wp;         // sampling pole frequency (rad/s)
    double slopeRatio; // Vin·S / Lm, or 1 without Lm
    double ramp;       // the plant's ripple value
    double P94;        // the plant's model value 94
    std::int32_t m_functionsValid;
    std::int32_t m_parametersValid;
    // 0 Gvd, 1 Gvv, 2 control to sensed current, 3 output current to sensed current, 4 input
    // voltage to sensed current, 5 output current to output voltage, 6 load impedance; 7..10 are
    // carried along unchanged.
    CFunS m_fun[kFunctionCount];
};
