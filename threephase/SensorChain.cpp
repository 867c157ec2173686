#include "threephase/SensorChain.h"

#include <cmath>

namespace {

using Complex = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// Up to this many terms the moving average is summed term by term (exact near z = 1); above it, as
// the closed form of the geometric series, so that a huge typed sample count costs nothing.
constexpr double kDirectSumLimit = 64.0;

// Sum of z^-k over k = 0, 1, ... while k < ns, with zi = 1/z = exp(-s*Tf).
Complex MovingSum(Complex sTf, double ns)
{
    if (!(ns > 0.0))
        return 0.0;
    const double n = std::ceil(ns); // the whole k below ns
    const Complex zi = std::exp(-sTf);
    if (n <= kDirectSumLimit) {
        Complex sum = 0.0, term = 1.0;
        for (int k = 0; k < static_cast<int>(n); ++k) {
            sum += term;
            term *= zi;
        }
        return sum;
    }
    if (zi == 1.0)
        return n;
    return (1.0 - std::exp(-n * sTf)) / (1.0 - zi);
}

} // namespace

double SensorChain::AdcGain() const { return (std::pow(2.0, Nbits) - 1.0) / (Vmax - Vmin); }

double SensorChain::FilterPeriod() const
{
    if (oversampling)
        return Ts / Ns;
    return singleUpdate ? Ts : Ts / 2.0;
}

Complex SensorChain::Response(Complex s) const
{
    Complex H = Kt / (1.0 + s / (kTwoPi * Ft));
    if (conditioning)
        H *= Ksc / (1.0 + s / (kTwoPi * Fsc));
    if (lowPass) {
        const double wl = kTwoPi * Flpf;
        H *= Klpf * wl * wl / (s * s + 2.0 * Dlpf * wl * s + wl * wl);
    }
    if (unityGain)
        H /= Kt * (conditioning ? Ksc : 1.0) * (lowPass ? Klpf : 1.0);
    if (!digital)
        return H;

    Complex Hdf = 1.0;
    double KdfEff = 1.0;
    if (digitalFilter) {
        const double Tf = FilterPeriod();
        const double wd = kTwoPi * Fdf;
        const Complex zi = std::exp(-s * Tf);
        switch (filterType) {
        case kIIRFirstOrder: {
            const double a = 1.0 + wd * Tf;
            Hdf = (Kdf * wd * Tf / a) / (1.0 - zi / a);
            KdfEff = Kdf;
            break;
        }
        case kIIRSecondOrder: {
            const double q = 1.0 + 2.0 * Ddf * wd * Tf + wd * wd * Tf * Tf;
            Hdf = (Kdf * wd * wd * Tf * Tf / q) / (1.0 - ((2.0 + 2.0 * Ddf * wd * Tf) / q) * zi + (1.0 / q) * zi * zi);
            KdfEff = Kdf;
            break;
        }
        case kFIRMovingAverage:
            Hdf = MovingSum(s * Tf, Ns) / Ns;
            break;
        default:
            break;
        }
    }
    H *= AdcGain() * Hdf;
    if (unityGain)
        H /= AdcGain() * KdfEff;
    return H;
}

double SensorChain::InverseGain() const
{
    double k = 1.0 / ((conditioning ? Ksc : 1.0) * Kt * (lowPass ? Klpf : 1.0));
    if (digital) {
        const double KdfEff = digitalFilter && filterType != kFIRMovingAverage ? Kdf : 1.0;
        k *= (Vmax - Vmin) / (std::pow(2.0, Nbits) - 1.0) / KdfEff;
    }
    return k;
}
