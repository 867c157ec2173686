#include "tests/ArchiveBytes.h"
#include "core/Transgen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using C = std::complex<double>;
using Bytes = std::vector<std::uint8_t>;

using dv::testing::load;
using dv::testing::store;

void putInt(Bytes& b, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

void putDouble(Bytes& b, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// Reference: the step response by direct inverse DFT (1/L, kernel exp(+j2πkm/L)) of the
// Hermitian completion and the trapezoidal running sum (each row's own sample counts half; 0 at
// t = 0), in long double.
std::vector<double> referenceStep(const std::vector<C>& h)
{
    const size_t n = h.size(), length = 2 * n - 2;
    std::vector<std::complex<long double>> spectrum(length);
    for (size_t i = 0; i < n; ++i) spectrum[i] = {h[i].real(), h[i].imag()};
    for (size_t i = n; i < length; ++i) spectrum[i] = std::conj(std::complex<long double>(h[length - i].real(), h[length - i].imag()));
    std::vector<double> out(length);
    long double sum = 0;
    for (size_t k = 0; k < length; ++k) {
        long double re = 0;
        for (size_t m = 0; m < length; ++m) {
            const long double a = 2 * 3.14159265358979323846264338327950288L * static_cast<long double>(k * m % length) / length;
            re += spectrum[m].real() * std::cos(a) - spectrum[m].imag() * std::sin(a);
        }
        sum += re / length;
        out[k] = k == 0 ? 0.0 : static_cast<double>(sum - re / length / 2);
    }
    return out;
}

TEST(Transgen, NewObjectIsEmpty)
{
    CTransgen t;
    EXPECT_EQ(t.GetSampleCount(), 0);
    EXPECT_EQ(t.GetSpectrumLength(), 0);
    EXPECT_EQ(t.GetDt(), 0.0);
    EXPECT_TRUE(t.GetStepResponse().IsEmpty());
    int rows = -1;
    EXPECT_EQ(t.Transient(1, 0, 1, rows), 0);
    EXPECT_EQ(rows, -1);
}

TEST(Transgen, TwoSamplesByHand)
{
    // Spectrum (1, 0.5); inverse 2-point transform /2: 0.75, 0.25; the step 0 at t = 0, then the
    // running sum less half of the row's own sample: 0.875.
    const C h[2] = {C(1, 0), C(0.5, 0)};
    CTransgen t;
    int rows = 0;
    ASSERT_EQ(t.Build(2, 10.0, h, 1, 0, 1, rows), 1);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(t.GetSpectrumLength(), 2);
    EXPECT_DOUBLE_EQ(t.GetDt(), 1.0 / (2 * 10.0));
    const CMatrix& m = t.GetStepResponse();
    ASSERT_EQ(m.GetRowCount(), 2);
    ASSERT_EQ(m.GetColumnCount(), 2);
    EXPECT_EQ(m[0][0], 0.0);
    EXPECT_DOUBLE_EQ(m[0][1], 0.0);
    EXPECT_DOUBLE_EQ(m[1][0], 0.05);
    EXPECT_DOUBLE_EQ(m[1][1], 0.875);
}

TEST(Transgen, ConstantResponseIsAnImpulseAndAFlatStep)
{
    // H = 1 everywhere: the time signal is 1 at t = 0 and 0 after; the step is 0 at t = 0 and 1
    // after. gain 2, scale 0.5, offset 1 map v to v + 1, so the values are 1 and then 2.
    std::vector<C> h(17, C(1, 0));
    CTransgen t;
    int rows = 0;
    ASSERT_EQ(t.Build(17, 100.0, h.data(), 2, 1, 0.5, rows), 1);
    ASSERT_EQ(rows, 32);
    EXPECT_NEAR(t.GetTimeSignal()[0].real(), 1.0, 1e-15);
    for (size_t k = 1; k < 32; ++k) EXPECT_NEAR(std::abs(t.GetTimeSignal()[k]), 0.0, 1e-15) << k;
    const CMatrix& m = t.GetStepResponse();
    ASSERT_EQ(m.GetRowCount(), 32);
    const double dt = 1.0 / (32 * 100.0);
    EXPECT_DOUBLE_EQ(t.GetDt(), dt);
    for (int k = 0; k < 32; ++k) {
        EXPECT_NEAR(m[k][0], k * dt, 1e-15) << k;
        EXPECT_NEAR(m[k][1], k == 0 ? 1.0 : 2.0, 1e-14) << k;
    }
}

TEST(Transgen, FirstOrderLowPassAgainstDirectInverseTransform)
{
    // H(f) = 1/(1 + j·f/fc) at f = i·df, N = 65 samples, 128 rows.
    const int n = 65;
    const double df = 50.0, fc = 400.0;
    std::vector<C> h(n);
    for (int i = 0; i < n; ++i) h[static_cast<size_t>(i)] = 1.0 / C(1.0, i * df / fc);
    CTransgen t;
    int rows = 0;
    ASSERT_EQ(t.Build(n, df, h.data(), 1, 0, 1, rows), 1);
    ASSERT_EQ(rows, 128);
    std::vector<double> ref = referenceStep(h);
    const CMatrix& m = t.GetStepResponse();
    for (int k = 0; k < 128; ++k) EXPECT_NEAR(m[k][1], ref[static_cast<size_t>(k)], 1e-12) << k;
    // The frequencies are 0, df, 2·df, ...
    EXPECT_EQ(t.GetFrequencies()[0], 0.0);
    EXPECT_DOUBLE_EQ(t.GetFrequencies()[64], 64 * df);
    // The mirrored half is the conjugate.
    EXPECT_EQ(t.GetSpectrum()[127], std::conj(h[1]));
    EXPECT_EQ(t.GetSpectrum()[65], std::conj(h[63]));
}

// The step formed without the object, by a transform of half the length, against the direct
// inverse transform: a second-order response with imaginary parts at 0 Hz and at the top (which
// the real part of the full transform does not see), scaled, lifted and cut to fewer rows.
TEST(Transgen, StepFromSamplesIsTheDirectInverseTransform)
{
    const int n = 65;
    const double df = 50.0;
    std::vector<C> h(n);
    for (int i = 0; i < n; ++i) {
        const C s(0.0, i * df / 300.0);
        h[static_cast<size_t>(i)] = (1.0 + 0.3 * s) / (1.0 + 0.4 * s + s * s);
    }
    h[0] = C(1.0, 0.25);
    h[64] += C(0.0, 0.5);
    const std::vector<double> ref = referenceStep(h);
    CMatrix m;
    ASSERT_TRUE(StepFromSamples(n, df, h.data(), 0.001, 5.0, 2.0, 100, m));
    ASSERT_EQ(m.GetRowCount(), 100);
    ASSERT_EQ(m.GetColumnCount(), 2);
    for (int k = 0; k < 100; ++k) {
        EXPECT_NEAR(m[k][0], k / (128 * df), 1e-15) << k;
        EXPECT_NEAR(m[k][1], 0.001 * ref[static_cast<size_t>(k)] * 2.0 + 5.0, 1e-14) << k;
    }

    // 2n − 2 not a power of two, too few samples, more rows than the transform gives: refused.
    m.Allocate(3, 3);
    EXPECT_FALSE(StepFromSamples(64, df, h.data(), 1, 0, 1, 10, m));
    EXPECT_FALSE(StepFromSamples(1, df, h.data(), 1, 0, 1, 1, m));
    EXPECT_FALSE(StepFromSamples(n, df, h.data(), 1, 0, 1, 129, m));
    EXPECT_EQ(m.GetRowCount(), 3);
}

TEST(Transgen, StepOfAFirstOrderLowPassIsOnTime)
{
    // H = 1/(1 + s·τ) with τ = 8·dt: its step is 1 − e^(−t/τ). A plain running sum of the impulse
    // samples is that step half a time step later, 6 % of the step too high at the start; summed
    // to each row's own time it is within the band limit's ripple (under 1 %) from t = 0 on.
    const int n = 257, length = 512;
    const double dt = 1e-6, df = 1 / (length * dt), tau = 8 * dt;
    std::vector<C> h(n);
    for (int i = 0; i < n; ++i) h[static_cast<size_t>(i)] = 1.0 / C(1.0, 2 * M_PI * i * df * tau);
    CTransgen t;
    int rows = 0;
    ASSERT_EQ(t.Build(n, df, h.data(), 1, 0, 1, rows), 1);
    const CMatrix& m = t.GetStepResponse();
    for (int k = 0; k < 60; ++k) {
        EXPECT_NEAR(m[k][0], k * dt, 1e-15);
        EXPECT_NEAR(m[k][1], 1 - std::exp(-k * dt / tau), 0.01) << k;
    }
}

TEST(Transgen, RefusesFewerThanTwoSamples)
{
    const C h[2] = {C(1, 0), C(1, 0)};
    CTransgen t;
    int rows = 0;
    ASSERT_EQ(t.Build(2, 1.0, h, 1, 0, 1, rows), 1);
    rows = -5;
    EXPECT_EQ(t.Build(1, 1.0, h, 1, 0, 1, rows), 0);
    EXPECT_EQ(t.Build(0, 1.0, h, 1, 0, 1, rows), 0);
    EXPECT_EQ(t.Build(-3, 1.0, h, 1, 0, 1, rows), 0);
    EXPECT_EQ(rows, -5);
    EXPECT_EQ(t.GetSampleCount(), 0);
    // The previous step response stays.
    EXPECT_EQ(t.GetStepResponse().GetRowCount(), 2);
}

TEST(Transgen, ReportsFailureWhenTheFftRefusesTheLength)
{
    // N = 4 gives a spectrum of 6 points: no transform, so no step response and result 0
    // (not a flat curve of zeros with result 1).
    const C good[3] = {C(1, 0), C(1, 0), C(1, 0)};
    CTransgen t;
    int rows = 0;
    ASSERT_EQ(t.Build(3, 1.0, good, 1, 0, 1, rows), 1);
    ASSERT_EQ(rows, 4);
    const C h[4] = {C(1, 0), C(0.5, 0), C(0.25, 0), C(0.125, 0)};
    rows = -1;
    EXPECT_EQ(t.Build(4, 1.0, h, 1, 0, 1, rows), 0);
    EXPECT_EQ(rows, -1);
    EXPECT_EQ(t.GetStepResponse().GetRowCount(), 4); // the previous curve
    EXPECT_EQ(t.GetSampleCount(), 4);                // the samples are kept
    EXPECT_EQ(t.Transient(1, 0, 1, rows), 0);
}

TEST(Transgen, RecordBytesAndRoundTrip)
{
    const C h[2] = {C(1, 0), C(0.5, -0.25)};
    CTransgen t;
    int rows = 0;
    ASSERT_EQ(t.Build(2, 10.0, h, 1, 0, 1, rows), 1);
    Bytes expected;
    putInt(expected, 2);
    putDouble(expected, 0.0);
    putDouble(expected, 1.0);
    putDouble(expected, 0.0);
    putDouble(expected, 10.0);
    putDouble(expected, 0.5);
    putDouble(expected, -0.25);
    putInt(expected, 2);
    putDouble(expected, t.GetDt());
    for (size_t i = 0; i < 2; ++i) {
        putDouble(expected, t.GetSpectrum()[i].real());
        putDouble(expected, t.GetSpectrum()[i].imag());
        putDouble(expected, t.GetTimeSignal()[i].real());
        putDouble(expected, t.GetTimeSignal()[i].imag());
    }
    Bytes bytes = store(t);
    EXPECT_EQ(bytes.size(), 4u + 2 * 24 + 4 + 8 + 2 * 32);
    EXPECT_EQ(bytes, expected);

    CTransgen back;
    load(back, bytes);
    EXPECT_EQ(back.GetSampleCount(), 2);
    EXPECT_EQ(back.GetSamples()[1], C(0.5, -0.25));
    EXPECT_EQ(back.GetFrequencies()[1], 10.0);
    EXPECT_EQ(back.GetSpectrumLength(), 2);
    EXPECT_EQ(back.GetDt(), t.GetDt());
    // No step response until Transient is called.
    EXPECT_TRUE(back.GetStepResponse().IsEmpty());
    ASSERT_EQ(back.Transient(1, 0, 1, rows), 1);
    ASSERT_EQ(back.GetStepResponse().GetRowCount(), 2);
    EXPECT_EQ(back.GetStepResponse()[1][1], t.GetStepResponse()[1][1]);

    // An empty object is N = 0, length 0, dt 0.
    CTransgen empty;
    Bytes e;
    putInt(e, 0);
    putInt(e, 0);
    putDouble(e, 0.0);
    EXPECT_EQ(store(empty), e);
}

// A stored record may hold a single sample (the record layout allows N = 1); the transient needs
// two (the frequency step is read from the first two frequencies): no curve, result 0, the row
// count untouched, and the sample loaded as stored.
TEST(Transgen, TransientOfALoadedOneSampleRecordIsRefused)
{
    Bytes b;
    putInt(b, 1);
    putDouble(b, 0.0);  // frequency
    putDouble(b, 2.0);  // sample, real
    putDouble(b, -1.0); // sample, imaginary
    putInt(b, 0);       // no spectrum
    putDouble(b, 0.0);  // dt
    CTransgen t;
    load(t, b);
    ASSERT_EQ(t.GetSampleCount(), 1);
    EXPECT_EQ(t.GetSamples()[0], C(2, -1));
    int rows = -7;
    EXPECT_EQ(t.Transient(1, 0, 1, rows), 0);
    EXPECT_EQ(rows, -7);
    EXPECT_TRUE(t.GetStepResponse().IsEmpty());
    EXPECT_EQ(t.GetSpectrumLength(), 0);
}

TEST(Transgen, CountsBeyondTheBytesLeftThrowAndChangeNothing)
{
    const C h[2] = {C(1, 0), C(0.5, 0)};
    CTransgen t;
    int rows = 0;
    ASSERT_EQ(t.Build(2, 10.0, h, 1, 0, 1, rows), 1);
    std::vector<Bytes> bad;
    {
        Bytes b; // N = 2^31 − 1 with nothing after it
        putInt(b, 0x7FFFFFFF);
        bad.push_back(b);
    }
    {
        Bytes b; // N = 1 and its entry, then a spectrum length of 1e9
        putInt(b, 1);
        for (int i = 0; i < 3; ++i) putDouble(b, 1.0);
        putInt(b, 1000000000);
        putDouble(b, 0.1);
        bad.push_back(b);
    }
    {
        Bytes b; // a negative count
        putInt(b, -2);
        bad.push_back(b);
    }
    {
        Bytes b; // one spectrum entry short
        putInt(b, 0);
        putInt(b, 1);
        putDouble(b, 0.1);
        for (int i = 0; i < 3; ++i) putDouble(b, 1.0);
        bad.push_back(b);
    }
    for (const Bytes& b : bad) {
        EXPECT_THROW(load(t, b), CArchiveException);
        EXPECT_EQ(t.GetSampleCount(), 2);
        EXPECT_EQ(t.GetSpectrumLength(), 2);
        EXPECT_EQ(t.GetStepResponse().GetRowCount(), 2);
    }
}

} // namespace
