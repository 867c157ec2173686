#include "libs/orvand/Eje.h"
#include "libs/orvand/Funci.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(Axis, DefaultsAndReset)
{
    CEje e;
    EXPECT_EQ(e.getSize(), 300);
    EXPECT_EQ(e.getMin(), 0);
    EXPECT_EQ(e.getMax(), 100);
    EXPECT_EQ(e.getDivMayor(), 10);
    EXPECT_EQ(e.getDivMenor(), 2);
    EXPECT_EQ(e.IsLog(), 0);
    EXPECT_EQ(e.m_marginSum, 20);
    EXPECT_EQ(e.m_minSize, 100);
    EXPECT_EQ(e.m_clientExtent, 100);
    e.setTitle("Hz");
    e.SetLog(1);
    e.ResetContent();
    EXPECT_EQ(e.getSize(), -1); // the caller sets the size again
    EXPECT_EQ(e.getTitle(), "");
    EXPECT_EQ(e.IsLog(), 0);
    e.setSize(250);
    EXPECT_EQ(e.getSize(), 250);
}

TEST(Axis, LengthFollowsTheClientAreaWithAutoSize)
{
    struct Case {
        int extent, marginSum, minSize, expected;
    };
    const Case cases[] = {
        {640, 60, 300, 580}, // client extent minus margins
        {300, 60, 300, 300}, // the minimum size
        {360, 60, 300, 300}, // a tie gives the minimum size
        {40, 60, 100, 100},  // extent smaller than the margins
    };
    for (const Case& c : cases) {
        CEje e;
        e.setSize(123);
        e.m_autoSize = 1;
        e.m_clientExtent = c.extent;
        e.m_marginSum = c.marginSum;
        e.m_minSize = c.minSize;
        EXPECT_EQ(e.getSize(), c.expected) << c.extent;
        e.m_autoSize = 0;
        EXPECT_EQ(e.getSize(), 123);
    }
}

TEST(Axis, AnyNonzeroLogFlagAndCopies)
{
    CEje e;
    e.SetLog(5);
    EXPECT_EQ(e.IsLog(), 5);
    e.setTitle("dB");
    e.setMin(-3);
    e.setMax(7);
    e.setDivMayor(4);
    e.setDivMenor(9);
    e.setSize(410);
    e.m_autoSize = 1;
    e.m_marginSum = 33;
    e.m_minSize = 44;
    e.m_clientExtent = 55;
    CEje c(e);
    CEje d;
    d = e;
    for (const CEje* x : {&c, &d}) {
        EXPECT_EQ(x->getTitle(), "dB");
        EXPECT_EQ(x->IsLog(), 5);
        EXPECT_EQ(x->getMin(), -3);
        EXPECT_EQ(x->getMax(), 7);
        EXPECT_EQ(x->getDivMayor(), 4);
        EXPECT_EQ(x->getDivMenor(), 9);
        EXPECT_EQ(x->m_size, 410);
        EXPECT_EQ(x->m_autoSize, 1);
        EXPECT_EQ(x->m_marginSum, 33);
        EXPECT_EQ(x->m_minSize, 44);
        EXPECT_EQ(x->m_clientExtent, 55);
    }
    const CEje& self = d; // assignment from itself must leave the object whole
    d = self;
    EXPECT_EQ(d.getTitle(), "dB");
}

TEST(Series, Defaults)
{
    CFunci f;
    EXPECT_EQ(f.getnNumPoints(), 0);
    EXPECT_EQ(f.getXptr(), nullptr);
    EXPECT_EQ(f.getYptr(), nullptr);
    EXPECT_EQ(f.getColor(), 0xFF0000u);
    EXPECT_EQ(f.getTipoGraf(), 20);
    EXPECT_EQ(f.isLogXavailable(), 2);
    EXPECT_EQ(f.isLogYavailable(), 2);
    EXPECT_EQ(f.m_shadeColor, 0xF0F0F0u);
    EXPECT_EQ(f.m_flat, -1);
}

TEST(Series, LoadingAFlatSeries)
{
    const double x[] = {1, 10, 100};
    const double y[] = {5, 5, 5};
    CFunci f;
    ASSERT_EQ(f.LoadFunci(3, x, y), 1);
    EXPECT_EQ(f.isLogXavailable(), 0);
    EXPECT_EQ(f.isLogYavailable(), 0);
    double xMax, xMin, yMax, yMin;
    int flat;
    f.getCotas(&xMax, &xMin, &yMax, &yMin, &flat);
    EXPECT_EQ(xMin, 1);
    EXPECT_EQ(xMax, 100);
    EXPECT_EQ(flat, 1);
    EXPECT_DOUBLE_EQ(yMin, 4.75);
    EXPECT_DOUBLE_EQ(yMax, 5.25);
    f.getCotasLog(&xMax, &xMin, &yMax, &yMin, &flat);
    EXPECT_EQ(xMin, 0);
    EXPECT_EQ(xMax, 3); // 2 + 1
    EXPECT_EQ(f.getlx(1), 1);
    EXPECT_EQ(f.getx(2), 100);
    EXPECT_EQ(f.gety(0), 5);
    EXPECT_EQ(f.getAtribC(0), 0);
    EXPECT_EQ(f.getXptr()[1], 10);
}

TEST(Series, LogAvailabilityAndDecadeRounding)
{
    {
        const double x[] = {0, 1, 2};
        const double y[] = {-1, -2, 0};
        CFunci f;
        f.LoadFunci(3, x, y);
        EXPECT_EQ(f.isLogXavailable(), 1);
        EXPECT_EQ(f.getlx(0), 0);
        EXPECT_EQ(f.isLogYavailable(), 2);
        double xMax, xMin, yMax, yMin;
        int flat;
        f.getCotasLog(&xMax, &xMin, &yMax, &yMin, &flat);
        // No positive y: the previous log bounds (0, 0) with the decade rounding.
        EXPECT_EQ(yMin, 0);
        EXPECT_EQ(yMax, 1);
        EXPECT_EQ(flat, 0);
    }
    // Decade bounds hold the data: a minimum rounds down (exponent -2.5 becomes -3, where
    // truncation would cut the first half decade off), a maximum becomes its integer part plus one
    // (2.0 becomes 3, -0.5 becomes 1, -2.3 becomes -1).
    struct Case {
        double lo, hi;         // data
        double logMin, logMax; // decade bounds
    };
    const Case cases[] = {
        {std::pow(10.0, -2.5), 100, -3, 3},
        {0.5, 1e6, -1, 7},       // a sweep from 0.5 Hz starts at 0.1 Hz, not 1 Hz
        {7e-3, 159, -3, 3},      // an impedance of 7 mOhm ... 159 Ohm keeps its notch
        {0.002, 0.005, -3, -1},  // the whole curve in view (-2.3 becomes -1 by the maximum rule)
        {0.01, 0.3, -2, 1},      // whole exponents stay
        {2, 9, 0, 1},
    };
    for (const Case& c : cases) {
        const double x[] = {c.lo, c.hi};
        const double y[] = {c.lo, c.hi};
        CFunci f;
        f.LoadFunci(2, x, y);
        double xMax, xMin, yMax, yMin;
        int flat;
        f.getCotasLog(&xMax, &xMin, &yMax, &yMin, &flat);
        EXPECT_EQ(xMin, c.logMin) << c.lo;
        EXPECT_EQ(xMax, c.logMax) << c.hi;
        EXPECT_EQ(yMin, c.logMin) << c.lo;
        EXPECT_EQ(yMax, c.logMax) << c.hi;
    }
}

TEST(Series, SinglePointWidening)
{
    const double x[] = {-4};
    const double y[] = {0};
    CFunci f;
    f.LoadFunci(1, x, y);
    double xMax, xMin, yMax, yMin;
    int flat;
    f.getCotas(&xMax, &xMin, &yMax, &yMin, &flat);
    EXPECT_EQ(xMin, -8);
    EXPECT_EQ(xMax, 0);
    EXPECT_EQ(yMin, 0); // 5 % of 0
    EXPECT_EQ(yMax, 0);
    EXPECT_EQ(flat, 1);
}

TEST(Series, IndexesOutOfRangeGiveZero)
{
    const double x[] = {1, 2};
    const double y[] = {3, 4};
    const int c[] = {7, 8};
    const int fl[] = {9, 10};
    CFunci f;
    f.LoadFunciConAtrib(2, x, y, c, fl);
    EXPECT_EQ(f.getx(-1), 0.0);
    EXPECT_EQ(f.getx(2), 0.0);
    EXPECT_EQ(f.gety(2), 0.0);
    EXPECT_EQ(f.getlx(-1), 0.0);
    EXPECT_EQ(f.getly(5), 0.0);
    EXPECT_EQ(f.getAtribC(2), 0);
    EXPECT_EQ(f.getAtribF(-1), 0);
    EXPECT_EQ(f.getAtribC(1), 8);
    EXPECT_EQ(f.getAtribF(0), 9);
}

TEST(Series, LoadingNothingChangesNothing)
{
    const double x[] = {1, 2};
    const double y[] = {3, 4};
    CFunci f;
    f.LoadFunci(2, x, y);
    EXPECT_EQ(f.LoadFunci(0, x, y), 0);
    EXPECT_EQ(f.LoadFunci(-3, x, y), 0);
    EXPECT_EQ(f.getnNumPoints(), 2);
    EXPECT_EQ(f.AllocNumPoints(0), 0);
    EXPECT_EQ(f.getnNumPoints(), 2);
    ASSERT_EQ(f.AllocNumPoints(3), 1);
    EXPECT_EQ(f.getnNumPoints(), 3);
    EXPECT_EQ(f.getx(0), 0);
    double xMax, xMin, yMax, yMin;
    int flat;
    f.getCotas(&xMax, &xMin, &yMax, &yMin, &flat);
    EXPECT_EQ(xMax, 2); // bounds left as they were
    EXPECT_EQ(yMin, 3);
}

TEST(Series, CopiesDoNotCarryTheFlatFlag)
{
    const double x[] = {1, 2};
    const double y[] = {3, 3};
    CFunci f;
    f.LoadFunci(2, x, y);
    f.setName("Gvd");
    f.setColor(0x123456);
    f.setTipoGraf(21);
    ASSERT_EQ(f.m_flat, 1);
    CFunci copy(f);
    EXPECT_EQ(copy.m_flat, -1);
    EXPECT_EQ(copy.getName(), "Gvd");
    EXPECT_EQ(copy.getColor(), 0x123456u);
    EXPECT_EQ(copy.getTipoGraf(), 21);
    EXPECT_EQ(copy.getnNumPoints(), 2);
    EXPECT_EQ(copy.gety(1), 3);
    EXPECT_NE(copy.getXptr(), f.getXptr()); // deep

    CFunci assigned;
    const double x2[] = {1, 2};
    const double y2[] = {1, 2};
    assigned.LoadFunci(2, x2, y2);
    ASSERT_EQ(assigned.m_flat, 0);
    assigned = f;
    EXPECT_EQ(assigned.m_flat, 0); // keeps its own
    EXPECT_EQ(assigned.gety(0), 3);

    copy.CalculaCotasConMargen();
    EXPECT_EQ(copy.m_flat, 1);
    copy.ResetContent();
    EXPECT_EQ(copy.m_flat, 1); // reset keeps it too
    EXPECT_EQ(copy.getnNumPoints(), 0);
    EXPECT_EQ(copy.getTipoGraf(), 20);
    EXPECT_EQ(copy.getName(), "");
}

// A series loaded again and again (a curve recalculated step after step) gives, whenever its log
// values are read, what reading them after every load gives: values with none positive keep the
// log bounds of the load before, rounded out once more. X takes the same values as Y, reversed.
TEST(Series, LogValuesReadLateMatchThoseReadAfterEveryLoad)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<double>> loads = {
        {0.1, 1000}, {-1, 0}, {-3, inf}, {10, 20}, {0.002, -4}, {std::nan(""), 0}, {5, 5},
    };
    struct Seen {
        double log[4];
        int availX, availY;
        double lx0, lx1, ly0, ly1;
    };
    const auto see = [](const CFunci& f) {
        Seen s{};
        int flat;
        f.getCotasLog(&s.log[0], &s.log[1], &s.log[2], &s.log[3], &flat);
        s.availX = f.isLogXavailable();
        s.availY = f.isLogYavailable();
        s.lx0 = f.getlx(0);
        s.lx1 = f.getlx(1);
        s.ly0 = f.getly(0);
        s.ly1 = f.getly(1);
        return s;
    };
    for (size_t readAfter = 0; readAfter < loads.size(); ++readAfter) {
        CFunci everyLoad, late;
        Seen expected{};
        for (size_t i = 0; i <= readAfter; ++i) {
            const double x[] = {loads[i][1], loads[i][0]};
            everyLoad.LoadFunci(2, x, loads[i].data());
            expected = see(everyLoad);
            late.LoadFunci(2, x, loads[i].data());
        }
        const CFunci copy = late; // a copy reads as the series it was made from
        for (const CFunci* f : {&copy, static_cast<const CFunci*>(&late)}) {
            const Seen got = see(*f);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(got.log[k], expected.log[k]) << readAfter << " " << k;
            EXPECT_EQ(got.availX, expected.availX) << readAfter;
            EXPECT_EQ(got.availY, expected.availY) << readAfter;
            EXPECT_EQ(got.lx0, expected.lx0) << readAfter;
            EXPECT_EQ(got.lx1, expected.lx1) << readAfter;
            EXPECT_EQ(got.ly0, expected.ly0) << readAfter;
            EXPECT_EQ(got.ly1, expected.ly1) << readAfter;
        }
    }
    // By hand: 0.1 .. 1000 gives decades -1 .. 4; then no positive value: kept and rounded to 5.
    CFunci f;
    f.LoadFunci(2, loads[0].data(), loads[0].data());
    f.LoadFunci(2, loads[1].data(), loads[1].data());
    const Seen s = see(f);
    EXPECT_EQ(s.log[1], -1);
    EXPECT_EQ(s.log[0], 5);
    EXPECT_EQ(s.log[3], -1);
    EXPECT_EQ(s.log[2], 5);
    EXPECT_EQ(s.availX, 2);
    EXPECT_EQ(s.availY, 2);
    // Widened again on request: still none positive, so rounded out once more.
    f.CalculaCotasConMargen();
    EXPECT_EQ(see(f).log[2], 6);
    EXPECT_EQ(see(f).log[3], -1);
    // Loaded and widened at once, the bounds come from the values again.
    f.LoadFunci(2, loads[0].data(), loads[0].data());
    f.CalculaCotasConMargen();
    EXPECT_EQ(see(f).log[0], 4);
    EXPECT_EQ(see(f).log[1], -1);
}

TEST(Series, LightnessChangesTheColour)
{
    CFunci f;
    f.setColor(RGB(64, 128, 255));
    f.m_lightness = 50;
    EXPECT_EQ(f.getColor(), RGB(32, 64, 127));
    f.setColor(0);
    f.m_lightness = -50;
    EXPECT_EQ(f.getColor(), RGB(127, 127, 127));
    EXPECT_EQ(f.CambiaColor(0), 127);
}

TEST(Series, InfiniteAndUndefinedValuesAreLeftOutOfTheBounds)
{
    // A magnitude curve in dB of a response that is exactly 0 at one frequency.
    const double inf = std::numeric_limits<double>::infinity();
    const double x[] = {10, 100, 1000, 10000};
    const double y[] = {-20, -inf, std::nan(""), 6};
    CFunci f;
    f.LoadFunci(4, x, y);
    double xMax, xMin, yMax, yMin;
    int flat;
    f.getCotas(&xMax, &xMin, &yMax, &yMin, &flat);
    EXPECT_EQ(yMin, -20);
    EXPECT_EQ(yMax, 6);
    EXPECT_EQ(flat, 0);
    f.getCotasLog(&xMax, &xMin, &yMax, &yMin, &flat);
    EXPECT_EQ(xMin, 1);
    EXPECT_EQ(xMax, 5);
    EXPECT_EQ(f.isLogYavailable(), 1);
}

TEST(Series, OnlyUndefinedValuesGiveZeroBounds)
{
    const double x[] = {std::nan(""), std::nan("")};
    const double y[] = {1, 2};
    CFunci f;
    f.LoadFunci(2, x, y);
    double xMax, xMin, yMax, yMin;
    int flat;
    f.getCotas(&xMax, &xMin, &yMax, &yMin, &flat);
    EXPECT_EQ(xMin, 0);
    EXPECT_EQ(xMax, 0);
    EXPECT_EQ(f.isLogXavailable(), 2);
}

} // namespace
