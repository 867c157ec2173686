#include "loopdesign/RunningStep.h"

#include "core/FFT.h"
#include "loopdesign/DocDat.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace running_step {

namespace {

using cplx = std::complex<double>;

// The period of the inverse transform: four times the samples asked (a stable loop's response
// that has settled within them has died out long before the period wraps it onto them), a power
// of two from 1024 up.
int PeriodFor(int samples)
{
    int n = 1024;
    while (n < 4 * samples && n < (1 << 20)) n *= 2;
    return n;
}

// Responses below this fraction of the sampling frequency are taken as the one at DC: the
// integrator's pole at z = 1 has no value there.
constexpr double kNearDc = 1e-7;
// Settled: within this share of the final value's distance from the start.
constexpr double kSettledShare = 0.02;

} // namespace

bool ReferenceStep(const CDocDat& record, int samples, std::vector<double>& step, double& finalValue)
{
    if (samples < 1 || !record.RunsDigitalVersion()) return false;
    if (!record.AnalyseDigitalVersion().Stable()) return false;
    const double fs = record.m_compensator.m_fs;
    const int n = PeriodFor(samples);
    const int half = n / 2;
    // CLz at the period's frequencies m·fs/n, 0 to fs/2: the response is real, so the rest of the
    // circle holds their conjugates.
    std::vector<cplx> h(static_cast<size_t>(half + 1));
    for (int m = 0; m <= half; ++m) {
        const double f = m == 0 ? kNearDc * fs : m * fs / n;
        h[static_cast<size_t>(m)] = record.EvalDigitalClosedLoop(f);
        if (!std::isfinite(h[static_cast<size_t>(m)].real()) || !std::isfinite(h[static_cast<size_t>(m)].imag()))
            return false;
    }
    // The impulse response, h[k] = (1/n)·Σ CLz(e^(j2πm/n))·e^(j2πmk/n), then summed.
    std::vector<cplx> x(static_cast<size_t>(n));
    for (int m = 0; m <= half; ++m) x[static_cast<size_t>(m)] = h[static_cast<size_t>(m)];
    for (int m = 1; m < half; ++m) x[static_cast<size_t>(n - m)] = std::conj(h[static_cast<size_t>(m)]);
    dv::detail::FftButterflies(n, dv::detail::FftStageCount(n), x.data(), -1.0);
    step.assign(static_cast<size_t>(samples), 0.0);
    double sum = 0;
    for (int k = 0; k < samples; ++k) {
        sum += x[static_cast<size_t>(k)].real() / n;
        step[static_cast<size_t>(k)] = sum;
    }
    finalValue = h[0].real();
    return true;
}

bool SettledReferenceStep(const CDocDat& record, double span, int most, std::vector<double>& step, double& finalValue)
{
    if (!record.RunsDigitalVersion()) return false;
    const double fs = record.m_compensator.m_fs;
    int samples = std::clamp(static_cast<int>(std::ceil(span * fs)) + 1, 16, std::max(16, most));
    for (;;) {
        if (!ReferenceStep(record, samples, step, finalValue)) return false;
        bool settled = true;
        for (size_t k = step.size() * 3 / 4; k < step.size(); ++k)
            settled = settled && std::fabs(step[k] - finalValue) <= kSettledShare * std::fabs(finalValue);
        if (settled || samples >= most) return true;
        samples = std::min(most, samples * 2);
    }
}

} // namespace running_step
