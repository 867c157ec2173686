/*
 * Checks FFT and FftReal against spectra worked by hand, a closed form and a direct sum. Both are
 * expected to return 1 on success and 0 on refusal, to give the conjugated DFT scaled by
 * 1/sqrt(n), and to pass back the frequency step 1/(n·Δt) through a reference argument. The direct
 * sum in referenceTransform takes n² terms and serves as the yardstick where a result by hand
 * would be impractical.
 */
#include "core/FFT.h"
#include "core/NumericHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using C = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;

// Reference: the direct DFT with kernel exp(−j·sign·2πkm/n), scaled by 1/sqrt(n) and conjugated,
// summed in long double.
std::vector<C> referenceTransform(const std::vector<C>& x, double sign)
{
    const size_t n = x.size();
    std::vector<C> out(n);
    for (size_t m = 0; m < n; ++m) {
        std::complex<long double> sum = 0;
        for (size_t k = 0; k < n; ++k) {
            // The kernel repeats every n steps of k·m, so the product is reduced first to keep the
            // angle within one turn, where cos and sin lose little precision. For n = 4, sign 1
            // and k = m = 3, 9 % 4 = 1 gives −π/2 instead of −9π/2.
            const long double angle = -sign * 2.0L * 3.14159265358979323846264338327950288L *
                                      static_cast<long double>(k * m % n) / static_cast<long double>(n);
            sum += std::complex<long double>(x[k].real(), x[k].imag()) * std::complex<long double>(std::cos(angle), std::sin(angle));
        }
        sum /= std::sqrt(static_cast<long double>(n));
        // The conjugate is taken of the finished sum whatever the sign, so sign −1 does not cancel
        // it.
        out[m] = C(static_cast<double>(sum.real()), static_cast<double>(-sum.imag()));
    }
    return out;
}

TEST(FFT, RefusesZeroAndNonPowersOfTwoWritingNothing)
{
    for (int n : {0, 3, 6, 12, 100, -4}) {
        // The arrays hold 16 values, fewer than the refused length 100, so the length has to be
        // rejected before any sample is touched. The 7 + 7j fill shows up any stray write.
        std::vector<C> in(16, C(1, 1)), out(16, C(7, 7));
        double step = -1;
        EXPECT_EQ(FFT(n, in.data(), 0.5, step, out.data(), 1), 0) << n;
        EXPECT_EQ(step, -1) << n;
        for (const C& v : out) EXPECT_EQ(v, C(7, 7)) << n;
    }
}

// With n = 1 the sum is the sample and the scale is 1, which leaves only the conjugation; the step
// is 1/(1·0.25) = 4.
TEST(FFT, OneSampleIsConjugated)
{
    C in(3, 4), out;
    double step = 0;
    ASSERT_EQ(FFT(1, &in, 0.25, step, &out, 1), 1);
    EXPECT_EQ(out, C(3, -4));
    EXPECT_EQ(step, 4.0);
}

// An impulse has a DFT of 1 in each bin, so each output is 1/sqrt(4) = 0.5, and the step is
// 1/(4·0.001) = 250.
TEST(FFT, ImpulseOfFourSamples)
{
    std::vector<C> in = {C(1, 0), C(0, 0), C(0, 0), C(0, 0)}, out(4);
    double step = 0;
    ASSERT_EQ(FFT(4, in.data(), 1e-3, step, out.data(), 1), 1);
    for (const C& v : out) {
        EXPECT_DOUBLE_EQ(v.real(), 0.5);
        EXPECT_DOUBLE_EQ(v.imag(), 0.0);
    }
    EXPECT_DOUBLE_EQ(step, 250.0);
}

TEST(FFT, ConstantOfEightSamples)
{
    std::vector<C> x(8, C(1, 0));
    double step = 0;
    // In place: input and output are the same array.
    ASSERT_EQ(FFT(8, x.data(), 0.01, step, x.data(), 1), 1);
    // Bin 0 sums eight ones and is scaled: 8/sqrt(8) = sqrt(8). In the other bins the kernel
    // values cancel.
    EXPECT_NEAR(x[0].real(), std::sqrt(8.0), 1e-15);
    EXPECT_NEAR(x[0].imag(), 0.0, 1e-15);
    for (int i = 1; i < 8; ++i) EXPECT_NEAR(std::abs(x[i]), 0.0, 1e-15) << i;
    EXPECT_DOUBLE_EQ(step, 1.0 / (8 * 0.01));
}

TEST(FFT, MatchesDirectTransformBothDirections)
{
    for (int n : {2, 4, 8, 16, 32, 64, 256, 2048}) {
        std::vector<C> x(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] = C(std::sin(0.37 * i) + 0.1 * i, std::cos(1.3 * i * i));
        for (double sign : {1.0, -1.0}) {
            // A separate output keeps x intact, since both signs and the reference read it again.
            std::vector<C> out(x.size());
            double step = 0;
            ASSERT_EQ(FFT(n, x.data(), 2.0, step, out.data(), sign), 1);
            EXPECT_DOUBLE_EQ(step, 1.0 / (2.0 * n));
            std::vector<C> ref = referenceTransform(x, sign);
            for (size_t i = 0; i < x.size(); ++i) {
                // The tolerance grows with the length to allow for accumulated rounding: 2e-12 at
                // n = 2, about 2e-9 at n = 2048.
                EXPECT_NEAR(out[i].real(), ref[i].real(), 1e-12 * n) << n << " " << sign << " " << i;
                EXPECT_NEAR(out[i].imag(), ref[i].imag(), 1e-12 * n) << n << " " << sign << " " << i;
            }
        }
    }
}

TEST(FftReal, RefusesZeroAndSix)
{
    double samples[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    C spectrum[8];
    for (C& v : spectrum) v = C(9, 9);
    double step = -1;
    EXPECT_EQ(FftReal(6, samples, 1.0, step, spectrum), 0);
    EXPECT_EQ(FftReal(0, samples, 1.0, step, spectrum), 0);
    EXPECT_EQ(step, -1);
    for (const C& v : spectrum) EXPECT_EQ(v, C(9, 9));
}

// A real sample is its own conjugate, so unlike the complex case nothing changes sign.
TEST(FftReal, OneSampleIsTheSampleItself)
{
    double sample = -2.5;
    C spectrum;
    double step = 0;
    ASSERT_EQ(FftReal(1, &sample, 0.1, step, &spectrum), 1);
    EXPECT_EQ(spectrum.real(), -2.5);
    EXPECT_EQ(spectrum.imag(), 0.0);
    EXPECT_DOUBLE_EQ(step, 10.0);
}

TEST(FftReal, FourSamplesByHand)
{
    // DFT of 1, 2, 3, 4: 10, −2 + 2j, −2, −2 − 2j; conjugated and halved.
    double samples[4] = {1, 2, 3, 4};
    C spectrum[4];
    double step = 0;
    ASSERT_EQ(FftReal(4, samples, 0.5, step, spectrum), 1);
    // All four bins are expected, not just the lower half: for real input bin 3 is the conjugate
    // of bin 1.
    const C expected[4] = {C(5, 0), C(-1, -1), C(-1, 0), C(-1, 1)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(spectrum[i].real(), expected[i].real(), 1e-15) << i;
        EXPECT_NEAR(spectrum[i].imag(), expected[i].imag(), 1e-15) << i;
    }
    EXPECT_DOUBLE_EQ(step, 0.5);
}

TEST(FftReal, EightSamplesClosedForm)
{
    // x_k = sin(2πk/8) + 0.5·cos(2π·3k/8) + 0.25. Its DFT is 2 at bin 0, −4j at bin 1, 4j at bin
    // 7, 2 at bins 3 and 5, 0 elsewhere; the result is the conjugate divided by sqrt(8).
    double samples[8];
    for (int k = 0; k < 8; ++k) samples[k] = std::sin(2 * kPi * k / 8) + 0.5 * std::cos(2 * kPi * 3 * k / 8) + 0.25;
    C spectrum[8];
    double step = 0;
    ASSERT_EQ(FftReal(8, samples, 1e-4, step, spectrum), 1);
    const double r = 1 / std::sqrt(8.0);
    // Bin 1 shows the conjugation: −4j becomes +4j, times r. The cosine of amplitude 0.5 gives
    // 0.5·8/2 = 2 at bins 3 and 5.
    const C expected[8] = {C(2 * r, 0), C(0, 4 * r), C(0, 0), C(2 * r, 0), C(0, 0), C(2 * r, 0), C(0, 0), C(0, -4 * r)};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(spectrum[i].real(), expected[i].real(), 1e-14) << i;
        EXPECT_NEAR(spectrum[i].imag(), expected[i].imag(), 1e-14) << i;
    }
    EXPECT_DOUBLE_EQ(step, 1250.0);
}

} // namespace
