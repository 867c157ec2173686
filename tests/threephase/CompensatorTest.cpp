#include "../ArchiveBytes.h"
#include "blocks/Converter.h"
#include "threephase/EntityFactory.h"
#include "blocks/Unifilar.h"
#include "core/Observer.h"
#include "threephase/CompensatorCurrent.h"
#include "threephase/CompensatorVoltage.h"
#include "threephase/SensorCurrent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

using namespace pidesign;
using Loop = CCompensatorBlock::Loop;

namespace {

constexpr double kPi = std::numbers::pi;

// Hears a block's events, leaving out 81, which the converter has the block send in answer to its
// design-point event.
struct Recorder : CObserver {
    std::vector<int> heard;
    void Update(CSubject*, int eventId) override
    {
        if (eventId != 81) heard.push_back(eventId);
    }
};

// A current loop of a grid-tied L filter with a delay of one and a half sampling periods.
Loop GivenLoop(bool digital, bool resonant)
{
    Loop loop;
    loop.T = 25e-6;
    loop.Lu = [T = loop.T](Complex s) { return 3.0 * std::exp(-1.5 * T * s) / (s * 2e-3 + 0.1); };
    loop.digital = digital;
    loop.resonant = resonant;
    loop.w0 = 2.0 * kPi * 50.0;
    loop.fline = 50.0;
    return loop;
}

Complex LoopAt(const CCompensatorBlock& block, const Loop& loop, double f)
{
    const Complex s(0.0, 2.0 * kPi * f);
    return loop.Lu(s) * block.EvaluateOn(loop, s);
}

double Degrees(Complex x) { return std::arg(x) * 180.0 / kPi; }

} // namespace

TEST(CompensatorDesign, EveryShapeMeetsMarginAndCrossover)
{
    struct Case {
        const char* what;
        bool digital, resonant;
        int form;
    };
    const Case cases[] = {
        {"analog standard PI", false, false, 0}, {"analog parallel PI", false, false, 1},
        {"analog P-resonant, standard form stored", false, true, 0}, {"analog P-resonant", false, true, 1},
        {"digital PI", true, false, 0}, {"digital P-resonant", true, true, 0},
    };
    for (const Case& c : cases) {
        for (double fc : {1000.0, 1200.0, 400.0}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << fc);
            CCompensatorCurrent block(nullptr);
            block.SetFormNoNotify(c.form);
            block.SetValues(50.0, fc, 0.0, 0.0, 7.0, 0.0, 0.0);
            const Loop loop = GivenLoop(c.digital, c.resonant);
            block.Design(loop);
            const Complex L = LoopAt(block, loop, fc);
            if (c.digital && c.resonant) {
                // The digital P-resonant gains come from the analog formulas: the loop is close to,
                // not at, the design point.
                EXPECT_NEAR(std::abs(L), 1.0, 0.1);
                continue;
            }
            EXPECT_NEAR(std::abs(L), 1.0, 1e-12);
            EXPECT_NEAR(Degrees(L), 50.0 - 180.0, 1e-9);
            if (c.resonant) {
                EXPECT_NE(block.GetFields().Ki, 7.0); // the resonant gain was designed
            }
        }
    }
}

TEST(CompensatorDesign, CoefficientRowsOfEachShape)
{
    CCompensatorCurrent block(nullptr);
    block.SetValues(50.0, 1000.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    Loop loop = GivenLoop(false, false);
    block.Design(loop);
    const auto& f = block.GetFields();
    EXPECT_EQ(f.coefficients, (Coefficients{0.0, f.Kp * f.Ti, f.Kp, 0.0, f.Ti, 0.0}));
    block.Design(GivenLoop(true, false));
    EXPECT_EQ(f.coefficients, (Coefficients{0.0, f.Kz, -f.Kz * f.Rz, 0.0, 1.0, -1.0}));
    block.Design(GivenLoop(false, true));
    const double w02 = loop.w0 * loop.w0;
    EXPECT_EQ(f.coefficients, (Coefficients{f.Kp, f.Ki, f.Kp * w02, 1.0, 0.0, w02}));
    // The digital resonant response is evaluated from its row.
    block.Design(GivenLoop(true, true));
    const Complex s(0.0, 2.0 * kPi * 700.0);
    EXPECT_EQ(block.EvaluateOn(GivenLoop(true, true), s), EvalDigitalResonant(f.coefficients, 25e-6, s));
}

TEST(CompensatorAnalysis, GainsGiveTheirCrossoverAndMargin)
{
    CCompensatorCurrent block(nullptr);
    const Loop loop = GivenLoop(false, false);
    block.SetValues(50.0, 1200.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    block.Design(loop);
    block.SetEditGroup(CCompensatorBlock::kGroupKpTi);
    block.Design(loop);
    const auto& f = block.GetFields();
    // The crossover is the mean of the two grid points around 1200 Hz; the margin is read there.
    int k = 1;
    while (GridFrequency(k) < 1200.0) ++k;
    EXPECT_DOUBLE_EQ(f.Fc, (GridFrequency(k - 1) + GridFrequency(k)) * 0.5);
    EXPECT_NEAR(f.PhM, Degrees(LoopAt(block, loop, f.Fc)) + 180.0, 1e-12);
    EXPECT_NEAR(f.PhM, 50.0, 0.5);

    // Parallel form, "Kp and Ki": Ti follows the gains, so the row and the exports are this PI.
    CCompensatorCurrent parallel(nullptr);
    parallel.SetFormNoNotify(CCompensatorBlock::kParallelForm);
    parallel.SetEditGroup(CCompensatorBlock::kGroupKpKi);
    parallel.SetValues(0.0, 0.0, 2.0, 5e-3, 10000.0, 0.0, 0.0);
    parallel.Design(loop);
    EXPECT_EQ(parallel.GetFields().Ti, 2e-4);
    EXPECT_EQ(parallel.GetFields().coefficients, AnalogPiRow(2.0, 2e-4));
    EXPECT_NEAR(std::abs(LoopAt(parallel, loop, parallel.GetFields().Fc)), 1.0, 0.02);

    // A loop that never crosses 0 dB: 1 Hz and the phase there.
    Loop flat = loop;
    flat.Lu = [](Complex) { return Complex(1e-9); };
    block.Design(flat);
    EXPECT_EQ(f.Fc, 1.0);
    EXPECT_NEAR(f.PhM, Degrees(LoopAt(block, flat, 1.0)) + 180.0, 1e-12);
}

TEST(CompensatorAnalysis, DigitalPairsAreInverse)
{
    const Loop loop = GivenLoop(true, false);
    CCompensatorCurrent block(nullptr);
    block.SetEditGroup(CCompensatorBlock::kGroupKpTi);
    block.SetValues(0.0, 0.0, 0.005, 2e-4, 0.0, 0.0, 0.0);
    block.Design(loop);
    EXPECT_NEAR(block.GetFields().Kz, 0.005625, 1e-15);
    EXPECT_NEAR(block.GetFields().Rz, 8.0 / 9.0, 1e-15);
    block.SetEditGroup(CCompensatorBlock::kGroupKzRz);
    block.SetValues(0.0, 0.0, 0.0, 0.0, 0.0, 0.005625, 8.0 / 9.0);
    block.Design(loop);
    EXPECT_NEAR(block.GetFields().Kp, 0.005, 1e-15);
    EXPECT_NEAR(block.GetFields().Ti, 2e-4, 1e-16);

    // "Kp and Ki" in digital mode: the current loop analyses, the voltage loop leaves everything.
    block.SetEditGroup(CCompensatorBlock::kGroupKpKi);
    block.SetValues(0.0, 0.0, 0.0, 0.0, 0.0, 0.5, 0.9);
    block.Design(loop);
    EXPECT_GT(block.GetFields().Fc, 1.0);
    CCompensatorVoltage voltage(nullptr);
    voltage.SetEditGroup(CCompensatorBlock::kGroupKpKi);
    voltage.SetValues(0.0, 0.0, 0.0, 0.0, 0.0, 0.5, 0.9);
    voltage.Design(loop);
    EXPECT_EQ(voltage.GetFields().Fc, 0.0);
}

TEST(CompensatorVoltageDesign, CrossoverAtTwiceTheGridFrequencyMoves)
{
    const Loop loop = GivenLoop(false, false);
    for (const auto& [asked, used] : {std::pair{100.0, 100.001}, std::pair{100.0005, 100.0005}}) {
        CCompensatorVoltage block(nullptr);
        block.SetValues(50.0, asked, 0.0, 0.0, 0.0, 0.0, 0.0);
        block.Design(loop);
        EXPECT_EQ(block.GetFields().Fc, used);
        EXPECT_NEAR(std::abs(LoopAt(block, loop, used)), 1.0, 1e-12);
    }
}

// The control blocks without the power stage and its loop models, whose own events would redesign
// the compensators through their plants: what each block answers itself.
std::unique_ptr<CEntity> WithoutThePowerStage(int type, CConverter* converter)
{
    for (int model : {1, 9, 11, 13})
        if (type == model) return nullptr;
    return CreateEntity(type, converter);
}

TEST(CompensatorEvents, FormInputsAndTuningLists)
{
    CConverter converter(WithoutThePowerStage);
    auto& current = *dynamic_cast<CCompensatorCurrent*>(converter.GetEntity(10));
    auto& voltage = *dynamic_cast<CCompensatorVoltage*>(converter.GetEntity(12));
    auto& sensor = *dynamic_cast<CSensorCurrent*>(converter.GetEntity(3));
    Recorder fromCurrent, fromVoltage;
    current.Attach(&fromCurrent);
    voltage.Attach(&fromVoltage);

    current.SetForm(1);
    voltage.SetForm(1);
    EXPECT_EQ(fromCurrent.heard, (std::vector<int>{48, 50, 51, 53}));
    EXPECT_EQ(fromVoltage.heard, (std::vector<int>{56, 58, 59, 61}));
    fromCurrent.heard.clear();
    fromVoltage.heard.clear();
    current.SetFormNoNotify(0);
    EXPECT_TRUE(fromCurrent.heard.empty());
    EXPECT_EQ(current.GetForm(), 0);

    current.NotifyInputsChanged();
    voltage.NotifyInputsChanged();
    EXPECT_EQ(fromCurrent.heard, (std::vector<int>{49, 51, 53}));
    EXPECT_EQ(fromVoltage.heard, (std::vector<int>{57, 59, 61}));
    fromCurrent.heard.clear();
    fromVoltage.heard.clear();

    // The sensor's response alone refills the curves; its update technique redesigns.
    sensor.Notify(21);
    EXPECT_EQ(fromCurrent.heard, (std::vector<int>{51}));
    fromCurrent.heard.clear();
    sensor.SetModulatingTechnique(1);
    EXPECT_EQ(fromCurrent.heard, (std::vector<int>{50, 51, 73, 51}));
    // The voltage sensor hears 14 first (its filter period changed) and the voltage compensator
    // refills its curves on the sensor's 32 before its own redesign.
    EXPECT_EQ(fromVoltage.heard, (std::vector<int>{59, 58, 59, 74}));
    fromCurrent.heard.clear();

    // A design point picked in another group designs from the pair and keeps the group, no 87.
    // Without a power stage there is no loop to close: the point has no design, and the pair goes
    // back to the one the block had.
    current.SetEditGroup(CCompensatorBlock::kGroupKpTi);
    fromCurrent.heard.clear();
    double f0 = 0.0, p0 = 0.0;
    current.GetOperatingPair(&f0, &p0);
    current.ApplyDesignPoint(900.0, 55.0);
    EXPECT_EQ(current.GetEditGroup(), CCompensatorBlock::kGroupKpTi);
    EXPECT_EQ(fromCurrent.heard, (std::vector<int>{50, 51, 73}));
    EXPECT_FALSE(current.GetDesignProblem().IsEmpty());
    double f = 0.0, p = 0.0;
    current.GetOperatingPair(&f, &p);
    EXPECT_EQ(f, f0);
    EXPECT_EQ(p, p0);
}

TEST(CompensatorRecords, GroupAndFormOrderAndNoRecalculation)
{
    CCompensatorCurrent current(nullptr);
    CCompensatorVoltage voltage(nullptr);
    for (CCompensatorBlock* b : {static_cast<CCompensatorBlock*>(&current), static_cast<CCompensatorBlock*>(&voltage)}) {
        b->SetEditGroup(2);
        b->SetFormNoNotify(1);
        b->SetValues(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0);
    }
    const dv::testing::Bytes c = dv::testing::store(current);
    const dv::testing::Bytes v = dv::testing::store(voltage);
    ASSERT_EQ(c.size(), 112u);
    ASSERT_EQ(v.size(), 112u);
    EXPECT_EQ(dv::testing::Bytes(c.begin(), c.begin() + 8), (dv::testing::Bytes{2, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(dv::testing::Bytes(v.begin(), v.begin() + 8), (dv::testing::Bytes{1, 0, 0, 0, 2, 0, 0, 0}));
    double third;
    std::memcpy(&third, c.data() + 8 + 16, 8);
    EXPECT_EQ(third, 3.0); // PhM, Fc, then Kp

    // Loading restores the values as stored, recalculates nothing and says nothing.
    CCompensatorCurrent loaded(nullptr);
    Recorder recorder;
    loaded.Attach(&recorder);
    EXPECT_EQ(dv::testing::load(loaded, c), 0u);
    EXPECT_EQ(loaded.GetFields().Kp, 3.0);
    EXPECT_EQ(loaded.GetForm(), 1);
    EXPECT_EQ(loaded.GetEditGroup(), 2);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(dv::testing::store(loaded), c);
}
