#include "threephase/SensorChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

Complex At(const SensorChain& c, double f) { return c.Response(Complex(0.0, 2.0 * kPi * f)); }
double Db(Complex h) { return 20.0 * std::log10(std::abs(h)); }
double Deg(Complex h) { return std::arg(h) * 180.0 / kPi; }

// The current sensor's stages with the values of a worked example: Kct 0.1, conditioning 2 at
// 200 kHz, low-pass 1.5 at 50 kHz with damping 0.7.
SensorChain AllAnalogStages()
{
    SensorChain c;
    c.Kt = 0.1;
    c.conditioning = true;
    c.Ksc = 2.0;
    c.Fsc = 2e5;
    c.lowPass = true;
    c.Klpf = 1.5;
    c.Flpf = 5e4;
    c.Dlpf = 0.7;
    return c;
}

SensorChain Digital(double Ts)
{
    SensorChain c;
    c.digital = true;
    c.Ts = Ts;
    return c;
}

struct PointCase {
    const char* what;
    SensorChain chain;
    double f;
    double db;
    double deg;
};

} // namespace

TEST(SensorChain, ResponsesOfWorkedConfigurations)
{
    SensorChain iir1 = Digital(25e-6);
    iir1.digitalFilter = true;
    SensorChain iir2 = Digital(25e-6);
    iir2.digitalFilter = true;
    iir2.filterType = SensorChain::kIIRSecondOrder;
    iir2.oversampling = true;
    SensorChain fir = Digital(25e-6);
    fir.digitalFilter = true;
    fir.filterType = SensorChain::kFIRMovingAverage;
    fir.oversampling = true;
    fir.unityGain = true;
    // The voltage sensor's chain follows the current sensor's double update: Tf = Ts/2.
    SensorChain voDouble = Digital(25e-6);
    voDouble.digitalFilter = true;
    voDouble.lowPass = true;
    voDouble.singleUpdate = false;
    SensorChain unity = AllAnalogStages();
    unity.unityGain = true;

    const PointCase cases[] = {
        {"defaults at the transducer's bandwidth", SensorChain{}, 1e5, -3.010300, -45.0},
        {"defaults a decade below", SensorChain{}, 1e4, -0.043214, -5.710593},
        {"all analog stages", AllAnalogStages(), 4e4, -12.683849, -105.292453},
        {"all analog stages, unity gain", unity, 4e4, -2.226274, -105.292453},
        {"IIR first order, synchronized, single update", iir1, 1e4, 61.647319, -6.901011},
        {"IIR second order, oversampling by 4", iir2, 4e4, 60.781992, -25.359095},
        {"moving average of 4, unity gain", fir, 1e4, -0.899428, -39.460593},
        {"IIR first order and low-pass at half the period", voDouble, 1e4, 61.720465, -23.668666},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Complex h = At(c.chain, c.f);
        EXPECT_NEAR(Db(h), c.db, 5e-7);
        EXPECT_NEAR(Deg(h), c.deg, 5e-7);
    }
}

TEST(SensorChain, StaticGainAndInverseGain)
{
    const SensorChain analog = AllAnalogStages();
    EXPECT_NEAR(analog.Response(0.0).real(), 0.3, 1e-15);
    EXPECT_NEAR(analog.InverseGain(), 1.0 / 0.3, 1e-12);

    const SensorChain digital = Digital(25e-6);
    EXPECT_NEAR(digital.Response(0.0).real(), 4095.0 / 3.3, 1e-9);
    EXPECT_NEAR(digital.InverseGain(), 3.3 / 4095.0, 1e-15);

    // A filter gain enters the inverse gain only for the IIR filters; without a digital filter Kdf is
    // not read at all.
    SensorChain withKdf = Digital(25e-6);
    withKdf.Kdf = 2.0;
    EXPECT_NEAR(withKdf.InverseGain(), 3.3 / 4095.0, 1e-15);
    withKdf.digitalFilter = true;
    EXPECT_NEAR(withKdf.InverseGain(), 3.3 / 4095.0 / 2.0, 1e-15);
    withKdf.filterType = SensorChain::kFIRMovingAverage;
    EXPECT_NEAR(withKdf.InverseGain(), 3.3 / 4095.0, 1e-15);
}

TEST(SensorChain, UnityGainGivesOneAtDcInEveryConfiguration)
{
    for (bool digital : {false, true})
        for (int stages = 0; stages < 4; ++stages)
            for (int filter = -1; filter < 3; ++filter)
                for (bool over : {false, true}) {
                    SensorChain c = AllAnalogStages();
                    c.conditioning = stages & 1;
                    c.lowPass = stages & 2;
                    c.unityGain = true;
                    c.digital = digital;
                    c.Ts = 1.0 / 40000.0;
                    c.Kdf = 1.7;
                    c.digitalFilter = filter >= 0;
                    c.filterType = filter < 0 ? 0 : filter;
                    c.oversampling = over;
                    SCOPED_TRACE(testing::Message() << digital << stages << filter << over);
                    const Complex h = c.Response(0.0);
                    EXPECT_NEAR(h.real(), 1.0, 1e-12);
                    EXPECT_NEAR(h.imag(), 0.0, 1e-12);
                }
}

TEST(SensorChain, MovingAverageNotchesAndLargeSampleCounts)
{
    SensorChain fir = Digital(25e-6);
    fir.digitalFilter = true;
    fir.filterType = SensorChain::kFIRMovingAverage;
    fir.oversampling = true;
    fir.unityGain = true;
    EXPECT_LT(std::abs(At(fir, 40e3)), 1e-12); // 1/(4 Tf)
    EXPECT_LT(std::abs(At(fir, 80e3)), 1e-12);

    // Above the term-by-term limit the closed form of the geometric series agrees with the sum.
    fir.Ns = 100.0;
    const double Tf = fir.FilterPeriod();
    for (double f : {3.0, 1234.0, 55555.0}) {
        Complex sum = 0.0;
        for (int k = 0; k < 100; ++k) sum += std::exp(Complex(0.0, -2.0 * kPi * f * Tf * k));
        // The transducer's pole stays in the response; unity gain removes only the static gains.
        const Complex expected = sum / 100.0 / (1.0 + Complex(0.0, f / 1e5));
        EXPECT_NEAR(std::abs(At(fir, f) - expected), 0.0, 1e-10) << f;
    }
    // A fractional count sums every whole k below it: Ns 2.5 takes k = 0, 1, 2, divided by 2.5.
    fir.Ns = 2.5;
    EXPECT_NEAR(fir.Response(0.0).real(), 3.0 / 2.5, 1e-15); // unity gain divides by Gadc only
    fir.unityGain = false;
    EXPECT_NEAR(fir.Response(0.0).real(), 4095.0 / 3.3 * 3.0 / 2.5, 1e-9);
    // A typed count of 1e12 costs no more than any other.
    fir.Ns = 1e12;
    EXPECT_TRUE(std::isfinite(std::abs(At(fir, 1000.0))));
    EXPECT_NEAR(fir.Response(0.0).real(), 4095.0 / 3.3, 1e-6);
}

TEST(SensorChain, FilterPeriodFollowsSamplingAndUpdate)
{
    SensorChain c = Digital(1e-4);
    EXPECT_EQ(c.FilterPeriod(), 1e-4);
    c.singleUpdate = false;
    EXPECT_EQ(c.FilterPeriod(), 5e-5);
    c.oversampling = true;
    c.Ns = 8.0;
    EXPECT_EQ(c.FilterPeriod(), 1.25e-5);
}
