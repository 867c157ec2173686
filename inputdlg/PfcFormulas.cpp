// The PFC dialog's element formulas and their zero guards.
#include "inputdlg/PfcFormulas.h"

#include "libs/nimbrel/Nimbrel.h"
#include "plants/PlantTiming.h"

#include <cmath>
#include <numbers>

namespace dv::pfc {

double EffectiveFeedForwardGain(int multiplierType, double kff)
{
    if (multiplierType == kMultiplierFeedForward) return kff * std::numbers::pi / (2 * std::sqrt(2.0));
    return kff;
}

double ResistiveMultiplierKb(double rmo, double rac, double previous)
{
    return rac != 0 ? rmo / rac : previous;
}

double FeedForwardFilterFrequency(double lineFrequency, double zeta, double ripplePercent)
{
    // The ripple as a fraction of the first harmonic: the rectified sine's second harmonic is
    // 2/3 of its mean, hence the 3/200 of a percentage.
    const double k = ripplePercent * 3 / 200;
    if (k == 0) return 0;
    const double e = 1 - 1 / (k * k);
    if (e == 0) return 0;
    const double w = 4 * std::numbers::pi * lineFrequency;
    const double c = std::pow(2 * zeta * w, 2) - 2 * w * w;
    const double d = c * c - 4 * e * std::pow(w, 4);
    if (!(d >= 0)) return 0;
    const double x = (-c - std::sqrt(d)) / (2 * e);
    if (!(x >= 0) || !std::isfinite(x)) return 0;
    return std::sqrt(x) / (2 * std::numbers::pi);
}

bool InnerModulatorGain(double fsw, double tr, double vp, double vv, double& gain)
{
    if (vp - vv <= 0) return false;
    gain = plant_timing::CarrierGain(fsw, tr, vp, vv);
    return true;
}

namespace {

// A ramp that rises over the whole period: tr·Fsw is 1 up to the rounding of the typed values
// ("10 u" at 100 kHz is 9.999999999999999e-6 s, so tr·Fsw = 0.9999999999999999), where the
// components' formulas give a capacitor of a few yoctofarads and a set resistor of 1e19 Ω.
constexpr double kWholePeriodTolerance = 1e-9;

bool RampFillsThePeriod(double fsw, double tr) { return std::fabs(tr * fsw - 1) <= kWholePeriodTolerance; }

} // namespace

double OscillatorCt(double fsw, double tr, double vp, double vv)
{
    if (fsw == 0 || vp == vv || RampFillsThePeriod(fsw, tr)) return 0;
    return 0.005 * (1 / fsw - tr) / (vp - vv);
}

double OscillatorRset(double fsw, double tr)
{
    if (RampFillsThePeriod(fsw, tr)) return 0;
    const double duty = tr * fsw;
    return 1500 * duty / (1 - duty);
}

CString HallPoleText(double tau)
{
    if (tau == 0) return "500 G";
    return NumbToElect(1 / (2 * std::numbers::pi * tau));
}

} // namespace dv::pfc
