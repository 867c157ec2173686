#include "threephase/EmiSpectrum.h"

#include "core/FFT.h"
#include "core/GraphPresets.h"
#include "core/GraphicsSetData.h"
#include "libs/common/Tabla.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>

namespace emi_spectrum {

namespace {

// The settle index before any detector has settled.
constexpr int kNotSettled = 10000000;

double ToDbMicroVolt(double volts) { return 20 * std::log10(volts / 1e-6); }

// Amplitudes of K = P/2 lines of buffer[0..P−1], the DC line doubled like the others.
void Spectrum(const std::vector<double>& buffer, int P, std::vector<double>& amplitudes)
{
    std::vector<std::complex<double>> x(buffer.begin(), buffer.begin() + P);
    const int stages = dv::detail::FftStageCount(P);
    dv::detail::FftInPlace(P, stages, x.data(), 1.0, false);
    const int K = P / 2;
    amplitudes.resize(K);
    for (int k = 0; k < K; ++k) amplitudes[k] = std::abs(x[k]) * 2.0 / P;
}

// The quasi-peak detector at frequencies 2 kHz apart. Its filter and envelope states carry over
// from one frequency to the next; once it has settled at some frequency, every later frequency
// runs just past that sample count.
void QuasiPeak(const std::vector<double>& buffer, int N1, double Ts, double fgrid, double finit, double fend,
               double nyquist, Result& out)
{
    const double ac = (0.002 - Ts) / (0.002 + Ts), bc = Ts / (Ts + 0.002);
    const double ad = (0.32 - Ts) / (0.32 + Ts);
    const double ae = (0.0004 - Ts) / (0.0004 + Ts);
    const int h = static_cast<int>(0.5 * (1 / fgrid) / Ts);
    const double q = Ts < 9e-8 ? 0.1 : 0.7;
    double y1 = 0, y2 = 0, e = 0;
    bool settled = false;
    int J = kNotSettled;
    std::vector<double> W(N1, 0.0);
    const double B = Ts * 113097.33552923256, G = Ts * 226194.67105846512;
    const int samples = 4 * N1;
    for (double f = finit; f < fend && f < nyquist; f += 2000) {
        const double w = 6.28 * f; // 6.28, not 2π: the detector's tuning as it was calibrated
        const double w2 = Ts * Ts * w * w;
        const double d = B + w2 + 4;
        const double a1 = (2 * w2 - 8) / d, a2 = (w2 - B + 4) / d, b0 = G / d;
        double Q = f < 300000 ? 0.5 : 0.05;
        double xPrev = 0, ePrev = 0, M = 0;
        int i = 0;
        for (int j = 0; j < samples; ++j) {
            const double x = buffer[j];
            const double y = b0 * (x - xPrev) - a1 * y1 - a2 * y2;
            xPrev = x;
            y2 = y1;
            y1 = y;
            e = y > e ? y : ae * e;
            Q = e > Q ? bc * (ePrev + e) + ac * Q : ad * Q;
            ePrev = e;
            if (j > J) break;
            // One settle test per sample: the detector has settled when its value half a grid
            // period ago is close to, but below, the running maximum.
            if (!settled) {
                W[i] = Q;
                M = std::max(M, Q);
                const double v = W[((i - h) % N1 + N1) % N1];
                i = (i + 1) % N1;
                if (v > q * M && M > v && v > 0) {
                    settled = true;
                    J = j;
                }
            }
        }
        out.qpFrequencies.push_back(f);
        out.qpValues.push_back(ToDbMicroVolt(Q));
    }
    out.settleIndex = J;
}

// The summation quasi-peak: at frequencies 1 kHz apart, the root sum of squares of the spectrum
// (resampled to one point per hertz) under a Gaussian window that halves 4.1 kHz from its centre.
void Summation(const std::vector<double>& amplitudes, double Ts, double finit, double fend, double fsum,
               double nyquist, Result& out)
{
    const int K = static_cast<int>(amplitudes.size());
    const double nPoints = std::trunc(1 / (2 * Ts));
    if (nPoints < 2 || K < 2) return;
    const double b = 4100 / std::sqrt(std::log(2.0));
    std::vector<double> weight(9000);
    for (int m = 0; m < 9000; ++m) {
        const double x = 300000 - (295500 + m);
        weight[m] = std::exp(-(x * x) / (b * b));
    }
    const double scale = (K - 1) / (nPoints - 1);
    // Only the points the windows read are resampled.
    auto resampled = [&](double p) {
        const double u = p * scale;
        const int k = std::min(static_cast<int>(u), K - 2);
        return amplitudes[k] + (amplitudes[k + 1] - amplitudes[k]) * (u - k);
    };
    for (double f = finit; f < fend && f < nyquist; f += 1000) {
        const double start = f - 4500;
        double S = 0;
        for (std::int64_t n = 0;; ++n) {
            const double t = start + n * fsum;
            if (!(t < f + 4500)) break;
            const double p = std::trunc(t);
            if (p < 0 || p >= nPoints) continue; // outside the spectrum: nothing to add
            const int m = std::min(static_cast<int>(t - start), 8999);
            const double c = resampled(p) * weight[m];
            S += c * c;
        }
        out.summationFrequencies.push_back(f);
        out.summationValues.push_back(20 * std::log10(std::sqrt(S) * 1e6));
    }
}

} // namespace

int FirstRefusedSetting(const Settings& s)
{
    if (!(s.finit >= 0)) return 1;
    if (!(s.fsum >= 0.01)) return 3;
    return -1;
}

bool WaveformFromTable(const CTabla& table, Waveform& out)
{
    if (table.GetRowCount() < 2 || table.GetColumnCount() < 2) return false;
    const double* const* rows = table.getRows();
    Waveform w;
    w.t0 = rows[0][0];
    w.t1 = rows[1][0];
    w.samples.reserve(table.GetRowCount());
    for (int r = 0; r < table.GetRowCount(); ++r) w.samples.push_back(rows[r][1]);
    out = std::move(w);
    return true;
}

void LimitLines(std::vector<double>& frequencies, std::vector<double>& classA, std::vector<double>& classB)
{
    frequencies.clear();
    classA.clear();
    classB.clear();
    const double decade = std::log10(500000.0 / 150000.0);
    for (int i = 0;; ++i) {
        const double f = 150000.0 + 5000.0 * i;
        if (f >= 30000000.0) break;
        frequencies.push_back(f);
        classA.push_back(f < 500000 ? 79.0 : 73.0);
        if (f < 500000) {
            classB.push_back(66 - 10 * std::log10(f / 150000) / decade);
        } else {
            classB.push_back(f < 5000000 ? 56.0 : 60.0);
        }
    }
}

Outcome Check(const Waveform& waveform, const Settings& s)
{
    const double Ts = waveform.t1 - waveform.t0;
    const double periodSamples = std::trunc((1 / s.fgrid) / Ts);
    // The sample count of one period, checked as the number it is before it is used as a count.
    if (!std::isfinite(periodSamples) || periodSamples < 0 ||
        periodSamples > static_cast<double>(waveform.samples.size()))
        return Outcome::TooFewSamples;
    // The spectrum needs at least two lines and the detector half a period of at least one sample.
    if (periodSamples < 4) return Outcome::FewerThan4PerPeriod;
    return Outcome::Computed;
}

Outcome Compute(const Waveform& waveform, const Settings& s, Result& out)
{
    const Outcome outcome = Check(waveform, s);
    if (outcome != Outcome::Computed) return outcome;
    const double Ts = waveform.t1 - waveform.t0;
    const int N1 = static_cast<int>((1 / s.fgrid) / Ts);

    Result r;
    r.N1 = N1;
    std::vector<double> buffer(waveform.samples.begin(), waveform.samples.begin() + N1);
    buffer.resize(4 * static_cast<size_t>(N1));
    for (int k = 0; k < 3 * N1; ++k) buffer[N1 + k] = buffer[k];

    // The largest power of two not above one and a half periods.
    r.P = 1 << static_cast<int>(std::trunc(std::log2(1.5 * (1 / s.fgrid) / Ts)));
    r.K = r.P / 2;
    Spectrum(buffer, r.P, r.fftAmplitudes);
    const double nyquist = 1 / (2 * Ts);
    r.fftFrequencies.resize(r.K);
    // K − 1 intervals: the last line stands at exactly half the sampling rate.
    for (int k = 0; k < r.K; ++k) r.fftFrequencies[k] = k * nyquist / (r.K - 1);

    QuasiPeak(buffer, N1, Ts, s.fgrid, s.finit, s.fend, nyquist, r);
    Summation(r.fftAmplitudes, Ts, s.finit, s.fend, s.fsum, nyquist, r);
    LimitLines(r.limitFrequencies, r.classA, r.classB);

    r.bufferTimes.resize(4 * static_cast<size_t>(N1));
    for (size_t i = 0; i < r.bufferTimes.size(); ++i)
        r.bufferTimes[i] = static_cast<double>(i) * (4 / s.fgrid) / (r.bufferTimes.size() - 1);
    out = std::move(r);
    return Outcome::Computed;
}

void FillGraph(const Result& r, const Shown& shown, double finit, double fend, CGraphicsSetData& set)
{
    set.RemoveAll();
    const int g = AddGraphEMI(set);
    auto add = [&](int (*preset)(int, int, CGraphicsSetData&), const std::vector<double>& x,
                   const std::vector<double>& y) {
        std::vector<double> xs, ys;
        PointsInRange(x, y, finit, fend, xs, ys);
        const int c = preset(g, static_cast<int>(xs.size()), set);
        *set.getXptr(g, c) = std::move(xs);
        *set.getYptr(g, c) = std::move(ys);
    };
    if (shown.fft) {
        std::vector<double> db(r.fftAmplitudes.size());
        for (size_t k = 0; k < db.size(); ++k) db[k] = ToDbMicroVolt(r.fftAmplitudes[k]);
        add(AddFunctionFFT, r.fftFrequencies, db);
    }
    if (shown.summation) add(AddFunctionSummaryQP, r.summationFrequencies, r.summationValues);
    if (shown.quasiPeak) add(AddFunctionQuasiPeak, r.qpFrequencies, r.qpValues);
    if (shown.classA) add(AddFunctionClassA, r.limitFrequencies, r.classA);
    if (shown.classB) add(AddFunctionClassB, r.limitFrequencies, r.classB);
}

void PointsInRange(const std::vector<double>& x, const std::vector<double>& y, double lo, double hi,
                   std::vector<double>& xs, std::vector<double>& ys)
{
    xs.clear();
    ys.clear();
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (x[i] < lo) continue;
        if (x[i] > hi) break;
        xs.push_back(x[i]);
        ys.push_back(y[i]);
    }
}

} // namespace emi_spectrum
