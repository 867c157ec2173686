/*
 * Checks the waveform functions of CPlant against values worked out by hand: the time base, the
 * inductor voltage, the preset curve maps, the nearest-curve search and the output voltage with
 * its ripple. Small subclasses override the virtual getters, so each expected number depends on
 * inputs set in the test rather than on a real topology. Each test builds its own plant, but
 * within a test the fields carry over from one check to the next.
 */
#include "plants/Plant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A plant whose waveform values are set by the test.
class WavePlant : public CPlant {
public:
    double V1 = 0, V2 = 0;
    std::map<int, double> values;
    double GetInductorOnVoltage() const override { return V1; }
    double GetInductorOffVoltage() const override { return V2; }
    // The count check keeps operator[] from inserting an entry for an unknown id, which reads as
    // 0.
    double GetStructureValue(int id, double) override { return values.count(id) ? values[id] : 0.0; }
};

} // namespace

TEST(PlantWaveforms, TimeBaseSpansFourPeriodsFromHalfAPeriod)
{
    CPlant p;
    p.m_Fsw = 100e3;
    std::vector<double> t(5);
    p.GetTimeBase(t);
    // T is 10 µs, so the samples start at T/2 and the 4T span over 5 − 1 gaps gives steps of 10
    // µs.
    const double expected[] = {5e-6, 15e-6, 25e-6, 35e-6, 45e-6};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(t[i], expected[i], 1e-18) << i;

    std::vector<double> one(1, -1.0);
    p.GetTimeBase(one);
    EXPECT_DOUBLE_EQ(one[0], 5e-6); // a single point is the start time

    std::vector<double> none;
    p.GetTimeBase(none);
    EXPECT_TRUE(none.empty());
}

TEST(PlantWaveforms, ADefaultPlantHasAFlatOutputAndNoInductorVoltage)
{
    CPlant p;
    p.m_Fsw = 100e3;
    p.m_Vo = 12;
    p.m_D = 0.3;
    for (double t : {0.0, 1.3e-6, 7.7e-6, 41e-6}) {
        EXPECT_EQ(p.GetSteadyWaveform(t), 12.0) << t;
        EXPECT_EQ(p.GetWaveformPart1(t), 0.0) << t;
    }
}

TEST(PlantWaveforms, InductorVoltageByConductionMode)
{
    WavePlant p;
    p.m_Fsw = 100e3;
    p.m_D = 0.5;
    p.V1 = 7;
    p.V2 = -5;
    const double T = 1e-5;
    struct Case {
        // Times are fractions of T; 3.25·T has phase 0.25 and must read like the first period. The
        // switching instant 0.5·T itself still belongs to the on-time.
        double mode, t, v;
    };
    // In discontinuous conduction the fall lasts D2 = D·V1/|V2| = 0.7 of the period.
    const Case cases[] = {
        {0, 0.5 * T, 7},         {0, 0.5001 * T, -5}, {0, 0.0, 7},         {0, 3.25 * T, 7},
        {0, 3.75 * T, -5},       {1, 0.2 * T, 7},     {1, 0.9 * T, -5},
    };
    for (const Case& c : cases) {
        p.m_mode = c.mode;
        EXPECT_EQ(p.GetWaveformPart1(c.t), c.v) << c.mode << " " << c.t / T;
    }
    // A shorter fall: V1 = 2, V2 = −5 gives D2 = 0.2, so the voltage is 0 from 0.7·T on.
    p.V1 = 2;
    // D stays 0.5 and V2 stays −5 from the cases above, so the fall runs from 0.5·T to 0.7·T.
    p.m_mode = 1;
    EXPECT_EQ(p.GetWaveformPart1(0.6 * T), -5.0);
    EXPECT_EQ(p.GetWaveformPart1(0.75 * T), 0.0);
}

TEST(PlantWaveforms, PredefinedGraphs)
{
    CPlant p;
    EXPECT_EQ(p.GetStageGraphs1(), (CurveMap{{2, {56}}}));
    EXPECT_EQ(p.GetStageGraphs2(), (CurveMap{{6, {62, 61}}}));
    EXPECT_EQ(p.GetStageGraphs3(), (CurveMap{{9, {65}}}));
    EXPECT_EQ(p.GetAnalogDesignGraphs1(), (CurveMap{{24, {90, 91}}}));
    EXPECT_EQ(p.GetAnalogDesignGraphs2(), (CurveMap{{29, {99}}}));
    EXPECT_EQ(p.GetDigitalDesignGraphs1(), (CurveMap{{28, {97, 98}}}));
    EXPECT_EQ(p.GetDigitalDesignGraphs2(), (CurveMap{{32, {102}}}));
}

TEST(PlantWaveforms, NearestCurveKeepsTheEarlierOnATie)
{
    WavePlant p;
    p.values = {{56, 1.0}, {61, 3.0}, {62, 5.0}, {65, 2.5}};
    EXPECT_EQ(p.FindNearestWaveform({56, 61, 62}, 0, 2.0), 0); // 1 and 3 both 1 away
    // The result is a position in the list, not a curve id: 65 gives 2.5, only 0.1 away, at index
    // 3.
    EXPECT_EQ(p.FindNearestWaveform({56, 61, 62, 65}, 0, 2.6), 3);
    EXPECT_EQ(p.FindNearestWaveform({56, 61, 62}, 0, 9.0), 2);
    // An empty list also gives 0, so a caller can't take 0 as proof of a match.
    EXPECT_EQ(p.FindNearestWaveform({}, 0, 2.0), 0);
    p.values[56] = std::nan("");
    p.values[61] = std::nan("");
    EXPECT_EQ(p.FindNearestWaveform({56, 61}, 0, 2.0), 0);

    std::vector<double> y;
    // NaN never equals itself, so curve 61 needs a real number again before the vectors are
    // compared.
    p.values[61] = 3.0;
    p.FillWaveform(61, {0.0, 1.0, 2.0}, y, nullptr);
    EXPECT_EQ(y, (std::vector<double>{3.0, 3.0, 3.0}));
}

// A plant with one harmonic: the output ripple is that harmonic through R ∥ (Rc + 1/sC).
TEST(PlantWaveforms, OutputVoltageAddsEachHarmonicThroughTheOutputNetwork)
{
    class OneHarmonic : public CPlant {
    public:
        // Every harmonic but the first is zero, which reduces the sum to a single sine.
        double GetOutputCurrentCos(int n, double, double) override { return n == 1 ? 0.3 : 0.0; }
        double GetOutputCurrentSin(int n, double, double) override { return n == 1 ? 0.4 : 0.0; }
    } p;
    p.m_Fsw = 100e3;
    p.m_Vo = 5;
    p.m_R = 2;
    p.m_Rc = 0.01;
    p.m_C = 1e-5;
    const double w = 6.283185307179586 * 1e5;
    // Z = R·(Rc + 1/jwC)/(R + Rc + 1/jwC), worked with the real and imaginary parts apart.
    const double xc = -1 / (w * 1e-5);
    const double nr = 2 * 0.01, ni = 2 * xc, dr = 2.01, di = xc;
    // Multiplying by the conjugate of the denominator splits the quotient into its real and
    // imaginary parts.
    const double zr = (nr * dr + ni * di) / (dr * dr + di * di), zi = (ni * dr - nr * di) / (dr * dr + di * di);
    for (double t : {0.0, 2.1e-6, 7.3e-6}) {
        // 0.3·cos + 0.4·sin is a sine of amplitude 0.5 and phase atan2(0.3, 0.4); the network
        // scales it by |Z| and shifts it by the angle of Z.
        const double expected = 5 + 0.5 * std::hypot(zr, zi) * std::sin(std::atan2(0.3, 0.4) + w * t + std::atan2(zi, zr));
        EXPECT_NEAR(p.GetSteadyWaveform(t), expected, 1e-12) << t;
    }
}
