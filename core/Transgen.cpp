#include "core/Transgen.h"

#include "core/ComplexDivision.h"
#include "core/FFT.h"

#include <algorithm>
#include <climits>
#include <cmath>

IMPLEMENT_SERIAL(CTransgen, CObject, 1)

CTransgen::CTransgen() = default;

CTransgen::~CTransgen()
{
    Free();
}

void CTransgen::Free()
{
    std::vector<double>().swap(m_frequencies);
    std::vector<std::complex<double>>().swap(m_samples);
    std::vector<std::complex<double>>().swap(m_spectrum);
    std::vector<std::complex<double>>().swap(m_timeSignal);
    m_nSamples = 0;
    m_nSpectrum = 0;
    m_dt = 0;
}

int CTransgen::Build(int n, double df, const std::complex<double>* samples, double gain, double offset, double scale,
                     int& rowCount)
{
    Free();
    // 2N − 2 must stay an int.
    if (n <= 1 || n > INT_MAX / 2 || !samples) return 0;
    m_nSamples = n;
    m_frequencies.resize(static_cast<size_t>(n));
    m_frequencies[0] = 0;
    for (int i = 1; i < n; ++i) m_frequencies[static_cast<size_t>(i)] = m_frequencies[static_cast<size_t>(i) - 1] + df;
    m_samples.assign(samples, samples + n);
    return Transient(gain, offset, scale, rowCount);
}

int CTransgen::Transient(double gain, double offset, double scale, int& rowCount)
{
    // The frequency step is read from the first two frequencies, so one sample is not enough.
    if (m_nSamples < 2 || m_samples.size() < static_cast<size_t>(m_nSamples) ||
        m_frequencies.size() < static_cast<size_t>(m_nSamples) || m_nSamples > INT_MAX / 2)
        return 0;
    const int n = m_nSamples;
    const int length = 2 * n - 2;
    m_dt = 0;
    m_nSpectrum = length;
    m_spectrum.resize(static_cast<size_t>(length));
    for (int i = 0; i < n; ++i) m_spectrum[static_cast<size_t>(i)] = m_samples[static_cast<size_t>(i)];
    for (int i = n; i < length; ++i) m_spectrum[static_cast<size_t>(i)] = std::conj(m_samples[static_cast<size_t>(length - i)]);

    const int stages = dv::detail::FftStageCount(length);
    if (stages < 0) {
        // A length that is not a power of two: no transient, rather than a flat zero curve.
        std::vector<std::complex<double>>().swap(m_spectrum);
        std::vector<std::complex<double>>().swap(m_timeSignal);
        m_nSpectrum = 0;
        return 0;
    }
    m_timeSignal = m_spectrum;
    dv::detail::FftButterflies(length, stages, m_timeSignal.data(), -1);
    m_dt = 1.0 / (length * (m_frequencies[1] - m_frequencies[0]));

    // The time signal is the conjugate of the transform scaled by 1/length (one product, exact for
    // a power of two, in place of two divisions by sqrt(length)); −(b·s) is (−b)·s to the bit. The
    // same pass forms the step: the time and the running sum of the impulse response are carried
    // in locals (the rows' pointers could alias them, so a sum read back from its row would wait
    // on the store).
    // Sample k of the impulse response stands for the interval from (k − ½)·dt to (k + ½)·dt, so
    // the plain running sum up to k is the step half a time step later than row k's time: each
    // row takes half of its own sample back (the trapezoidal rule), which puts the step at its
    // time. Where the impulse response jumps at 0 its first sample is the mean of the two sides,
    // so it counts whole from row 1 on; at 0 itself no time has passed and the step has not moved.
    const double inverse = 1.0 / length;
    m_stepResponse.AllocateForOverwrite(length, 2); // the loop below writes every value
    std::complex<double>* x = m_timeSignal.data();
    x[0] = {x[0].real() * inverse, -(x[0].imag() * inverse)};
    double t = 0;
    double sum = x[0].real();
    m_stepResponse[0][0] = t;
    m_stepResponse[0][1] = offset;
    for (int k = 1; k < length; ++k) {
        const double re = x[k].real() * inverse;
        x[k] = {re, -(x[k].imag() * inverse)};
        t += m_dt;
        sum += re;
        double* row = m_stepResponse[k];
        row[0] = t;
        row[1] = gain * (sum - 0.5 * re) * scale + offset;
    }

    // The whole curve is returned: the curve builders read up to row N − 1 of it without looking
    // at the row count, so a shortened tail could leave them short.
    rowCount = length;
    m_stepResponse.TruncateRows(rowCount);
    return 1;
}

bool StepTransform(int n, const std::complex<double>* samples, std::vector<std::complex<double>>& z)
{
    using C = std::complex<double>;
    if (n < 2 || n > INT_MAX / 2 || !samples) return false;
    const int half = n - 1;
    const int length = 2 * half;
    const int stages = dv::detail::FftStageCount(half);
    if (stages < 0) return false;

    // For each length, e^(j·2πk/length) for k < length/2, computed once (the transforms of one
    // step often alternate between lengths).
    thread_local std::vector<C> twiddlesOf[32];
    std::vector<C>& twiddles = twiddlesOf[stages];
    if (twiddles.size() != static_cast<size_t>(half)) {
        twiddles.resize(static_cast<size_t>(half));
        const double step = 2 * 3.14159265358979323846 / length;
        for (int k = 0; k < half; ++k) twiddles[static_cast<size_t>(k)] = std::polar(1.0, step * k);
    }
    z.resize(static_cast<size_t>(half));

    // X[k] = samples[k], X[length − k] = conj(samples[k]); even output samples are the inverse
    // transform of A[k] = X[k] + X[k + half], odd ones that of B[k] = (X[k] − X[k + half])·e^(j·2πk/length),
    // both real: one transform of A + j·B gives them as its real and imaginary parts.
    // In plain doubles: the same sums and products in the same order as the complex operations
    // (a = x + y, b = (x − y)·w by MulPlain's products).
    const double* const in = reinterpret_cast<const double*>(samples);
    const double* const w = reinterpret_cast<const double*>(twiddles.data());
    double* const out = reinterpret_cast<double*>(z.data());
    for (int k = 0; k < half; ++k) {
        const double xr = in[2 * k], xi = k == 0 ? 0.0 : in[2 * k + 1];
        const double yr = in[2 * (half - k)], yi = k == 0 ? 0.0 : -in[2 * (half - k) + 1];
        const double ar = xr + yr, ai = xi + yi;
        const double dr = xr - yr, di = xi - yi;
        const double wr = w[2 * k], wi = w[2 * k + 1];
        const double br = dr * wr - di * wi, bi = dr * wi + di * wr;
        out[2 * k] = ar - bi;
        out[2 * k + 1] = ai + br;
    }
    dv::detail::FftButterflies(half, stages, z.data(), -1);
    return true;
}

bool StepRowsFromTransform(const std::vector<std::complex<double>>& z, double df, double finalValue, double gain,
                           double offset, double scale, int rows, CMatrix& response, double* unsettledShare)
{
    const int length = 2 * static_cast<int>(z.size());
    if (z.empty() || rows < 1 || rows > length) return false;

    // The running sum of the impulse response, each row taking back half of its own sample (as
    // Transient forms it); the rows' times added up from dt = 1/(length·df).
    const double inverse = 1.0 / length;
    const double dt = 1.0 / (length * df);
    // In the same pass, for the unsettled share: how far the unit step still moves over the last
    // quarter of the rows (its largest value there less its smallest), against the larger of its
    // final value (the sample at 0 Hz) and its largest magnitude over the rows.
    const double* const v = reinterpret_cast<const double*>(z.data()); // re, im: the even, odd samples
    response.AllocateForOverwrite(rows, 2);
    double sum = v[0] * inverse;
    double t = 0;
    response[0][0] = t;
    response[0][1] = offset;
    double excursion = std::fabs(finalValue);
    double low = HUGE_VAL, high = -HUGE_VAL;
    const int lastQuarter = (3 * rows + 3) / 4; // the first k with 4·k ≥ 3·rows
    for (int k = 1; k < rows; ++k) {
        const double re = v[k] * inverse;
        t += dt;
        sum += re;
        const double step = sum - 0.5 * re;
        double* row = response[k];
        row[0] = t;
        row[1] = gain * step * scale + offset;
        excursion = std::max(excursion, std::fabs(step));
        if (k >= lastQuarter) {
            low = std::min(low, step);
            high = std::max(high, step);
        }
    }
    if (unsettledShare) {
        const double moved = high - low;
        *unsettledShare = moved == 0 ? 0.0 : excursion > 0 ? moved / excursion : HUGE_VAL;
    }
    return true;
}

bool StepFromSamples(int n, double df, const std::complex<double>* samples, double gain, double offset, double scale,
                     int rows, CMatrix& response, double* unsettledShare)
{
    if (n < 2 || n > INT_MAX / 2 || !samples) return false;
    if (dv::detail::FftStageCount(n - 1) < 0 || rows < 1 || rows > 2 * (n - 1)) return false;
    thread_local std::vector<std::complex<double>> z;
    return StepTransform(n, samples, z) &&
           StepRowsFromTransform(z, df, samples[0].real(), gain, offset, scale, rows, response, unsettledShare);
}

void CTransgen::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const bool hasSamples = m_samples.size() >= static_cast<size_t>(m_nSamples) &&
                                m_frequencies.size() >= static_cast<size_t>(m_nSamples);
        const int n = hasSamples ? m_nSamples : 0;
        ar << static_cast<std::int32_t>(n);
        for (int i = 0; i < n; ++i) {
            ar << m_frequencies[static_cast<size_t>(i)] << m_samples[static_cast<size_t>(i)].real()
               << m_samples[static_cast<size_t>(i)].imag();
        }
        const int length = (m_spectrum.size() >= static_cast<size_t>(m_nSpectrum) &&
                            m_timeSignal.size() >= static_cast<size_t>(m_nSpectrum))
                               ? m_nSpectrum
                               : 0;
        ar << static_cast<std::int32_t>(length) << m_dt;
        for (int i = 0; i < length; ++i) {
            const auto& s = m_spectrum[static_cast<size_t>(i)];
            const auto& t = m_timeSignal[static_cast<size_t>(i)];
            ar << s.real() << s.imag() << t.real() << t.imag();
        }
        return;
    }

    // Everything is read into new arrays first, each count checked against the bytes left before
    // anything is allocated; the object changes only when the whole record was read.
    std::int32_t n = 0;
    ar >> n;
    if (n < 0) throw CArchiveException(CArchiveException::genericException);
    ar.EnsureAvailable(static_cast<std::uint64_t>(n), 3 * sizeof(double));
    std::vector<double> frequencies(static_cast<size_t>(n));
    std::vector<std::complex<double>> samples(static_cast<size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        double f, re, im;
        ar >> f >> re >> im;
        frequencies[static_cast<size_t>(i)] = f;
        samples[static_cast<size_t>(i)] = {re, im};
    }
    std::int32_t length = 0;
    double dt = 0;
    ar >> length >> dt;
    if (length < 0) throw CArchiveException(CArchiveException::genericException);
    ar.EnsureAvailable(static_cast<std::uint64_t>(length), 4 * sizeof(double));
    std::vector<std::complex<double>> spectrum(static_cast<size_t>(length));
    std::vector<std::complex<double>> timeSignal(static_cast<size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) {
        double sr, si, tr, ti;
        ar >> sr >> si >> tr >> ti;
        spectrum[static_cast<size_t>(i)] = {sr, si};
        timeSignal[static_cast<size_t>(i)] = {tr, ti};
    }
    m_nSamples = n;
    m_frequencies = std::move(frequencies);
    m_samples = std::move(samples);
    m_nSpectrum = length;
    m_spectrum = std::move(spectrum);
    m_timeSignal = std::move(timeSignal);
    m_dt = dt;
    m_stepResponse.Deallocate();
}
