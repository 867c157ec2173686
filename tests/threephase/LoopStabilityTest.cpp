// The three-phase loops the blocks design, checked on models written here from the circuit: the
// averaged dq model of the L filter with the DC link, its exact zero-order-hold discrete form with
// one sample of computation delay, and the phase-locked loop's characteristic polynomial. Every
// design a block accepts must be stable there and meet the margin it shows; a point the block
// cannot reach must have no design and leave the gains as they were.
#include "../blocks/ThreePhaseFixture.h"
#include "../helpers/IndependentMargins.h"
#include "threephase/Synch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

using namespace three_phase_test;

namespace {

constexpr double kPi = std::numbers::pi;

// The roots of c[0] + c[1]·x + ... + c[n]·x^n by the eigenvalues of its companion matrix, found
// with unshifted QR steps would be slow; Aberth's simultaneous iteration is short and converges
// for the low orders here.
std::vector<Complex> RootsOf(std::vector<double> c)
{
    while (c.size() > 1 && c.back() == 0.0) c.pop_back();
    const size_t n = c.size() - 1;
    std::vector<Complex> z(n);
    double radius = 0;
    for (size_t k = 0; k < n; ++k) radius = std::max(radius, std::pow(std::abs(c[k] / c[n]), 1.0 / double(n - k)));
    for (size_t k = 0; k < n; ++k) z[k] = std::polar(radius, 2 * kPi * (k + 0.25) / double(n));
    const auto p = [&](Complex x, Complex& dp) {
        Complex v = c[n], d = 0;
        for (size_t k = n; k-- > 0;) {
            d = d * x + v;
            v = v * x + c[k];
        }
        dp = d;
        return v;
    };
    for (int it = 0; it < 2000; ++it) {
        double moved = 0;
        for (size_t i = 0; i < n; ++i) {
            Complex dp;
            const Complex ratio = p(z[i], dp) / dp;
            Complex sum = 0;
            for (size_t j = 0; j < n; ++j)
                if (j != i) sum += 1.0 / (z[i] - z[j]);
            const Complex step = ratio / (1.0 - ratio * sum);
            z[i] -= step;
            moved = std::max(moved, std::abs(step) / std::max(1.0, std::abs(z[i])));
        }
        if (moved < 1e-14) break;
    }
    return z;
}

// (a0 + a1 x + ...)·(b0 + b1 x + ...)
std::vector<double> Times(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> r(a.size() + b.size() - 1, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
    return r;
}
std::vector<double> Plus(std::vector<double> a, const std::vector<double>& b)
{
    if (b.size() > a.size()) a.resize(b.size(), 0.0);
    for (size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    return a;
}

// The default power stage (L = 470 µH, R_L = 10 mΩ, C = 470 µF, 800 V, 30 kW, 400 V, 50 Hz,
// 40 kHz) with ideal sensors: the current loop sees the filter, 1/(sL + R_L). The DC link's
// coupling, which these references leave out, moves the program's plant by less than half a degree
// from 1 kHz up (0.8 degrees at 500 Hz, 5 at 50 Hz), so the sampled crossovers here are 1 kHz and
// above.
struct DefaultDesign : ::testing::Test {
    CConverter converter{CreateEntity};
    const double L = 470e-6, RL = 0.01, T = 1.0 / 40000.0;

    void SetUp() override
    {
        SetTransducer(CurrentSensor(converter), 1e9);
        SetTransducer(VoltageSensor(converter), 1e9);
    }
    CSynch& Pll() { return BlockOf<CSynch>(converter, 6); }

    // The margin of a loop function of ω, found by the independent sweep.
    static double MarginOf(const std::function<Complex(double w)>& loop, double fmin, double fmax)
    {
        const dv::testing::LoopMargins m =
            dv::testing::FindMarginsApart([&](double f) { return loop(2 * kPi * f); }, fmin, fmax);
        EXPECT_TRUE(m.crossing);
        return m.phM;
    }
};

} // namespace

// The analog current PI on the averaged model: closed loop L·Ti·s² + (R·Ti + Kp·Ti)·s + Kp.
TEST_F(DefaultDesign, AnalogCurrentDesignsAreStableAndMeetTheirMargin)
{
    auto& k = CurrentCompensator(converter);
    const struct {
        double Fc, PhM;
    } points[] = {{1000, 50}, {300, 80}, {2500, 45}, {5000, 30}, {150, 89}};
    for (const auto& pt : points) {
        SCOPED_TRACE(testing::Message() << pt.Fc << " Hz, " << pt.PhM << " deg");
        k.ApplyDesignPoint(pt.Fc, pt.PhM);
        ASSERT_TRUE(k.GetDesignProblem().IsEmpty()) << k.GetDesignProblem().c_str();
        const double Kp = k.GetFields().Kp, Ti = k.GetFields().Ti;
        EXPECT_GT(Kp, 0);
        EXPECT_GT(Ti, 0);
        for (const Complex& p : RootsOf({Kp, RL * Ti + Kp * Ti, L * Ti})) EXPECT_LT(p.real(), 0) << p;
        const double pm = MarginOf(
            [&](double w) {
                const Complex s(0, w);
                return Kp * (1.0 + 1.0 / (Ti * s)) / (s * L + RL);
            },
            1, 1e6);
        EXPECT_NEAR(pm, pt.PhM, 0.5);
    }
}

// The digital current PI on the exact discrete model of the filter behind a zero-order hold, with
// one sample of computation delay: G(z) = (1 − a)/R_L / (z·(z − a)), a = e^(−R_L·T/L).
TEST_F(DefaultDesign, DigitalCurrentDesignsAreStableOnTheSampledModel)
{
    Diagram(converter).SetDigital(true);
    CurrentSensor(converter).SetModulatingTechnique(CSensorCurrent::kSingleUpdate);
    auto& k = CurrentCompensator(converter);
    const double a = std::exp(-RL * T / L);
    const struct {
        double Fc, PhM;
    } points[] = {{1000, 50}, {1000, 70}, {2000, 45}, {1500, 60}, {3000, 40}};
    for (const auto& pt : points) {
        SCOPED_TRACE(testing::Message() << pt.Fc << " Hz, " << pt.PhM << " deg");
        k.ApplyDesignPoint(pt.Fc, pt.PhM);
        ASSERT_TRUE(k.GetDesignProblem().IsEmpty()) << k.GetDesignProblem().c_str();
        const double Kz = k.GetFields().Kz, Rz = k.GetFields().Rz;
        EXPECT_GT(Kz, 0);
        EXPECT_GE(Rz, 0);
        EXPECT_LT(Rz, 1);
        // z·(z − a)·(z − 1) + b·(z − Rz), b = Kz·(1 − a)/R_L.
        const double b = Kz * (1 - a) / RL;
        const std::vector<double> chi = Plus(Times(Times({0, 1}, {-a, 1}), {-1, 1}), {-b * Rz, b});
        for (const Complex& p : RootsOf(chi)) EXPECT_LT(std::abs(p), 1.0) << p;
        const double pm = MarginOf(
            [&](double w) {
                const Complex z = std::exp(Complex(0, w * T));
                return Kz * (z - Rz) / (z - 1.0) * (1 - a) / RL / (z * (z - a));
            },
            1, 0.499 / T);
        EXPECT_NEAR(pm, pt.PhM, 0.5);
    }
}

// Points no PI reaches: the filter lags by 90 degrees at 1 kHz, so a PI gives 0 to 90 degrees of
// margin there; sampled, 1.5 samples of delay lag by 13.5 degrees more and a zero in [0, 1) leaves
// the PI lagging by at least 4.5 less than 90, so at most 76.5 degrees. The voltage loop lags by
// about 151 degrees at 800 Hz: at most 29 degrees. A map pick changes nothing; a point asked
// through the values keeps the gains; every figure says why.
TEST_F(DefaultDesign, PointsNoPiReachesKeepTheGainsAndSaySo)
{
    struct Case {
        const char* what;
        bool digital;
        int type;
        double Fc, PhM;
    };
    const Case cases[] = {
        {"analog current, 1 kHz, 100 deg", false, 10, 1000, 100},
        {"analog voltage, 800 Hz, 50 deg", false, 12, 800, 50},
        {"digital current, 1 kHz, 80 deg", true, 10, 1000, 80},
        {"digital voltage, 800 Hz, 50 deg", true, 12, 800, 50},
        {"digital voltage, 800 Hz, 170 deg", true, 12, 800, 170},
        {"digital current above half the sampling frequency", true, 10, 25000, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Diagram(converter).SetDigital(c.digital);
        auto& k = BlockOf<CCompensatorBlock>(converter, c.type);
        k.SetEditGroup(CCompensatorBlock::kGroupPhMFc);
        k.Calculate();
        const CCompensatorBlock::Fields before = k.GetFields();
        ASSERT_TRUE(k.GetDesignProblem().IsEmpty());
        // Picked on the map: nothing changes.
        k.ApplyDesignPoint(c.Fc, c.PhM);
        EXPECT_EQ(k.GetFields(), before);
        const CString problem = k.GetDesignProblem();
        EXPECT_EQ(problem.Left(19), CString("Solution not found."));
        EXPECT_NE(k.GetLoopStatus().Find("Solution not found."), -1);
        EXPECT_NE(k.GetReport().Find("Solution not found."), -1);
        // Asked through the values (a sweep): the gains stay, the point asked stays.
        k.SetValues(c.PhM, c.Fc, before.Kp, before.Ti, before.Ki, before.Kz, before.Rz);
        k.Calculate();
        EXPECT_EQ(k.GetFields().Kp, before.Kp);
        EXPECT_EQ(k.GetFields().Ti, before.Ti);
        EXPECT_EQ(k.GetFields().Kz, before.Kz);
        EXPECT_EQ(k.GetFields().Rz, before.Rz);
        EXPECT_FALSE(k.GetDesignProblem().IsEmpty());
        // Back to the point it had.
        k.SetValues(before.PhM, before.Fc, before.Kp, before.Ti, before.Ki, before.Kz, before.Rz);
        k.Calculate();
        EXPECT_TRUE(k.GetDesignProblem().IsEmpty());
    }
}

// The analog current loop at 1 kHz: the map's band is that of the filter's phase, -89.98 degrees
// (atan(ωL/R_L)), plus 90 to 180: about 0 to 90.
TEST_F(DefaultDesign, TheMapShadesWhatTheDesignRefuses)
{
    auto& k = CurrentCompensator(converter);
    CGraphicsSetData set;
    k.FillSolutionMapBounds(set);
    // A copy: the frequencies are read again after the set is filled anew.
    const std::vector<double> f = *set.getXptr(0, 0);
    const std::vector<double>& low = *set.getYptr(0, 0);
    const std::vector<double>& high = *set.getYptr(0, 1);
    for (size_t i = 0; i < f.size(); i += 13) {
        const double filter = -std::atan(2 * kPi * f[i] * L / RL) * 180 / kPi;
        EXPECT_NEAR(low[i], std::max(0.0, filter + 90), 0.5) << f[i];
        EXPECT_NEAR(high[i], std::min(180.0, filter + 180), 0.5) << f[i];
        EXPECT_LE(high[i], 180.0);
    }
    // Digital: nothing from half the sampling frequency on, and no margin above 180 anywhere.
    Diagram(converter).SetDigital(true);
    set.RemoveAll();
    k.FillSolutionMapBounds(set);
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_LE((*set.getYptr(0, 1))[i], 180.0) << f[i];
        if (f[i] >= 0.5 / T) {
            EXPECT_EQ((*set.getYptr(0, 0))[i], 180.0) << f[i];
        }
    }
}

// The phase-locked loop: the analog characteristic Ti·s² + G·Kp·Ti·s + G·Kp, the digital
// (z − 1)² + G·Ts·Kz·z·(z − Rz), and with the generator of the QSG PLL (a low pass at √2·ω/2) the
// analog Ti·s²·(s + a) + a·G·Kp·(Ti·s + 1).
TEST_F(DefaultDesign, PllDesignsAreStableAndMeetTheirMargin)
{
    CSynch& pll = Pll();
    pll.SetNormalized(true);
    const double a = std::sqrt(2.0) * 2 * kPi * 50 / 2, Ts = 1e-4;
    struct Case {
        bool digital, qsg;
        double Fc, PhM;
    };
    const Case cases[] = {{false, false, 100.12, 20.1}, {false, false, 50, 60}, {false, false, 300, 85},
                          {true, false, 100.12, 20.1},  {true, false, 500, 45}, {false, true, 20, 40},
                          {false, true, 60, 10},        {true, true, 20, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.digital ? "digital " : "analog ") << (c.qsg ? "QSG " : "SRF ") << c.Fc
                                        << " Hz " << c.PhM << " deg");
        Diagram(converter).SetDigital(c.digital);
        Diagram(converter).SetSynch(c.qsg ? CUnifilar::kSynchQSG : CUnifilar::kSynchSRF);
        pll.ApplyDesignPoint(c.Fc, c.PhM);
        ASSERT_TRUE(pll.GetDesignProblem().IsEmpty()) << pll.GetDesignProblem().c_str();
        const synch::Values& v = pll.GetValues();
        std::vector<double> chi;
        std::function<Complex(double)> loop;
        if (!c.digital) {
            chi = c.qsg ? std::vector<double>{a * v.Kp, a * v.Kp * v.Ti, a * v.Ti, v.Ti}
                        : std::vector<double>{v.Kp, v.Kp * v.Ti, v.Ti};
            loop = [&](double w) {
                const Complex s(0, w);
                const Complex l = v.Kp * (1.0 + 1.0 / (v.Ti * s)) / s;
                return c.qsg ? l * a / (s + a) : l;
            };
        } else {
            const double b = Ts * v.Kz;
            chi = Plus(Times({-1, 1}, {-1, 1}), {0, -b * v.Rz, b});
            if (c.qsg) {
                const double aT = a * Ts;
                // (z − 1)²·((1 + aT)·z − 1) + b·aT·z²·(z − Rz)
                chi = Plus(Times(Times({-1, 1}, {-1, 1}), {-1, 1 + aT}), {0, 0, -b * aT * v.Rz, b * aT});
            }
            loop = [&](double w) {
                const Complex zi = std::exp(Complex(0, -w * Ts));
                const Complex l = v.Kz * (1.0 - v.Rz * zi) / (1.0 - zi) * Ts / (1.0 - zi);
                return c.qsg ? l * (a * Ts) / (1.0 + a * Ts - zi) : l;
            };
        }
        for (const Complex& p : RootsOf(chi)) EXPECT_LT(c.digital ? std::abs(p) - 1 : p.real(), 0) << p;
        EXPECT_NEAR(MarginOf(loop, 0.01, c.digital ? 0.499 / Ts : 1e6), c.PhM, 0.5);
    }
}

// An analog SRF PLL lags by 90 to 180 degrees (PI and integrator): 120 degrees of margin is out of
// reach. The default QSG PLL (20.1 degrees at 100.12 Hz) is out of reach too: the generator alone
// lags by atan(2π·100.12/a) = 70.6 degrees there, leaving at most 19.4.
TEST_F(DefaultDesign, PllPointsOutOfReachKeepTheGains)
{
    CSynch& pll = Pll();
    pll.SetNormalized(true);
    const synch::Values before = pll.GetValues();
    pll.ApplyDesignPoint(100.12, 120);
    EXPECT_EQ(pll.GetValues(), before);
    EXPECT_EQ(pll.GetDesignProblem().Left(19), CString("Solution not found."));

    Diagram(converter).SetSynch(CUnifilar::kSynchQSG);
    EXPECT_FALSE(pll.GetDesignProblem().IsEmpty());
    EXPECT_EQ(pll.GetValues().Kp, before.Kp);
    EXPECT_EQ(pll.GetValues().Ti, before.Ti);
    EXPECT_EQ(pll.GetValues().PhM, 20.1);
    // The status says what the kept gains give on the QSG loop: a margin of 20.1 − 70.6 < 0.
    EXPECT_NE(pll.GetLoopStatus().Find("unstable"), -1);
    // The transients of an unstable loop draw no curve and say so.
    CGraphicsSetData set;
    pll.FillTransients(set, nullptr, nullptr);
    EXPECT_NE(set.getTitle(0).Find("unstable"), -1);
    EXPECT_TRUE(set.getXptr(0, 0)->empty());

    // Back on the SRF loop the point asked has its design again.
    Diagram(converter).SetSynch(CUnifilar::kSynchSRF);
    EXPECT_TRUE(pll.GetDesignProblem().IsEmpty());
    EXPECT_EQ(pll.GetValues(), before);
}

// A sampled loop's curves end below half its sampling frequency (20 kHz at 40 kHz with single
// update): above it the response only repeats what lies below. Back in analog mode they run over
// the whole sweep again.
TEST_F(DefaultDesign, SampledLoopCurvesStopAtHalfTheSamplingFrequency)
{
    const auto lastFrequencies = [&] {
        std::vector<double> last;
        CGraphicsSetData& set = converter.GetBodeSet();
        for (int id : {32, 34, 35}) {
            const int c = set.FindFunction(0, id);
            EXPECT_GE(c, 0) << id;
            last.push_back(c >= 0 && !set.getXptr(0, c)->empty() ? set.getXptr(0, c)->back() : 0.0);
            if (c >= 0) {
                EXPECT_EQ(set.getXptr(0, c)->size(), set.getYptr(1, c)->size()) << id;
            }
        }
        return last;
    };
    Diagram(converter).SetDigital(true);
    converter.FillBodeSet(300, 1.0, 999000.0);
    for (double f : lastFrequencies()) {
        EXPECT_LT(f, 0.5 / T);
        EXPECT_GT(f, 0.45 / T);
    }
    Diagram(converter).SetDigital(false);
    for (double f : lastFrequencies()) EXPECT_NEAR(f, 999000.0, 1.0);
}
