#include "core/DigitalCoefficients.h"

#include <cmath>
#include <initializer_list>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

int BilinearTransform(double n2, double n1, double n0, double d3, double d2, double d1, double d0,
                      double fp, double fs, int kind, double& b0, double& b1, double& b2,
                      double& b3, double& a0, double& a1, double& a2, double& a3,
                      double& integralGain, bool* onlyGainFailed)
{
    if (onlyGainFailed) *onlyGainFailed = false;
    if (fs == 0) return 0;
    // Prewarped constant: the transform maps s = j·2π·fp onto z = e^(j·2π·fp/fs).
    const double K = 2 * kPi * fp / std::tan(kPi * fp / fs);
    if (!std::isfinite(K)) return 0;
    const double b = K * n1;
    switch (kind) {
    case 4:
    case 35: {
        // (n2·s² + n1·s + n0) / (d3·s³ + d2·s² + d1·s): the pole at the origin is the integrator.
        const double m = ((K * d3 + d2) * K + d1) * K;
        if (m == 0) return 0;
        const double a = K * n2 * K;
        b0 = (b + a + n0) / m;
        b1 = (b - a + 3 * n0) / m;
        b2 = -(b + a - 3 * n0) / m;
        b3 = (a - b + n0) / m;
        a0 = 1;
        a1 = -(((3 * d3 * K + d2) * K - d1) * K) / m;
        a2 = -(((d2 - 3 * d3 * K) * K + d1) * K) / m;
        a3 = -(((K * d3 - d2) * K + d1) * K) / m;
        const double o = 2 * a2 + a1 + 3;
        if (o == 0) {
            // The eight coefficients are complete; only the integral gain has no value.
            if (onlyGainFailed) *onlyGainFailed = true;
            return 0;
        }
        integralGain = (b0 + b1 + b2 + b3) / o;
        return 1;
    }
    case 17:
    case 34: {
        // (n1·s + n0) / (d2·s² + d1·s)
        const double m = (K * d2 + d1) * K;
        if (m == 0) return 0;
        b0 = 0;
        b1 = (b + n0) / m;
        b2 = 2 * n0 / m;
        b3 = (n0 - b) / m;
        a0 = 0;
        a1 = 1;
        a2 = -2 * K * K * d2 / m;
        a3 = (K * d2 - d1) * K / m;
        if (a2 + 2 == 0) return 0;
        integralGain = (b2 + b1 + b3) / (a2 + 2);
        return 1;
    }
    case 30:
    case 31:
    case 36:
    case 37:
    case 39: {
        // (n1·s + n0) / (d1·s + d0)
        const double m = K * d1 + d0;
        if (m == 0) return 0;
        b0 = b1 = 0;
        b2 = (b + n0) / m;
        b3 = (n0 - b) / m;
        a0 = a1 = 0;
        a2 = 1;
        a3 = (d0 - K * d1) / m;
        integralGain = b2 + b3;
        return 1;
    }
    default:
        return 0;
    }
}

int IntegerBitsFor(double m)
{
    // Below 1 the truncated maximum is 0, whose logarithm does not exist: no integer bits.
    if (!(m >= 1)) return 0;
    const double t = std::trunc(m);
    const double e = std::log10(t) / std::log10(2.0);
    return e == std::floor(e) ? static_cast<int>(e) : static_cast<int>(std::trunc(e + 1));
}

int QuantizeCoefficients(double b0, double b1, double b2, double b3, double a0, double a1,
                         double a2, double a3, int bits, double& qb0, double& qb1, double& qb2,
                         double& qb3, double& qa0, double& qa1, double& qa2, double& qa3)
{
    if (bits < 2) return 0;
    double m = 0;
    for (double x : {b0, b1, b2, b3, a0, a1, a2, a3}) {
        const double ax = std::fabs(x);
        if (!std::isfinite(ax)) return 0;
        if (ax > m) m = ax;
    }
    const int intBits = IntegerBitsFor(m);
    // One bit is the sign; the remaining fractional bits set the step.
    const double step = 1 / std::pow(2.0, bits - intBits - 1);
    auto Q = [step](double x) {
        if (step == 0) return 0.0;
        const double v = x / step;
        if (std::fabs(v) > 1e9) return x;
        return std::trunc(v) * step;
    };

    if (b0 != 0) {
        qb0 = Q(b0);
        qb1 = Q(b1);
        qb2 = Q(b2);
        qb3 = Q(b3);
        if (qb0 + qb1 + qb2 + qb3 == 0) qb0 += step;
    } else if (b1 != 0) {
        qb0 = 0;
        qb1 = Q(b1);
        qb2 = Q(b2);
        qb3 = Q(b3);
        if (qb1 + qb2 + qb3 == 0) qb1 += step;
    } else {
        qb0 = qb1 = 0;
        qb2 = Q(b2);
        qb3 = Q(b3);
        if (qb2 + qb3 == 0) qb2 += step;
    }
    qa0 = Q(a0);
    qa1 = Q(a1);
    qa2 = Q(a2);
    // The quantised denominator vanishes at z = 1, keeping the integrator exact.
    qa3 = -(qa0 + qa1 + qa2);
    return 1;
}
