// The three design methods of the components record and the steps that size each network.
//
// Every size step checks its result before the next one uses it. A failed check ends the
// method with 0; the values computed up to there stay in the record. A result that is not a
// finite number fails like a failed check: a division that overflowed must not reach a report
// or a file as a component value.
#include "loopdesign/Ccc.h"

#include "platform/base/Services.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.14159265358979323846;

const char* const kSizeCheckMessage =
    "Using data just introduced a correct solution cannot be generated.\nPlease, enter appropriate "
    "values and try again.";

// Each of these refuses NaN and infinity as well as the range it is named for. NonNegative lets
// zero through, so a value that is later a divisor needs a separate test against zero.
bool Finite(double x) { return std::isfinite(x); }
bool NonNegative(double x) { return std::isfinite(x) && x >= 0.0; }
bool Positive(double x) { return std::isfinite(x) && x > 0.0; }
bool NonZero(double x) { return std::isfinite(x) && x != 0.0; }

} // namespace

int Ccc::SizeCheckFailed(int showMessages)
{
    // The answer is a constant 0 so that a size step can report and leave in a single return
    // statement.
    if (showMessages != 0) AfxMessageBox(kSizeCheckMessage, MB_ICONINFORMATION);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// K factor method

int Ccc::KType3(int showMessages, double r11, double fc, double absA, double K)
{
    // Puts a double zero at fc/K and a double pole at K·fc, with the gain at fc equal to 1/absA so
    // that the loop crosses there. K must be greater than 1. For K = 2 and fc = 10 kHz the zeros
    // fall at 5 kHz and the poles at 20 kHz, with C3 = g/4, C2 = 3g/4 and R1 = R11/3.
    R11 = r11;
    if (!NonNegative(R11) || !NonZero(fc) || R11 == 0.0) return SizeCheckFailed(showMessages);
    const double wc = kTwoPi * fc;
    // g is the sum C2 + C3.
    const double g = K * K * absA / (wc * R11);
    // K = 0 gives a finite g of 0, so K needs its own test before the division by K·K.
    if (!Finite(g) || !NonZero(K)) return SizeCheckFailed(showMessages);
    if (!NonNegative(C3 = g / (K * K))) return SizeCheckFailed(showMessages);
    // A K below 1 makes C3 larger than g and ends here with a negative C2. The sum is tested
    // because an absA of 0 gives two zero capacitors and the next line divides by their sum.
    if (!NonNegative(C2 = g - C3) || C2 + C3 == 0.0) return SizeCheckFailed(showMessages);
    // C23 is C2 and C3 in series, which sets the pole with R2. C2 is tested here because it is the
    // divisor for R2.
    if (!Finite(C23 = C2 * C3 / (C2 + C3)) || C2 == 0.0) return SizeCheckFailed(showMessages);
    if (!NonNegative(R2 = K / (wc * C2))) return SizeCheckFailed(showMessages);
    if (K * K == 1.0) return SizeCheckFailed(showMessages);
    // This ratio makes the R1, C1 branch repeat the zero and pole of the R2 branch: (R1 + R11)/R1
    // = K², the same spread as C2/C23. That is why one formula can fill both fp1 and fp2 below,
    // and another both zeros.
    if (!Positive(R1 = R11 / (K * K - 1.0))) return SizeCheckFailed(showMessages);
    if (!NonNegative(C1 = K / ((R1 + R11) * wc))) return SizeCheckFailed(showMessages);
    if (R2 == 0.0 || C23 == 0.0) return SizeCheckFailed(showMessages);
    fp1 = fp2 = 1.0 / (kTwoPi * R2 * C23);
    if (!NonNegative(fp1)) return SizeCheckFailed(showMessages);
    fz1 = fz2 = 1.0 / (kTwoPi * R2 * C2);
    if (!NonNegative(fz1)) return SizeCheckFailed(showMessages);
    if (!NonNegative(fi = 1.0 / (kTwoPi * R11 * (C3 + C2)))) return SizeCheckFailed(showMessages);
    return 1;
}

// One zero at fc/K and one pole at K·fc. A single pair raises the gain at fc by K instead of K²,
// hence the plain K in g. The network has no R1 or C1, and those fields keep whatever the record
// held before.
int Ccc::KType2(int showMessages, double r11, double fc, double absA, double K)
{
    R11 = r11;
    if (!NonZero(fc) || !NonZero(R11)) return SizeCheckFailed(showMessages);
    const double wc = kTwoPi * fc;
    const double g = K * absA / (wc * R11);
    if (!Finite(g) || !NonZero(K)) return SizeCheckFailed(showMessages);
    if (!NonNegative(C3 = g / (K * K))) return SizeCheckFailed(showMessages);
    if (!NonNegative(C2 = g - C3) || C2 + C3 == 0.0) return SizeCheckFailed(showMessages);
    if (!Finite(C23 = C2 * C3 / (C2 + C3)) || C2 == 0.0) return SizeCheckFailed(showMessages);
    if (!NonNegative(R2 = K / (wc * C2))) return SizeCheckFailed(showMessages);
    // A zero R2 or C23 needs no test of its own: the division then gives infinity, which the check
    // on fp1 refuses.
    fp1 = fp2 = 1.0 / (kTwoPi * R2 * C23);
    if (!NonNegative(fp1)) return SizeCheckFailed(showMessages);
    fz1 = fz2 = 1.0 / (kTwoPi * R2 * C2);
    if (!NonNegative(fz1)) return SizeCheckFailed(showMessages);
    if (!NonNegative(fi = 1.0 / (kTwoPi * R11 * (C3 + C2)))) return SizeCheckFailed(showMessages);
    return 1;
}

// The gain fixes R2 and the integral time fixes C2 as Ti/R2. With R11 = 10 kΩ, Kp = 2 and Ti = 1
// ms, R2 is 20 kΩ and C2 is 50 nF. A Kp of 0 makes R2 zero and is refused through the division for
// C2.
int Ccc::KPiComponents(int showMessages, double r11, double Ti, double Kp)
{
    R11 = r11;
    if (!NonZero(R11)) return SizeCheckFailed(showMessages);
    if (!NonNegative(R2 = R11 * Kp)) return SizeCheckFailed(showMessages);
    if (!NonNegative(C2 = Ti / R2)) return SizeCheckFailed(showMessages);
    return 1;
}

// Needs R11, R2 and C2 from KPiComponents, so it has to run after it. For the values of the
// example there, fz1 is about 159 Hz and fi about 318 Hz, that is Kp times fz1. A Ti of 0 passes
// the first step and is refused here, where the zero would be infinite.
int Ccc::KPiFrequencies(int showMessages)
{
    fz1 = fz2 = 1.0 / (kTwoPi * R2 * C2);
    if (!Finite(fz1)) return SizeCheckFailed(showMessages);
    if (!Finite(fi = 1.0 / (kTwoPi * R11 * C2))) return SizeCheckFailed(showMessages);
    return 1;
}

// A first-order lag R2/R11 / (1 + s/ωp1): the pole places the loop phase at -180° + PhM and R2
// sets |T(fc)| = 1.
int Ccc::KSinglePole(int showMessages, double r11, double fc, double PhM, double reA, double imA)
{
    R11 = r11;
    if (!NonZero(R11)) return SizeCheckFailed(showMessages);
    // v is fc/fp1, the tangent of the lag the pole must add at fc: the phase of A plus 180° minus
    // PhM, with PhM in degrees. If A is at -90° and PhM is 45°, the lag is 45°, v is 1 and the
    // pole lies at fc itself.
    const double v = std::tan(std::atan2(imA, reA) + kPi - PhM * kPi / 180.0);
    if (!NonZero(v)) return SizeCheckFailed(showMessages);
    // A negative pole frequency would give a network whose phase at fc is not the one asked
    // for, so the margin would be another than requested: no solution.
    if (!Positive(fp1 = fc / v)) return SizeCheckFailed(showMessages);
    const double absA = std::hypot(reA, imA);
    if (!NonZero(absA)) return SizeCheckFailed(showMessages);
    // The root undoes the pole's own attenuation at fc. With fp1 = fc it is √2, so R2 =
    // 1.414·R11/absA.
    R2 = std::sqrt(1.0 + (fc / fp1) * (fc / fp1)) / absA * R11;
    if (!Finite(R2) || fp1 * R2 == 0.0) return SizeCheckFailed(showMessages);
    if (!Finite(C3 = std::fabs(1.0 / (kTwoPi * fp1 * R2)))) return SizeCheckFailed(showMessages);
    return 1;
}

// For this type C2 holds the integral time and R2 the gain, not farads and ohms, so code that
// reads these fields must look at m_type first. R11 and the other components are not written.
int Ccc::KPiParameters(double Ti, double Kp)
{
    C2 = Ti;
    R2 = Kp;
    fz1 = fz2 = 1.0 / (kTwoPi * Ti);
    fi = Kp / (kTwoPi * Ti);
    return 1;
}

// The type picks the size step, and the unattenuated types add Rar to the same network. The sensor
// values are accepted but not used by this method.
int Ccc::CalculateK(int showMessages, double Vo, double r11, double Vref, double fc, double PhM, double reA,
                    double imA, double /*reK*/, double /*imK*/, double K, double Kp, int type, int loopKind)
{
    m_type = type;
    m_loopKind = loopKind;
    const double absA = std::hypot(reA, imA);
    int ok = 0;
    switch (type) {
    case 4:
        ok = KType3(showMessages, r11, fc, absA, K);
        break;
    case 35:
        // The order matters: CalculateRar scales with the R11 that the size step has just stored,
        // and it is skipped if sizing failed. Here a refused operating point fails the whole
        // design, unlike types 36 and 37.
        ok = KType3(showMessages, r11, fc, absA, K) && CalculateRar(Vref, Vo);
        break;
    case 17:
        ok = KType2(showMessages, r11, fc, absA, K);
        break;
    case 34:
        ok = KType2(showMessages, r11, fc, absA, K) && CalculateRar(Vref, Vo);
        break;
    case 30:
        ok = KPiComponents(showMessages, r11, K, Kp) && KPiFrequencies(showMessages);
        break;
    case 36:
        // Rar does not decide the outcome: the PI works without the operating-point resistor.
        ok = KPiComponents(showMessages, r11, K, Kp);
        if (ok) {
            CalculateRar(Vref, Vo);
            ok = KPiFrequencies(showMessages);
        }
        break;
    case 31:
        ok = KSinglePole(showMessages, r11, fc, PhM, reA, imA);
        break;
    case 37:
        ok = KSinglePole(showMessages, r11, fc, PhM, reA, imA);
        // As for type 36, the answer of CalculateRar is dropped: the user may see its message
        // while the design still counts as solved.
        if (ok) CalculateRar(Vref, Vo);
        break;
    case 39:
        ok = KPiParameters(K, Kp);
        break;
    case 86:
    case 87:
        // An equation compensator has no components; its flag is the equation's business.
        return 1;
    default:
        AfxMessageBox("K method for compensator selected is not available as yet");
        return 0;
    }
    // Only success changes the flag. After a failure it keeps its earlier value, so the caller has
    // to go by the returned 0.
    if (ok) m_noSolution = 0;
    return ok ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// K plus method: zeros at fc/alfa, poles at beta·fc.

int Ccc::KplusType3(int showMessages, double r11, double fc, double absA, double alfa, double beta)
{
    if (alfa == 0.0 || beta == 0.0) return 0;
    R11 = r11;
    if (!NonNegative(R11)) return SizeCheckFailed(showMessages);
    const double wc = kTwoPi * fc;
    // h and u follow from asking for a gain of 1/absA at fc: two zeros contribute 1 + alfa² and
    // two poles divide by 1 + 1/beta². With alfa = beta = K the quotient becomes K², the same sum
    // as in KType3.
    const double h = (1.0 + 1.0 / (beta * beta)) * wc * R11;
    if (!NonZero(h)) return SizeCheckFailed(showMessages);
    // u is the sum C2 + C3.
    const double u = (1.0 + alfa * alfa) * absA / h;
    if (!Finite(u)) return SizeCheckFailed(showMessages);
    // The product alfa·beta is the ratio of pole to zero frequency and must exceed 1, or C2 is not
    // positive. For alfa = 4 and beta = 2.5 it is 10: C3 = u/10, C2 = 0.9u and R1 = R11/9, and
    // with fc = 10 kHz the zeros fall at 2.5 kHz and the poles at 25 kHz.
    if (!NonNegative(C3 = u / (alfa * beta))) return SizeCheckFailed(showMessages);
    if (!NonNegative(C2 = u - C3) || C2 + C3 == 0.0) return SizeCheckFailed(showMessages);
    if (!Finite(C23 = C2 * C3 / (C2 + C3)) || C2 == 0.0) return SizeCheckFailed(showMessages);
    if (!NonNegative(R2 = alfa / (wc * C2))) return SizeCheckFailed(showMessages);
    if (R11 == 0.0) return 0;
    if (!Positive(R1 = R11 / (alfa * beta - 1.0))) return SizeCheckFailed(showMessages);
    if (!NonNegative(C1 = alfa / ((R1 + R11) * wc))) return SizeCheckFailed(showMessages);
    fp1 = fp2 = 1.0 / (kTwoPi * R2 * C23);
    if (!NonNegative(fp1)) return SizeCheckFailed(showMessages);
    fz1 = fz2 = 1.0 / (kTwoPi * R2 * C2);
    if (!NonNegative(fz1)) return SizeCheckFailed(showMessages);
    if (!NonNegative(fi = 1.0 / (kTwoPi * R11 * (C3 + C2)))) return SizeCheckFailed(showMessages);
    return 1;
}

int Ccc::KplusType2(int showMessages, double r11, double fc, double absA, double alfa, double beta)
{
    if (alfa == 0.0 || beta == 0.0) return 0;
    R11 = r11;
    if (!NonNegative(R11)) return SizeCheckFailed(showMessages);
    const double wc = kTwoPi * fc;
    // With a single zero and a single pole the gain terms enter as square roots. For alfa = beta =
    // 3, √10 over √(10/9) gives 3, the plain K of KType2.
    const double l = std::sqrt(1.0 + 1.0 / (beta * beta)) * wc * R11;
    if (!NonZero(l)) return SizeCheckFailed(showMessages);
    const double u = absA * std::sqrt(1.0 + alfa * alfa) / l;
    if (!Finite(u)) return SizeCheckFailed(showMessages);
    if (!NonNegative(C3 = u / (alfa * beta))) return SizeCheckFailed(showMessages);
    if (!NonNegative(C2 = u - C3) || C2 + C3 == 0.0) return SizeCheckFailed(showMessages);
    if (!Finite(C23 = C2 * C3 / (C2 + C3)) || C2 == 0.0) return SizeCheckFailed(showMessages);
    if (!NonNegative(R2 = alfa / (wc * C2))) return SizeCheckFailed(showMessages);
    if (R11 == 0.0) return 0;
    fp1 = fp2 = 1.0 / (kTwoPi * R2 * C23);
    if (!NonNegative(fp1)) return SizeCheckFailed(showMessages);
    fz1 = fz2 = 1.0 / (kTwoPi * R2 * C2);
    if (!NonNegative(fz1)) return SizeCheckFailed(showMessages);
    if (!NonNegative(fi = 1.0 / (kTwoPi * R11 * (C3 + C2)))) return SizeCheckFailed(showMessages);
    return 1;
}

// Works for the Type 2 and Type 3 networks, plain or unattenuated. Any other type gets a message
// and 0, but m_type and m_loopKind have been overwritten by then.
int Ccc::CalculateKplus(int showMessages, double Vo, double r11, double Vref, double fc, double reA, double imA,
                        double /*reK*/, double /*imK*/, double alfa, double beta, int type, int loopKind)
{
    m_type = type;
    m_loopKind = loopKind;
    const double absA = std::hypot(reA, imA);
    int ok = 0;
    switch (type) {
    case 4:
        ok = KplusType3(showMessages, r11, fc, absA, alfa, beta);
        break;
    case 35:
        ok = KplusType3(showMessages, r11, fc, absA, alfa, beta) && CalculateRar(Vref, Vo);
        break;
    case 17:
        ok = KplusType2(showMessages, r11, fc, absA, alfa, beta);
        break;
    case 34:
        ok = KplusType2(showMessages, r11, fc, absA, alfa, beta) && CalculateRar(Vref, Vo);
        break;
    case 30:
    case 39:
        AfxMessageBox("Kplus method isn't available for PI regulator");
        return 0;
    case 31:
        AfxMessageBox("Kplus method isn't available for Single pole regulator");
        return 0;
    case 36:
        AfxMessageBox("Kplus method isn't available for PI-unatt regulator");
        return 0;
    case 37:
        AfxMessageBox("Kplus method isn't available for Single pole-unatt regulator");
        return 0;
    default:
        AfxMessageBox("Kplus method for regulator selected is not available as yet");
        return 0;
    }
    if (ok) m_noSolution = 0;
    return ok ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Manual method: the zeros, poles and integrator are given; the components follow.

int Ccc::ManualType3(int showMessages, double r11, double z1, double z2, double p1, double p2, double i, double absK)
{
    // Written as a negated chain so that a NaN among the frequencies is refused too: every
    // comparison with it is false. Equal neighbours pass here, and the cases that would divide by
    // zero are caught further down.
    if (!(z1 <= z2 && z2 <= p1 && p1 <= p2)) return SizeCheckFailed(showMessages);
    // absK is only tested here; it enters none of the components.
    if (!NonZero(z1) || !NonZero(z2) || !NonZero(p1) || !NonZero(p2) || !NonZero(i) || !NonZero(absK))
        return SizeCheckFailed(showMessages);
    R11 = r11;
    if (!NonZero(R11) || p1 == z1) return SizeCheckFailed(showMessages);
    // R1, C1 and R11 make the pair z1, p1, while R2, C2 and C3 make z2, p2, and C2 + C3 with R11
    // makes i. With R11 = 9 kΩ, both zeros at 1 kHz, both poles at 10 kHz and i = 500 Hz, R1 is 1
    // kΩ and R2 is 5 kΩ, and C2 takes nine tenths of the sum.
    if (!Finite(R1 = z1 * R11 / (p1 - z1))) return SizeCheckFailed(showMessages);
    if (!Finite(R2 = p2 * R11 * i / ((p2 - z2) * z2))) return SizeCheckFailed(showMessages);
    if (!Finite(C1 = (p1 - z1) / (kTwoPi * R11 * z1 * p1))) return SizeCheckFailed(showMessages);
    if (!Finite(C3 = z2 / (kTwoPi * R11 * p2 * i))) return SizeCheckFailed(showMessages);
    if (!Finite(C2 = (p2 - z2) / (kTwoPi * R11 * p2 * i))) return SizeCheckFailed(showMessages);
    // The frequencies are stored after the component checks, so a design refused above leaves the
    // former ones in the record.
    fz1 = z1;
    fz2 = z2;
    fp1 = p1;
    fp2 = p2;
    fi = i;
    // The series value goes with the capacitors it comes from: the frequency update and the
    // reports read it.
    if (!Finite(C23 = C2 * C3 / (C2 + C3))) return SizeCheckFailed(showMessages);
    return 1;
}

int Ccc::ManualType2(int showMessages, double r11, double z1, double z2, double p1, double p2, double i)
{
    if (!(z1 <= p1) || !NonZero(p1) || !NonZero(i) || !NonZero(z1)) return SizeCheckFailed(showMessages);
    R11 = r11;
    // A Type 2 network has one zero and one pole, so the two values of each pair must be exactly
    // equal. z1 = p1 is refused because p1 - z1 is a divisor below.
    if (!NonZero(R11) || z1 != z2 || p1 != p2 || z1 == p1) return SizeCheckFailed(showMessages);
    if (!NonNegative(R2 = p1 * R11 * i / ((p1 - z1) * z1))) return SizeCheckFailed(showMessages);
    if (!NonNegative(C2 = (p1 - z1) / (kTwoPi * R11 * p1 * i))) return SizeCheckFailed(showMessages);
    if (!NonNegative(C3 = z1 / (kTwoPi * R11 * p1 * i))) return SizeCheckFailed(showMessages);
    fz1 = fz2 = z1;
    fp1 = fp2 = p1;
    fi = i;
    if (!Finite(C23 = C2 * C3 / (C2 + C3))) return SizeCheckFailed(showMessages);
    return 1;
}

// Neither fc nor A is passed in: the crossover follows from the given frequencies and is not
// forced to a chosen point. Note that r11 comes after the frequencies here, while the other two
// methods take it right after Vo.
int Ccc::CalculateManual(int showMessages, double Vo, double Vref, double z1, double z2, double p1, double p2,
                         double i, double r11, double reK, double imK, int type, int loopKind)
{
    m_type = type;
    m_loopKind = loopKind;
    int ok = 0;
    switch (type) {
    case 4:
        ok = ManualType3(showMessages, r11, z1, z2, p1, p2, i, std::hypot(reK, imK));
        break;
    case 35:
        ok = ManualType3(showMessages, r11, z1, z2, p1, p2, i, std::hypot(reK, imK)) && CalculateRar(Vref, Vo);
        break;
    case 17:
        ok = ManualType2(showMessages, r11, z1, z2, p1, p2, i);
        break;
    case 34:
        ok = ManualType2(showMessages, r11, z1, z2, p1, p2, i) && CalculateRar(Vref, Vo);
        break;
    case 30:
    case 39:
        AfxMessageBox("Manual method isn't available for PI regulator");
        return 0;
    case 31:
        AfxMessageBox("Manual method isn't available for Single pole regulator");
        return 0;
    case 36:
        AfxMessageBox("Manual method isn't available for PI-unatt regulator");
        return 0;
    case 37:
        AfxMessageBox("Manual method isn't available for Single pole-unatt regulator");
        return 0;
    default:
        AfxMessageBox("Manual method for regulator selected is not available as yet");
        return 0;
    }
    if (ok) m_noSolution = 0;
    return ok ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Operating point and frequencies

// The unattenuated networks feed the output straight into the op-amp: Rar pulls the inverting
// input to Vref, towards ground when Vo > Vref, towards Vcc when Vref > Vo.
int Ccc::CalculateRar(double Vref, double Vo)
{
    // Cleared first, so that each refusal below leaves 0 and not the resistor of an earlier
    // design.
    Rar = 0.0;
    if (Vo > Vref) {
        if (Vo == 0.0) {
            AfxMessageBox("Vo cannot be equal to zero");
            return 0;
        }
        const double r = Vref / Vo;
        if (r == 1.0) return 1;
        // Rar and R11 divide Vo down to Vref. For Vref = 2.5 V and Vo = 10 V, r is 0.25 and Rar is
        // R11/3.
        Rar = r * R11 / (1.0 - r);
        return 1;
    }
    if (Vref > Vo) {
        if (Vcc > Vref) {
            // The current from Vcc through Rar must equal the one through R11 to the lower output.
            // With Vcc = 5 V, Vref = 2.5 V and Vo = 1.25 V, Rar is 2·R11. Vcc must lie above Vref,
            // or no positive resistor can do it.
            Rar = (Vcc - Vref) * R11 / (Vref - Vo);
            return 1;
        }
        AfxMessageBox("Vcc should be greater than Vref");
        return 0;
    }
    // Reached when neither voltage is greater, which includes a NaN in either of them.
    AfxMessageBox("Vref cannot be equal to Vo");
    return 0;
}

// Types other than the Type 2 and Type 3 networks answer 1 with nothing changed. A 0 means that a
// divisor is zero, and the frequencies then stay as they were.
int Ccc::UpdateFrequencies(int /*unused*/, int type)
{
    const bool type3 = type == 4 || type == 35;
    const bool type2 = type == 17 || type == 34;
    if (!type3 && !type2) return 1;
    if (C2 + C3 == 0.0 || R2 == 0.0 || C23 == 0.0 || C2 == 0.0 || R11 == 0.0) return 0;
    if (type3) {
        // Recomputed before fp2 reads it, so that a changed C2 or C3 counts.
        C23 = C2 * C3 / (C2 + C3);
        // The zeros and poles are worked out one by one, since a hand-changed part separates pairs
        // that were designed equal: doubling C1 halves fz1 and fp1 and leaves fz2 and fp2 alone.
        fz1 = 1.0 / (kTwoPi * C1 * (R1 + R11));
        fz2 = 1.0 / (kTwoPi * C2 * R2);
        fp1 = 1.0 / (kTwoPi * C1 * R1);
        fp2 = 1.0 / (kTwoPi * C23 * R2);
        fi = 1.0 / (kTwoPi * R11 * (C2 + C3));
        return 1;
    }
    fi = 1.0 / (kTwoPi * R11 * (C2 + C3));
    fz1 = fz2 = 1.0 / (kTwoPi * C2 * R2);
    fp1 = fp2 = 1.0 / (kTwoPi * C23 * R2);
    return 1;
}
