#pragma once
// CTrafunci0: what a peak-current-mode plant needs to evaluate its control-to-output function:
// the open-loop functions of the power stage, the circuit values, and the modulator, feedback
// and sampling-gain parameters of the current loop, with two flags saying whether the set is
// valid. Every element and every loop design record carries one and stores it in place.
//
// The set itself, its copy, sampling gain and record are plain data; what fills it needs the plant
// classes and lives with them (plants/Trafunci0Plant.h).
#include "core/FunS.h"
#include "platform/base/Archive.h"
#include "platform/base/Object.h"

#include <complex>
#include <cstdint>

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

    // The sampling gain of the current loop in continuous conduction, the double pole at half the
    // switching frequency that the sampled-data model of current-programmed control gives:
    // He(s) = 1 / (1 + s/(ωn·Qp) + s²/ωn²), ωn = π·Fsw. The set's ωp holds its damping,
    // ωp = ωn/Qp (Qp = 1/(π·(mc·D′ − ½))): 0 or negative when the ramp is too small for the duty
    // cycle and the current loop oscillates at Fsw/2. Exactly 1 in any other mode. A singular
    // point (no switching frequency, a non-finite or zero divisor) gives NaN.
    std::complex<double> GetSamplingGain(std::complex<double> s) const;

    // The feedback of the output and the input voltage in the law the sampled current loop holds
    // in continuous conduction, Ri·x/He + kv·vo + kg·vin = vc: kf and V31, the sensed ripple's
    // dependence on the voltages, plus the ramp's share at the steady duty cycle, Se·Ts·∂D/∂vo
    // and Se·Ts·∂D/∂vin (Se·Ts = 1/Fm), the duty cycle's change read from the power stage's own
    // gains at s = 0 (member 0 Gvd, member 1 Gvv). NaN without a modulator gain or a duty-cycle
    // gain.
    double SampledOutputGain() const;
    double SampledInputGain() const;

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
    double wp;         // damping of the sampling gain's double pole, ωn/Qp (rad/s)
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
