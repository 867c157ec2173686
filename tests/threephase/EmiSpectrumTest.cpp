#include "core/GraphPresets.h"
#include "core/GraphicsSetData.h"
#include "libs/common/Tabla.h"
#include "threephase/EmiSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace emi_spectrum;

// 40000 samples 0.5 µs apart (one 50 Hz period): 3 V at 160 kHz and 1 V at 185 kHz.
Waveform TwoTones()
{
    Waveform w;
    w.t0 = 0;
    w.t1 = 0.5e-6;
    for (int k = 0; k < 40000; ++k) {
        const double t = k * 0.5e-6;
        w.samples.push_back(3 * std::sin(2 * std::numbers::pi * 160000 * t) + std::sin(2 * std::numbers::pi * 185000 * t));
    }
    return w;
}

double ValueAt(const std::vector<double>& f, const std::vector<double>& v, double at)
{
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i] == at) return v[i];
    ADD_FAILURE() << "no value at " << at;
    return 0;
}

TEST(EmiSpectrum, TwoTonesSpectrumDetectorAndSummation)
{
    Result r;
    ASSERT_EQ(Compute(TwoTones(), {50, 150000, 200000, 30}, r), Outcome::Computed);
    EXPECT_EQ(r.N1, 40000);
    EXPECT_EQ(r.P, 32768);
    EXPECT_EQ(r.K, 16384);
    ASSERT_EQ(r.fftFrequencies.size(), 16384u);
    EXPECT_NEAR(r.fftFrequencies[1], 61.03888177, 1e-8);
    EXPECT_EQ(r.fftFrequencies.back(), 1e6);
    EXPECT_NEAR(r.fftFrequencies[2621], 159982.909113, 1e-6);
    EXPECT_NEAR(20 * std::log10(r.fftAmplitudes[2621] / 1e-6), 126.575720, 1e-6);

    // Quasi-peak: 150, 152, ..., 198 kHz.
    ASSERT_EQ(r.qpFrequencies.size(), 25u);
    EXPECT_EQ(r.qpFrequencies.back(), 198000.0);
    EXPECT_EQ(r.settleIndex, 21206);
    EXPECT_NEAR(ValueAt(r.qpFrequencies, r.qpValues, 150000), 120.685653245, 1e-6);
    EXPECT_NEAR(ValueAt(r.qpFrequencies, r.qpValues, 160000), 127.893716740, 1e-6);
    EXPECT_NEAR(ValueAt(r.qpFrequencies, r.qpValues, 198000), 118.441480083, 1e-6);

    // Summation: 150, 151, ..., 199 kHz, kept at the frequencies it was computed at.
    ASSERT_EQ(r.summationFrequencies.size(), 50u);
    EXPECT_EQ(r.summationFrequencies[10], 160000.0);
    EXPECT_NEAR(ValueAt(r.summationFrequencies, r.summationValues, 160000), 132.251719456, 1e-6);
    EXPECT_NEAR(ValueAt(r.summationFrequencies, r.summationValues, 185000), 121.389535909, 1e-6);

    // Four periods of buffer times from 0 to 80 ms.
    ASSERT_EQ(r.bufferTimes.size(), 160000u);
    EXPECT_EQ(r.bufferTimes.front(), 0.0);
    EXPECT_NEAR(r.bufferTimes.back(), 0.08, 1e-15);
}

// A flat waveform never charges the detector: from its start value 0.5 V it discharges for the
// 20003 samples every frequency runs (the settle test succeeds at sample 20001, one past half a
// period, and each frequency runs one sample past it).
TEST(EmiSpectrum, FlatWaveformDischargesFromItsStart)
{
    Waveform w{0, 0.5e-6, std::vector<double>(40000, 0.0)};
    Result r;
    ASSERT_EQ(Compute(w, {}, r), Outcome::Computed);
    EXPECT_EQ(r.settleIndex, 20001);
    ASSERT_EQ(r.qpFrequencies.size(), 175u);
    const double ad = (0.32 - 0.5e-6) / (0.32 + 0.5e-6);
    const double expected = 20 * std::log10(0.5 * std::pow(ad, 20003) / 1e-6);
    EXPECT_NEAR(expected, 113.4364505541, 1e-9);
    for (size_t i = 0; i < r.qpFrequencies.size() && r.qpFrequencies[i] < 300000; ++i)
        EXPECT_NEAR(r.qpValues[i], expected, 1e-9) << r.qpFrequencies[i];
    // From 300 kHz the detector starts at 0.05 V.
    EXPECT_NEAR(ValueAt(r.qpFrequencies, r.qpValues, 300000), expected - 20, 1e-9);
    EXPECT_EQ(r.summationFrequencies.size(), 350u);
    EXPECT_EQ(r.summationFrequencies.back(), 499000.0);
}

TEST(EmiSpectrum, LimitLines)
{
    std::vector<double> f, a, b;
    LimitLines(f, a, b);
    ASSERT_EQ(f.size(), 5970u);
    EXPECT_EQ(f.back(), 29995000.0);
    const struct {
        double f, a, b;
    } points[] = {{150000, 79, 66}, {300000, 79, 60.2428335751}, {495000, 79, 56.0834764358}, {500000, 73, 56},
                  {4995000, 73, 56}, {5000000, 73, 60}, {29995000, 73, 60}};
    for (const auto& p : points) {
        EXPECT_EQ(ValueAt(f, a, p.f), p.a) << p.f;
        EXPECT_NEAR(ValueAt(f, b, p.f), p.b, 1e-9) << p.f;
    }
}

TEST(EmiSpectrum, RefusalsAndEmptyRanges)
{
    Result r;
    r.N1 = 123; // a refusal leaves the earlier results
    // One period needs more samples than the file holds; a period of no or negative length.
    Waveform shortFile{0, 0.5e-6, std::vector<double>(39999, 0.0)};
    EXPECT_EQ(Compute(shortFile, {}, r), Outcome::TooFewSamples);
    for (double fgrid : {-50.0, 0.0, std::nan("")}) {
        EXPECT_EQ(Compute(TwoTones(), {fgrid, 150000, 200000, 30}, r), Outcome::TooFewSamples) << fgrid;
    }
    Waveform backwards{1e-6, 0.5e-6, std::vector<double>(100000, 0.0)};
    EXPECT_EQ(Compute(backwards, {}, r), Outcome::TooFewSamples);
    // Times so far apart that a period truncates to no sample at all.
    Waveform sparse{0, 1, std::vector<double>(100, 0.0)};
    EXPECT_EQ(Compute(sparse, {}, r), Outcome::FewerThan4PerPeriod);
    // Three samples per period.
    Waveform coarse{0, 0.3 / 50 / 0.9, std::vector<double>(100, 1.0)};
    EXPECT_EQ(Compute(coarse, {}, r), Outcome::FewerThan4PerPeriod);
    EXPECT_EQ(r.N1, 123);

    // Settings the loops could not finish with.
    EXPECT_EQ(FirstRefusedSetting({}), -1);
    EXPECT_EQ(FirstRefusedSetting({50, -1, 500000, 30}), 1);
    EXPECT_EQ(FirstRefusedSetting({50, 150000, 500000, 0.001}), 3);
    EXPECT_EQ(FirstRefusedSetting({50, 150000, 500000, -30}), 3);
    EXPECT_EQ(FirstRefusedSetting({50, 0, 0, 0.01}), -1);

    // No frequency range: no detector and no summation values.
    ASSERT_EQ(Compute(TwoTones(), {50, 200000, 200000, 30}, r), Outcome::Computed);
    EXPECT_TRUE(r.qpValues.empty());
    EXPECT_TRUE(r.summationValues.empty());
    EXPECT_EQ(r.fftAmplitudes.size(), 16384u);
    // Nothing at or above half the sampling rate (1 MHz), and summation windows reaching past
    // the spectrum read only the points inside it.
    ASSERT_EQ(Compute(TwoTones(), {50, 990000, 5000000, 30}, r), Outcome::Computed);
    EXPECT_EQ(r.qpFrequencies.back(), 998000.0);
    EXPECT_EQ(r.summationFrequencies.back(), 999000.0);
    for (double v : r.summationValues) EXPECT_TRUE(std::isfinite(v));
}

TEST(EmiSpectrum, WaveformFromATable)
{
    CTabla table;
    Waveform w{7, 8, {1.0}};
    table.Allocate(1, 2);
    EXPECT_FALSE(WaveformFromTable(table, w));
    table.Allocate(3, 1);
    EXPECT_FALSE(WaveformFromTable(table, w));
    EXPECT_EQ(w.t0, 7); // untouched
    table.Allocate(3, 3);
    double values[3][3] = {{0.0, 1.5, 9}, {1e-6, -2.0, 9}, {5e-6, 4.0, 9}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) table.getRows()[r][c] = values[r][c];
    ASSERT_TRUE(WaveformFromTable(table, w));
    EXPECT_EQ(w.t0, 0.0);
    EXPECT_EQ(w.t1, 1e-6);
    EXPECT_EQ(w.samples, (std::vector<double>{1.5, -2.0, 4.0}));
}

TEST(EmiSpectrum, PointsInRange)
{
    const std::vector<double> x{1, 2, 3, 4, 5}, y{10, 20, 30, 40, 50};
    std::vector<double> xs, ys;
    PointsInRange(x, y, 2, 4, xs, ys);
    EXPECT_EQ(xs, (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(ys, (std::vector<double>{20, 30, 40}));
    PointsInRange(x, y, 2.5, 9, xs, ys);
    EXPECT_EQ(xs, (std::vector<double>{3, 4, 5}));
    PointsInRange(x, y, 6, 9, xs, ys);
    EXPECT_TRUE(xs.empty());
}

} // namespace

namespace {

TEST(EmiSpectrum, GraphShowsTheTickedCurvesInsideTheRange)
{
    Result r;
    ASSERT_EQ(Compute(TwoTones(), {50, 150000, 200000, 30}, r), Outcome::Computed);
    CGraphicsSetData set;
    FillGraph(r, {}, 150000, 200000, set);
    ASSERT_EQ(set.getNumGraphics(), 1);
    EXPECT_EQ(set.getTitle(0), CString("Magnitude vs Frequency"));
    ASSERT_EQ(set.getNumFunctions(0), 5);
    const int ids[] = {kCurveFFT, kCurveSummaryQP, kCurveQuasiPeak, kCurveClassA, kCurveClassB};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(set.getFunctionId(0, c), ids[c]);
    // FFT lines 2458 (150.037 kHz) to 3276 (199.963 kHz), in dBµV.
    const std::vector<double>& fx = *set.getXptr(0, 0);
    ASSERT_EQ(fx.size(), 819u);
    EXPECT_EQ(fx.front(), r.fftFrequencies[2458]);
    EXPECT_NEAR((*set.getYptr(0, 0))[2621 - 2458], 126.575720, 1e-6);
    EXPECT_EQ(set.getXptr(0, 1)->size(), 50u);
    EXPECT_EQ(set.getXptr(0, 2)->size(), 25u);
    EXPECT_EQ(set.getXptr(0, 3)->size(), 11u); // 150 to 200 kHz in 5 kHz steps
    EXPECT_EQ(set.getXptr(0, 4)->size(), 11u);

    // Only the limit lines, over a range with no computed values.
    Shown limits;
    limits.fft = limits.quasiPeak = limits.summation = false;
    FillGraph(r, limits, 500000, 500000, set);
    ASSERT_EQ(set.getNumFunctions(0), 2);
    EXPECT_EQ(*set.getYptr(0, 0), std::vector<double>{73.0});
    EXPECT_EQ(*set.getYptr(0, 1), std::vector<double>{56.0});
}

} // namespace
