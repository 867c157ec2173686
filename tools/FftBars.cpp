#include "tools/FftBars.h"

#include "core/NumericHelpers.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace fft_bars {

bool Heights(const std::vector<double>& samples, double dt, std::array<double, kBars>& heights)
{
    heights.fill(kFloor);
    const int n = static_cast<int>(samples.size());
    if (n < 2 * kBars) return false;
    std::vector<std::complex<double>> spectrum(samples.size());
    double step = 0;
    if (!FftReal(n, samples.data(), dt, step, spectrum.data())) return false;
    // The transform is scaled by 1/sqrt(n): a component of amplitude A has modulus A sqrt(n)/2,
    // whose rms value A/sqrt(2) is sqrt(2/n) times it; the mean has modulus mean sqrt(n).
    for (int c = 0; c < kBars; ++c) {
        const double modulus = std::abs(spectrum[static_cast<size_t>(c)]);
        const double v = c == 0 ? modulus / std::sqrt(static_cast<double>(n)) : std::sqrt(2.0 / n) * modulus;
        heights[static_cast<size_t>(c)] = std::max(v, kFloor);
    }
    return true;
}

void BarPoints(const std::array<double, kBars>& heights, std::vector<double>& x, std::vector<double>& y)
{
    x.clear();
    y.clear();
    for (int c = 0; c < kBars; ++c) {
        const double h = heights[static_cast<size_t>(c)];
        x.insert(x.end(), {c - 0.2, c - 0.2, c + 0.2, c + 0.2});
        y.insert(y.end(), {kFloor, h, h, kFloor});
    }
}

} // namespace fft_bars
