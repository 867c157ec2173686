#pragma once
// CMetaFunci: the serializable base of every element of a classic control loop (plants, sensors,
// compensators, modulators, multipliers and the tabulated loop functions of a design). It holds
// the element's type id, a tabulated frequency response, an equation text, the circuit and
// design parameters that the element classes read and write, the continuous transfer function
// as polynomial coefficients, the digital (z-domain) version of a compensator, the
// peak-current-mode function set, the digital compensator design object and one CFunS.
//
// The base class evaluates the kinds whose formulas it knows, loads tabulated responses,
// discretises its compensator for a digital implementation and stores itself inside the design
// document (see Serialize for the record).
#include "core/ComplexDivision.h"
#include "core/DigitalCompAlgor.h"
#include "core/FunS.h"
#include "core/Trafunci0.h"
#include "platform/base/Archive.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <atomic>
#include <cmath>
#include <complex>
#include <vector>

class CCtrolDoc;
struct CccValues;

class CMetaFunci : public CObject {
    DECLARE_SERIAL(CMetaFunci)
public:
    // Size of the value-pair table.
    static constexpr int kPairCapacity = 11;
    // Polynomials of the element: 12 of them, each 5 coefficients with s^4 first.
    static constexpr int kPolyCount = 12;
    static constexpr int kPolyLength = 5;
    static constexpr int kDigitalParamCount = 16;
    // Marks a digital setting (fs, bits, td) that was never set.
    static constexpr double kNotSet = -63.0;
    // The format version that Serialize writes.
    static constexpr int kRecordVersion = 50;

    CMetaFunci();
    CMetaFunci(const CMetaFunci& other);
    // Copies every field but the owner document and the extra CFunS. Self-assignment does
    // nothing.
    CMetaFunci& operator=(const CMetaFunci& other);
    ~CMetaFunci() override;

    // Puts every parameter back to its default and makes the element empty (type id 0). Keeps
    // the owner document, R11, the sensor values, the pair table, the digital sweep ranges, the
    // outer-loop flag, the three member objects and the sample arrays (only the count drops
    // to 0).
    void Reset();
    // Reset, then frees the sample arrays.
    void Clear();
    bool IsEmpty() const { return m_type == 0; }

    // --- Response -------------------------------------------------------------------------------
    // H at s = re + j·im for the kinds the base class knows; 0 for any other kind.
    virtual std::complex<double> Evaluate(double re, double im) const;
    // What CMetaFunci::Evaluate answers, without virtual dispatch and with the rational kinds
    // inline: for the loop sweeps over the sensor, modulator and compensator a design record holds
    // as elements of this class (never for a plant, whose Evaluate is its own).
    std::complex<double> EvaluateElement(std::complex<double> s) const
    {
        return IsRationalKind(m_type) ? evaluateRational(s) : CMetaFunci::Evaluate(s.real(), s.imag());
    }
    // EvaluateElement at s = j·w[i] for the n angular frequencies w, into out: a whole sweep in one
    // pass, whose independent points the processor then works on side by side.
    void EvaluateElementOnAxis(const double* w, int n, std::complex<double>* out) const
    {
        if (IsRationalKind(m_type)) {
            // A constant element (most sensors and modulators) answers every finite point with
            // the same value: its quotient is formed once for the sweep.
            std::complex<double> c;
            if (constantRational(c)) {
                for (int i = 0; i < n; ++i) out[i] = std::isfinite(w[i]) ? c : evaluateRational({0.0, w[i]});
                return;
            }
            // evaluateRational's path for s = j·w (w finite and not 0) written into the loop; any
            // other point takes evaluateRational itself. The coefficients in locals, and whether
            // each polynomial is a constant decided once: a store into out could alias them, which
            // every point would then read again.
            const double num[4] = {m_poly[2][1], m_poly[2][2], m_poly[2][3], m_poly[2][4]};
            const double den[4] = {m_poly[3][1], m_poly[3][2], m_poly[3][3], m_poly[3][4]};
            const bool numConstant = num[0] == 0 && num[1] == 0 && num[2] == 0;
            const bool denConstant = den[0] == 0 && den[1] == 0 && den[2] == 0;
            for (int i = 0; i < n; ++i) {
                std::complex<double> N, D;
                if (w[i] != 0 && std::isfinite(w[i]) && atImaginary(den, denConstant, w[i], D) &&
                    atImaginary(num, numConstant, w[i], N))
                    out[i] = dv::DivideScaled(N, D);
                else
                    out[i] = evaluateRational({0.0, w[i]});
            }
        } else {
            for (int i = 0; i < n; ++i) out[i] = CMetaFunci::Evaluate(0.0, w[i]);
        }
    }
    // The kinds whose response is polynomial 2 over polynomial 3.
    static bool IsRationalKind(int type)
    {
        switch (type) {
        case 4: case 17: case 18: case 21: case 23: case 30: case 31:
        case 34: case 35: case 36: case 37: case 39: case 50: case 70: return true;
        default: return false;
        }
    }
    // The response of a rational kind as polynomial 2 over polynomial 3 (s^4 terms not used);
    // false (they are not to be used) for any other kind, and for an all-zero denominator, with
    // which the element answers 0 everywhere.
    bool GetRatio(dv::Polynomial& num, dv::Polynomial& den) const;
    // The tabulated response at f = Im(s)/2π. Returns 0 (result untouched) without samples.
    int InterpolateResponse(std::complex<double> s, std::complex<double>& result) const;
    // InterpolateResponse at s = j·w[i] for the n angular frequencies w, into out (0 without
    // samples), to the bit: rising frequencies walk the table once rather than searching it.
    void InterpolateResponseOnAxis(const double* w, int n, std::complex<double>* out) const;
    // Kind 51 only: the third column at frequency x, clamped to the table; 0 otherwise.
    double GetTableValue(double x) const;

    // --- Tables ---------------------------------------------------------------------------------
    // Stores a table given in Hz, dB and degrees (kept as linear magnitude and radians) with the
    // type id; with `reset` the element is reset first, keeping its equation sampling period.
    // Returns 0 and changes nothing when the table is empty or its columns differ in length.
    int LoadTable(const std::vector<double>& freqs, const std::vector<double>& magsDb,
                  const std::vector<double>& phasesDeg, int type, bool reset);
    // Samples the equation at n log-spaced frequencies from fmin to fmax into the table. False,
    // with nothing changed, when the equation cannot be evaluated.
    bool LoadTableFromEquation(int n, double fmin, double fmax, const CString& equation);
    // Resets the element and stores the first n values of each vector as they are. Returns 0
    // when n is not positive or a vector is shorter than n.
    int SetTable(int n, const std::vector<double>& freqs, const std::vector<double>& mags,
                 const std::vector<double>& phases, int type);

    // --- Digital compensator --------------------------------------------------------------------
    // With the digital flag set: discretises the compensator (polynomials 2 and 3) with the
    // bilinear transform prewarped at fp and rounds the result to the element's word length.
    // Coefficients that could not be computed are cleared rather than left from an earlier
    // design. Returns 1 when both steps succeeded, 0 otherwise (and when the flag is clear, in
    // which case nothing changes).
    int CalDigitalCoefs(double fp);
    std::complex<double> getDigitalResponse(double f) const;
    double getDigitalMagnitude(double f) const;
    double getDigitalPhase(double f) const;
    std::complex<double> getQuantizedResponse(double f) const;
    double getQuantizedMagnitude(double f) const;
    double getQuantizedPhase(double f) const;
    std::complex<double> getQuantizedResponseWithDelay(double f) const;
    // Report lines of the digital PI/PID coefficients (2) and of the quantised coefficients (3).
    CString DigitalCoefsReport2(int unused = 0) const;
    CString DigitalCoefsReport3(int unused = 0) const;

    // --- Element builders -----------------------------------------------------------------------
    // They give the element its kind and its continuous function (polynomials 2 and 3, s^4 terms
    // untouched). A refusal answers 0 and changes nothing.

    // A sensor or simple element from `count` parameters p (the count must fit the kind; the
    // sensors with a pole refuse a zero bandwidth). Fields not listed for the kind stay; a kind
    // without parameters of its own only takes the type id. `value` is Fsw for kind 1.
    int SetParameters(int type, double value, int count, const double* p);
    // Reset, free the table, then n2·s² + n1·s + n0 over d2·s² + d1·s + d0 with the type id.
    void SetRegulatorCoefs(double n2, double n1, double n0, double d2, double d1, double d0, int type);
    // An analog compensator from its op-amp network: x1..x6 are R1, R2, R11, C1, C2, C3 (for the
    // PI of kind 39, x2 is Kp and x5 Ti). Equation compensators (86, 87) stay as they are and
    // answer 1; R11 = 0 is refused unless the element is a kind-39 PI. The other arguments are
    // stored; with the digital flag the compensator is discretised prewarped at `prewarp` as
    // CalDigitalCoefs does, and coefficients that could not be computed are left cleared.
    int SetRegulatorFromComponents(double x1, double x2, double x3, double x4, double x5, double x6,
                                   int type, int digital, double td, double fs, int bits, double K4,
                                   double prewarp, double K1, double K2, double K3, double K5,
                                   double K6, double aux, bool X3);
    // ωi/s·(1 + s/ωz1)(1 + s/ωz2)/((1 + s/ωp1)(1 + s/ωp2)) for a Type 3 (4, 35), or
    // ωi/s·(1 + s/ωz1)/(1 + s/ωp1) for a Type 2 (17, 34), normalised to a constant numerator
    // term of 1. Frequencies in Hz. A Type 3 refuses a zero zero or pole frequency; a Type 2
    // keeps every other field, its type id included. Other kinds answer 0.
    int SetRegulatorFromFrequencies(double fi, double fz1, double fz2, double fp1, double fp2, int type);
    // Rebuilds a compensator of kind 4, 17, 30, 31, 34-37 or 39 from the loop's components (R1,
    // R2, C1, C2, C3; R11 and every other setting the element's own); other kinds stay.
    void UpdateRegulator(const CccValues& components, double prewarp);
    // For a plant: rebuilds its models and its peak-current-mode set from a and b, answering 1
    // (the plant class overrides it). An element that is not a plant is left alone and answers 0.
    virtual int SetPlantParameter(double a, double b);

    // The element record of the design document. Writing always produces the current layout;
    // reading follows the archive's format version.
    void Serialize(CArchive& ar) override;

    // Valid samples: the count, bounded by what the arrays hold.
    int SampleCount() const;

    // --- Fields ---------------------------------------------------------------------------------
    CCtrolDoc* m_pDoc;  // owner document, set from outside; never copied or stored
    // Position of a plant in the chain of records of a design used as the plant (0 the document's
    // own outer plant); set from outside by the document, never copied or stored.
    int m_chainIndex = 0;
    double m_Fsw;       // switching frequency (Hz)
    double m_Vo, m_Vin; // output and input voltage (V)
    double m_A4, m_A5;
    double m_aux; // second parameter of sensors 18, 20, 21, 50; last value of the components setter
    double m_A7;
    double m_D; // duty cycle
    double m_A9;
    double m_IL; // average inductor current (A)
    double m_A11;
    double m_Io; // average output current (A)
    int m_type;  // element kind; 0 = empty
    int m_n;     // number of tabulated samples
    std::vector<double> m_freq;  // Hz
    std::vector<double> m_mag;   // linear
    std::vector<double> m_phase; // rad (for kind 51: a plain value column)
    int m_tableLoaded;
    bool m_edit;
    CString m_equation;
    bool m_ownTs;  // the element carries its own sampling period
    double m_Ts;   // sampling period (s) for equations in z
    int m_I1;
    bool m_outerLoop; // this plant serves the outer loop of a double-loop design
    double m_RL, m_L, m_Rc, m_C, m_R;
    double m_B6, m_B7, m_B8, m_B9;
    double m_Po;
    double m_B11, m_B12;
    double m_Nt;
    double m_B14;
    double m_Nt3, m_Lm;
    int m_modelsBuilt;
    double m_R11; // input resistor of a compensator
    bool m_X3, m_X4;
    double m_sensorBandwidth; // Hz, isolated sensor
    double m_sensorGain;
    double m_sensorTau; // 1/(2π·bandwidth) for sensors with a pole
    double m_mode;      // conduction mode: 0 continuous, 1 discontinuous, 2 boundary
    double m_ILmax, m_ILmin;
    double m_C4;
    double m_Dn[7]; // D1..D7
    double m_En[9]; // E1..E9
    double m_Fn[9]; // F1..F9
    double m_pairFirst[kPairCapacity];
    double m_pairSecond[kPairCapacity];
    int m_pairCount;
    // Polynomial k, coefficient of s^(4 − j) at [k][j]. 0 and 1: the plant's main function in
    // continuous conduction; 2 and 3: the element's own function (numerator, denominator).
    double m_poly[kPolyCount][kPolyLength];
    double m_Jn[4]; // J1..J4
    CString m_additionalText;
    double m_fline; // line frequency (Hz)
    int m_digital;  // 1: implemented digitally
    double m_fs;    // sampling frequency (Hz)
    int m_bits;     // coefficient word length
    double m_td;    // total loop delay (s)
    double m_fsStart, m_tdStart, m_fsEnd, m_tdEnd;
    int m_bitsStart, m_bitsEnd;
    double m_zb[4], m_za[4]; // bilinear-transformed compensator
    double m_qb[4], m_qa[4]; // the same, quantised
    double m_integralGain;
    double m_K1, m_K2, m_K3, m_K4, m_K5, m_K6; // settings of the components setter
    double m_Mn[9];                            // M0..M8
    bool m_X5;
    double m_V;  // multiplier feed-forward voltage
    double m_KB; // gain of multiplier 61
    double m_Rac, m_Rmo;
    double m_lineAngle; // degrees
    double m_Km;        // multiplier constant
    int m_feedForward;
    double m_KFF;
    CTrafunci0 m_pcmc;
    // Parameters 1..13 of the digital PI/PID (8 = its sampling frequency); 14 and 16 the gain
    // factors and 15 the delay time of kind 28.
    double m_digitalParams[kDigitalParamCount];
    CDigitalCompAlgor m_digitalComp;
    CFunS m_funS;

private:
    // ((c3·s + c2)·s + c1)·s + c0, each real coefficient taken as the complex (c, 0).
    [[gnu::always_inline]] static std::complex<double> hornerReal(double c3, double c2, double c1,
                                                                  double c0, std::complex<double> s)
    {
        using C = std::complex<double>;
        C v = dv::MulPlain(C(c3, 0), s) + C(c2, 0);
        v = dv::MulPlain(v, s) + C(c1, 0);
        return dv::MulPlain(v, s) + C(c0, 0);
    }
    // hornerReal of c[0]·s³ + c[1]·s² + c[2]·s + c[3] for a finite s, starting at the first
    // coefficient that is not zero: a zero leading term times a finite s adds exactly (±0, ±0),
    // which the next coefficient c ≠ 0 turns into (c, +0), the start value of the shorter form, so
    // the result is the same to the bit. Sensors and modulators are mostly constants, and this
    // saves them all three complex products. A polynomial that is all zeros takes the full form.
    [[gnu::always_inline]] static std::complex<double> hornerFinite(const double* c, std::complex<double> s)
    {
        using C = std::complex<double>;
        if (c[0] != 0) return hornerReal(c[0], c[1], c[2], c[3], s);
        if (c[1] != 0) {
            C v = dv::MulPlain(C(c[1], 0), s) + C(c[2], 0);
            return dv::MulPlain(v, s) + C(c[3], 0);
        }
        if (c[2] != 0) return dv::MulPlain(C(c[2], 0), s) + C(c[3], 0);
        if (c[3] != 0) return C(c[3], 0);
        return hornerReal(c[0], c[1], c[2], c[3], s);
    }
    // hornerFinite at s = j·w, w finite and not 0, into v: a polynomial that is a constant c ≠ 0
    // gives (c, 0) as there, any other the real even/odd form. False, with v not to be used, where
    // that form cannot promise the same bits (a zero part, or a polynomial that is all zeros).
    [[gnu::always_inline]] static bool atImaginary(const double* c, double w, std::complex<double>& v)
    {
        return atImaginary(c, c[0] == 0 && c[1] == 0 && c[2] == 0, w, v);
    }
    // The same with `constant` (c[0], c[1] and c[2] all 0) known.
    [[gnu::always_inline]] static bool atImaginary(const double* c, bool constant, double w, std::complex<double>& v)
    {
        if (constant) {
            v = {c[3], 0.0};
            return c[3] != 0;
        }
        return dv::CubicAtImaginary(c, w, v);
    }
    // A constant element (most sensors and modulators) is the real ratio of its constant terms:
    // what the complex division of (n, 0) by (d, 0) gives, to the bit. True with that value in c
    // (the response at every finite s); false for any other element.
    bool constantRational(std::complex<double>& c) const
    {
        const double* num = m_poly[2];
        const double* den = m_poly[3];
        if (!(num[1] == 0 && num[2] == 0 && num[3] == 0 && den[1] == 0 && den[2] == 0 && den[3] == 0 &&
              num[4] != 0 && std::isfinite(num[4]) && std::isfinite(den[4])))
            return false;
        // 0/den, a zero with the divisor's sign, without a second division.
        c = den[4] == 0 ? std::complex<double>(0.0, 0.0)
                        : std::complex<double>(num[4] / den[4], std::copysign(0.0, den[4]));
        return true;
    }
    // Polynomial 2 over polynomial 3 (s^4 terms not used); 0 where the denominator is exactly 0.
    std::complex<double> evaluateRational(std::complex<double> s) const
    {
        const double* num = m_poly[2];
        const double* den = m_poly[3];
        if (std::isfinite(s.real()) && std::isfinite(s.imag())) {
            std::complex<double> c;
            if (constantRational(c)) return c;
            // On the imaginary axis (every frequency sweep) the polynomials take the real form.
            std::complex<double> N, D;
            if (s.real() == 0 && s.imag() != 0 && atImaginary(den + 1, s.imag(), D) &&
                atImaginary(num + 1, s.imag(), N))
                return dv::DivideScaled(N, D);
            D = hornerFinite(den + 1, s);
            if (D.real() == 0 && D.imag() == 0) return 0;
            return dv::DivideScaled(hornerFinite(num + 1, s), D);
        }
        const std::complex<double> D = hornerReal(den[1], den[2], den[3], den[4], s);
        if (D.real() == 0 && D.imag() == 0) return 0;
        const std::complex<double> N = hornerReal(num[1], num[2], num[3], num[4], s);
        return dv::DivideScaled(N, D);
    }

    void copyFrom(const CMetaFunci& other);
    // Tabulated magnitude and phase at f, over the first n = SampleCount() samples (n ≥ 1).
    void interpolate(int n, double f, double& mag, double& phase) const;
    // The table interval interpolate found last: where it looks first next time. Only a starting
    // guess, checked before use, so it never decides a result (and a copy need not share it).
    mutable std::atomic<int> m_lastInterval{0};
    std::complex<double> discreteResponse(double f, const double* b, const double* a,
                                          bool withDelay) const;
};
