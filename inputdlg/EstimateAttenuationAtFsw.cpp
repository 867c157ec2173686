#include "inputdlg/EstimateAttenuationAtFsw.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double TanDeg(double degrees) { return std::tan(degrees * kDegree); }

// The compensator's gain at Fsw relative to the loop, by type; none when it cannot be formed.
std::optional<double> Gain(double fc, double phM, double fsw, double m, double phi, int type)
{
    switch (type) {
    case 4:
    case 35: { // Type 3: the two coincident zero and pole pairs placed by the K factor
        const double k = TanDeg((phM - phi) / 4.0 + 22.5);
        const double den = fsw * m * (k * k * fc * fc + fsw * fsw);
        if (den == 0.0) return std::nullopt;
        return std::fabs((k * k * fsw * fsw + fc * fc) * fc / den);
    }
    case 17:
    case 34: { // Type 2
        const double k = TanDeg((phM - phi) / 2.0);
        const double den = fsw * m * std::sqrt(k * k * fc * fc + fsw * fsw);
        if (den == 0.0) return std::nullopt;
        return std::sqrt(fc * fc + k * k * fsw * fsw) * fc / den;
    }
    case 30:
    case 36:
    case 39: { // PI: the zero's time constant from the phase boost asked at fc
        const double t = TanDeg(phM - phi - 90.0);
        const double tau = t / (2.0 * std::numbers::pi * fc);
        const double gDen = std::sqrt(1.0 + t * t) * m;
        const double tauDen = 2.0 * std::numbers::pi * fsw * tau;
        if (gDen == 0.0 || tauDen == 0.0) return std::nullopt;
        const double g = t / gDen;
        const double integral = g / tauDen;
        return std::sqrt(g * g + integral * integral);
    }
    case 31:
    case 37: { // Single pole: R11 is a common factor of the gain and the pole, so it cancels
        const double t = TanDeg(phM - phi);
        const double den = m * std::sqrt(fc * fc + t * t * fsw * fsw);
        if (den == 0.0) return std::nullopt;
        return std::sqrt(1.0 + t * t) * fc / den;
    }
    default: return std::nullopt;
    }
}

} // namespace

double EstimateAttenuationAtFsw(double fc, double phM, double fsw, double magnitudeA, double phaseA,
                                double sensorDbAtFsw, double /*r11*/, int compensatorType)
{
    const std::optional<double> h = Gain(fc, phM, fsw, magnitudeA, phaseA, compensatorType);
    if (!h || *h == 0.0) return -1.0;
    return 20.0 * std::log10(*h) + sensorDbAtFsw;
}
