// The DC-voltage loop the voltage compensator designs on the default three-phase design (L filter,
// 400 V, 50 Hz, 800 V, 30 kW, 470 µF, 470 µH, 40 kHz), checked on the averaged dq model of
// AveragedDqModel.h, which is written from the circuit and shares no formula with the program's
// transfer matrices: for each load kind, analog and sampled, a table of design points. Where the
// model says a PI (Kp > 0, Ti > 0; sampled Kz > 0, 0 <= Rz < 1) reaches the margin, the block must
// design it, the closed loop must be stable and cross 0 dB where asked with the margin asked, and
// the block's own analysis of the gains must say the same. Where the model says no such PI reaches
// it, the block must say there is no design.
//
// Tolerances: phase margins within 0.5 degrees. Crossovers within 0.5 % of the point asked: the
// program linearises a resistor or a constant-current load about Id = 2·Po/(3·Ed), where the DC
// link receives Po less the filter's losses (0.19 % here), the model about the point where the DC
// link balances; on the loop's shallow slope at 10 Hz that moves the crossover by 0.27 %. (The
// sampled loop's delay model and the exact sampled model part by 0.03 % at 1 kHz.) The block's
// analysis gives the middle of the search grid's interval (1.4 % wide) for the crossover: within
// 1 % of the model's, and the margin it shows is the model's phase there plus 180, within 0.5.
#include "../blocks/ThreePhaseFixture.h"
#include "../helpers/IndependentMargins.h"
#include "AveragedDqModel.h"
#include "StageOfConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace three_phase_test;

namespace {

constexpr double kPi = std::numbers::pi;

// The voltage loop on the model with the compensators' gains: the loop broken at the voltage PI's
// output as a function of f, the PI alone, and the closed loop's least stable pole (the largest
// real part, or sampled the largest |z| less 1).
struct OnModel {
    std::function<Complex(double)> loop, pi;
    double worstPole = 0;
};

OnModel Model(const dq_model::Stage& st, const CCompensatorBlock::Fields& i, const CCompensatorBlock::Fields& v,
              bool digital, double T)
{
    using namespace dq_model;
    OnModel m;
    std::vector<Complex> poles;
    if (!digital) {
        const AnalogLoop loop(st, {i.Kp, i.Ti}, {v.Kp, v.Ti});
        const Linear open = loop.At(Break::kVoltage);
        m.loop = [open](double f) { return open.LoopAt(Complex(0, 2 * kPi * f)); };
        m.pi = [v](double f) { return v.Kp * (1.0 + 1.0 / (v.Ti * Complex(0, 2 * kPi * f))); };
        poles = Eigenvalues(loop.At(Break::kNone).A);
    } else {
        const SampledLoop loop(st, {i.Kz, i.Rz}, {v.Kz, v.Rz}, T);
        const Linear open = loop.At(Break::kVoltage);
        m.loop = [open, T](double f) { return open.LoopAt(std::exp(Complex(0, 2 * kPi * f * T))); };
        m.pi = [v, T](double f) {
            const Complex z = std::exp(Complex(0, 2 * kPi * f * T));
            return v.Kz * (z - v.Rz) / (z - 1.0);
        };
        poles = Eigenvalues(loop.At(Break::kNone).A);
    }
    m.worstPole = -1e300;
    for (const Complex& p : poles) m.worstPole = std::max(m.worstPole, digital ? std::abs(p) - 1 : p.real());
    return m;
}

// The phases (degrees) of what the voltage PI sees, loop/PI, at ascending frequencies, followed
// from 1 Hz (taken in (-180, 180] there) in steps of 1/400 decade.
std::vector<double> PlantPhases(const OnModel& m, const std::vector<double>& fs)
{
    const auto plant = [&](double x) { return m.loop(x) / m.pi(x); };
    std::vector<double> out;
    double f = 1.0;
    Complex previous = plant(f);
    double phase = std::arg(previous) * 180 / kPi;
    for (double to : fs) {
        const int n = static_cast<int>(400 * std::log10(to / f)) + 1;
        const double from = f;
        for (int k = 1; k <= n; ++k) {
            const Complex next = plant(from * std::pow(to / from, double(k) / n));
            phase += std::arg(next * std::conj(previous)) * 180 / kPi;
            previous = next;
        }
        f = to;
        out.push_back(phase);
    }
    return out;
}

// The margins a PI (Kp > 0, Ti > 0; sampled at T, Kz > 0, 0 <= Rz < 1) gives at f where the plant's
// phase is u: it lags by 0 to 90 degrees, sampled by at most 90 less half the sample's angle.
std::pair<double, double> PiBand(double u, double f, double T)
{
    return {u + 90 + f * T * 180, u + 180};
}

struct Point {
    double Fc, PhM;
};
// Every kind of point: well inside the reach of a PI, near the low- and high-frequency ends of it,
// 2 degrees at 1 kHz near the top of a PI's reach there, past the lag of the constant-power load's
// integrator (20 Hz at 100, 10 Hz at 120 degrees), 800 Hz at 50 degrees where the loop lags by 151
// degrees, and crossovers far above the current loop where the sampled loop's delay has turned the
// phase by more than a whole turn.
const Point kPoints[] = {{150, 50}, {50, 80},  {20, 100}, {300, 45},   {500, 20},    {700, 10},
                         {10, 120}, {1000, 2}, {800, 50}, {8000, 160}, {12000, 140}, {15000, 110}};

class VoltageLoopOnModel : public ::testing::TestWithParam<std::tuple<bool, int>> {};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<bool, int>>& info)
{
    static const char* const loads[] = {"Resistor", "ConstantPower", "ConstantCurrent"};
    return std::string(std::get<0>(info.param) ? "Sampled" : "Analog") + loads[std::get<1>(info.param)];
}

} // namespace

TEST_P(VoltageLoopOnModel, DesignsWhereAPiReachesAndThoseAreStableWithTheirMargin)
{
    const auto [digital, load] = GetParam();
    CConverter c{CreateEntity};
    Diagram(c).SetLoad(load);
    Diagram(c).SetDigital(digital);
    auto& ki = CurrentCompensator(c);
    auto& kv = VoltageCompensator(c);
    ki.Calculate();
    kv.Calculate();
    ASSERT_TRUE(ki.GetDesignProblem().IsEmpty());
    ASSERT_TRUE(kv.GetDesignProblem().IsEmpty());
    const dq_model::Load kinds[] = {dq_model::Load::kResistive, dq_model::Load::kConstantPower,
                                    dq_model::Load::kConstantCurrent};
    const dq_model::Stage st = StageOf(c, kinds[load], digital);
    const double T = kv.GetSamplingPeriod();
    int designed = 0, refused = 0;
    for (const Point& pt : kPoints) {
        SCOPED_TRACE(testing::Message() << pt.Fc << " Hz, " << pt.PhM << " deg");
        // What a PI can give at Fc on the model, from the gains in place (the PI is divided out).
        const double u = PlantPhases(Model(st, ki.GetFields(), kv.GetFields(), digital, T), {pt.Fc})[0];
        const auto [low, high] = PiBand(u, pt.Fc, digital ? T : 0.0);
        const bool reachable = pt.PhM > low && pt.PhM < high;
        ASSERT_GT(std::min(std::abs(pt.PhM - low), std::abs(pt.PhM - high)), 0.5)
            << "a point on the edge " << low << " " << high;

        kv.ApplyDesignPoint(pt.Fc, pt.PhM);
        const bool accepted = kv.GetDesignProblem().IsEmpty();
        EXPECT_EQ(accepted, reachable) << "a PI reaches " << low << " to " << high << " deg there";
        if (!accepted) {
            ++refused;
            continue;
        }
        ++designed;
        const CCompensatorBlock::Fields v = kv.GetFields();
        EXPECT_GT(v.Kp, 0);
        EXPECT_GT(v.Ti, 0);
        const OnModel m = Model(st, ki.GetFields(), v, digital, T);
        EXPECT_LT(m.worstPole, 0);
        const dv::testing::LoopMargins margins =
            dv::testing::FindMarginsApart(m.loop, 1, digital ? 0.499 / T : 1e6, 4000);
        ASSERT_TRUE(margins.crossing);
        EXPECT_NEAR(margins.fc, pt.Fc, 5e-3 * pt.Fc);
        EXPECT_NEAR(margins.phM, pt.PhM, 0.5);
        // The block's own analysis of the gains it designed.
        kv.SetEditGroup(digital ? CCompensatorBlock::kGroupKzRz : CCompensatorBlock::kGroupKpTi);
        kv.Calculate();
        const double shownFc = kv.GetFields().Fc;
        EXPECT_NEAR(shownFc, margins.fc, 1e-2 * margins.fc);
        const double turn = std::remainder(std::arg(m.loop(shownFc) / m.loop(margins.fc)) * 180 / kPi, 360.0);
        EXPECT_NEAR(kv.GetFields().PhM, margins.phM + turn, 0.5);
        kv.SetEditGroup(CCompensatorBlock::kGroupPhMFc);
    }
    EXPECT_GE(designed, 5);
    EXPECT_GE(refused, 4);
}

INSTANTIATE_TEST_SUITE_P(LoadsAndModes, VoltageLoopOnModel,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(int(CUnifilar::kLoadR), int(CUnifilar::kLoadCPL),
                                                              int(CUnifilar::kLoadConstantCurrent))),
                         CaseName);

// A sampled loop's delay turns the voltage loop past a whole turn of lag from about 6 kHz on: the
// gains a design there would give (Kz 52, Rz 0.001 at 8 kHz, 160 degrees read off the principal
// angle) close an unstable loop, which the analysis shows as such, and the map shades those
// frequencies as the model's reach says.
TEST(VoltageLoopOnModel, PastAWholeTurnOfLagNothingIsReachedAndGainsShowUnstable)
{
    CConverter c{CreateEntity};
    Diagram(c).SetDigital(true);
    auto& ki = CurrentCompensator(c);
    auto& kv = VoltageCompensator(c);
    ki.Calculate();
    kv.Calculate();
    const double T = kv.GetSamplingPeriod();
    const dq_model::Stage st = StageOf(c, dq_model::Load::kResistive, true);
    const OnModel before = Model(st, ki.GetFields(), kv.GetFields(), true, T);

    // The map against the model's reach, below half the sampling frequency.
    CGraphicsSetData set;
    kv.FillSolutionMapBounds(set);
    const std::vector<double>& f = *set.getXptr(0, 0);
    std::vector<double> below;
    for (double x : f)
        if (x < 0.45 / T) below.push_back(x);
    const std::vector<double> u = PlantPhases(before, below);
    int shaded = 0;
    for (size_t i = 0; i < below.size(); ++i) {
        auto [low, high] = PiBand(u[i], below[i], T);
        low = std::clamp(low, 0.0, 180.0);
        high = std::clamp(high, 0.0, 180.0);
        const double mapLow = (*set.getYptr(0, 0))[i], mapHigh = (*set.getYptr(0, 1))[i];
        // Off the band's edges (a degree), the map and the model agree.
        const double width = std::max(0.0, high - low), mapWidth = std::max(0.0, mapHigh - mapLow);
        EXPECT_NEAR(mapWidth, width, 1.0) << below[i] << " Hz: the map leaves " << mapLow << " to " << mapHigh;
        if (width == 0.0) ++shaded;
        if (width > 1.0 && mapWidth > 1.0) {
            EXPECT_NEAR(mapLow, low, 1.0) << below[i];
            EXPECT_NEAR(mapHigh, high, 1.0) << below[i];
        }
    }
    EXPECT_GT(shaded, 50);

    SetDigitalPi(kv, 52.0, 0.001);
    EXPECT_GT(Model(st, ki.GetFields(), kv.GetFields(), true, T).worstPole, 0.0);
    EXPECT_LT(kv.GetFields().PhM, 0.0);
    EXPECT_NE(kv.GetLoopStatus().Find("Unstable system"), -1) << kv.GetLoopStatus().c_str();
    // The gain margin of a loop that is unstable does not apply, in the status and in the report.
    EXPECT_NE(kv.GetLoopStatus().Find("GM(dB) = n/a (unstable)"), -1) << kv.GetLoopStatus().c_str();
    EXPECT_NE(kv.GetReport().Find("\tVoltage Loop Gain Margin (dB)\t  = n/a (unstable)\r\n"), -1) << kv.GetReport().c_str();
}
