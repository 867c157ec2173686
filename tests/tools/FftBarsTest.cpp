// The line-current spectrum bars: rms values of the harmonics, the mean for bar 0.
#include "tools/FftBars.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FftBars, OnePeriodGivesRmsHarmonicsAndTheMean)
{
    const int n = 1024;
    const double omega = 2 * M_PI * 50;
    // The 1024 samples cover exactly one period of 50 Hz, so bar 1 is the fundamental and bar 3
    // the third harmonic.
    const double dt = (2 * M_PI / omega) / n;
    std::vector<double> samples(n);
    for (int i = 0; i < n; ++i) {
        const double theta = omega * i * dt;
        samples[static_cast<size_t>(i)] = 0.25 + 2 * std::sin(theta) + 0.5 * std::sin(3 * theta + 0.3);
    }
    std::array<double, fft_bars::kBars> h{};
    ASSERT_TRUE(fft_bars::Heights(samples, dt, h));
    EXPECT_NEAR(h[0], 0.25, 1e-9) << "the mean, not sqrt(n/2) times it";
    // Amplitude over the square root of 2: 2 gives 1.4142 and 0.5 gives 0.35355. The phase of 0.3
    // has no influence.
    EXPECT_NEAR(h[1], 1.41421356237, 1e-9);
    EXPECT_NEAR(h[3], 0.353553390593, 1e-9);
    // Harmonics absent from the signal show the floor of 1e-5 instead of zero.
    for (int c : {2, 4, 5, 8, 15}) EXPECT_NEAR(h[static_cast<size_t>(c)], 1e-5, 1e-9) << c;

    std::vector<double> x, y;
    fft_bars::BarPoints(h, x, y);
    // Four points a bar: bar 1 has points 4 to 7, rising from the floor at 0.8 and returning to it
    // at 1.2.
    ASSERT_EQ(x.size(), 64u);
    ASSERT_EQ(y.size(), 64u);
    EXPECT_DOUBLE_EQ(x[4], 0.8);
    EXPECT_DOUBLE_EQ(x[7], 1.2);
    EXPECT_EQ(y[4], 1e-5);
    EXPECT_EQ(y[5], h[1]);
    EXPECT_EQ(y[6], h[1]);
}

TEST(FftBars, CountsThatCannotBeTransformedShowTheFloor)
{
    std::array<double, fft_bars::kBars> h{};
    // 1000 is no power of two; 16 is one and is refused all the same.
    for (size_t n : {0u, 16u, 1000u}) {
        EXPECT_FALSE(fft_bars::Heights(std::vector<double>(n, 1.0), 1e-3, h)) << n;
        for (double v : h) EXPECT_EQ(v, 1e-5);
    }
}

} // namespace
