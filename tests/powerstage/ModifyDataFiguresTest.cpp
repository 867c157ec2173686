// The "Schematic" and "Efficiency" tabs as figures: what is written where, the bars' heights and
// the pie's sectors, for the reference buck (40-60 V to 24 V, 40-60 W at 200 kHz with 96 uH,
// 22 uF of 250 mOhms and a 15 mOhm winding; its losses at 60 V and 40 W) and the other topologies.
#include "powerstage/ModifyDataFigures.h"
#include "powerstage/ModifyDataValues.h"
#include "tests/powerstage/ReferenceLosses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace modify_data;

constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr int X0 = kOriginX, Y0 = kOriginY;

LossesValues ReferenceLosses() { return dv::testing::ReferenceBuckLosses(); }

std::string At(const Figure& f, int x, int y)
{
    for (const FigureText& t : f.texts)
        if (t.x == x && t.y == y) return std::string(t.text);
    return "(nothing)";
}

int Count(const Figure& f, const char* text)
{
    int n = 0;
    for (const FigureText& t : f.texts) n += std::string(t.text) == text;
    return n;
}

TEST(ModifyDataFigures, EfficiencyOfTheReferenceBuck)
{
    const Figure f = EfficiencyFigure(kBuck, ReferenceLosses());
    EXPECT_EQ(f.pictureId, 700);
    EXPECT_EQ(At(f, X0 + 28, Y0 + 125), "41 W");
    EXPECT_EQ(At(f, X0 + 578, Y0 + 125), "40 W");
    EXPECT_EQ(At(f, X0 + 28, Y0 + 144), "100%");
    EXPECT_EQ(At(f, X0 + 578, Y0 + 154), "97.6%");
    EXPECT_EQ(At(f, X0 + 221, Y0 + 391), "Losses (0.985 W,  2.4 %)");
    EXPECT_EQ(f.Find("Losses (0.985 W,  2.4 %)")->align, FigureText::kCentre);

    // Bars in the order of their texts, 100 pixels for the largest term, hanging from dy 239.
    const int heights[] = {3, 46, 8, 100, 21, 19, 9, 2, 8};
    const COLORREF colours[] = {RGB(237, 28, 36), RGB(237, 28, 36), RGB(237, 28, 36), RGB(255, 201, 14),
                                RGB(255, 201, 14), RGB(181, 230, 29), RGB(181, 230, 29), RGB(63, 72, 204),
                                RGB(0, 162, 232)};
    ASSERT_EQ(f.bars.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const int centre = X0 + 58 + 39 * i + 2;
        EXPECT_EQ(f.bars[i], (FigureBox{centre - 5, Y0 + 239, centre + 5, Y0 + 239 + heights[i], colours[i]})) << i;
    }
    // Values and shares (value·100/total, worked by hand) under the bars, the units once at the row's end.
    const char* values[] = {"13.6 m", "207 m", "40 m", "445 m", "96 m", "88.8 m", "42.4 m", "11.7 m", "40 m"};
    const char* shares[] = {"1.38 ", "21 ", "4.06 ", "45.2 ", "9.75 ", "9.02 ", "4.31 ", "1.19 ", "4.06 "};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(At(f, X0 + 58 + 39 * i, Y0 + 352), values[i]) << i;
        EXPECT_EQ(At(f, X0 + 58 + 39 * i, Y0 + 371), shares[i]) << i;
    }
    EXPECT_EQ(At(f, X0 + 397, Y0 + 352), "W");
    EXPECT_EQ(At(f, X0 + 397, Y0 + 371), "%");
    EXPECT_EQ(Count(f, "W"), 1);
    EXPECT_EQ(f.Find("Breakdown of snubber losses"), nullptr);
}

TEST(ModifyDataFigures, ThePieFollowsTheGroupsShares)
{
    const Figure f = EfficiencyFigure(kBuck, ReferenceLosses());
    // MOSFET, diode, inductor, capacitor, divider: running shares of the whole turn.
    const double groups[] = {260.1093e-3, 541.422e-3, 131.2637e-3, 11.7187e-3, 40e-3};
    const int left = X0 + 419, top = Y0 + 230, right = X0 + 491, bottom = Y0 + 302;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    ASSERT_EQ(f.sectors.size(), 5u);
    EXPECT_EQ(f.sectors[0].xStart, 80 * right);
    EXPECT_EQ(f.sectors[0].yStart, int(cy));
    double running = 0;
    for (int i = 0; i < 5; ++i) {
        const FigureSector& s = f.sectors[i];
        EXPECT_EQ(s.left, left);
        EXPECT_EQ(s.bottom, bottom);
        if (i > 0) {
            EXPECT_EQ(s.xStart, f.sectors[i - 1].xEnd);
            EXPECT_EQ(s.yStart, f.sectors[i - 1].yEnd);
        }
        running += groups[i] / 0.984513;
        double end = std::atan2(cy - s.yEnd, s.xEnd - cx);
        if (end < 0) end += 2 * std::numbers::pi;
        if (i == 4) EXPECT_NEAR(std::fmod(end, 2 * std::numbers::pi), 0, 1e-4);
        else EXPECT_NEAR(end, 2 * std::numbers::pi * running, 1e-4) << i;
    }
    // The legend: one square per group from dy 316, 16 pixels apart, its share beside it.
    ASSERT_EQ(f.legend.size(), 5u);
    const char* shares[] = {"26.4 %", "55 %", "13.3 %", "1.19 %", "4.06 %"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.legend[i].left, left + 18);
        EXPECT_EQ(f.legend[i].top, Y0 + 316 + 16 * i);
        EXPECT_EQ(f.legend[i].right - f.legend[i].left, 12);
        EXPECT_EQ(At(f, left + 34, Y0 + 316 + 16 * i), shares[i]) << i;
    }
}

TEST(ModifyDataFigures, ASmallShareIsAPlainPercentage)
{
    // A divider of 3.17 mW among 1 W of losses is 0.317 % of them: written "0.317 %", in the pie's
    // legend and under its bar, never with a milli prefix on the percent ("317 m%").
    LossesValues l;
    l.m_PswTotal = 0.5;
    l.m_PswCond = 0.5;
    l.m_PdTotal = 0.49683;
    l.m_PdCond = 0.49683;
    l.m_PDivider = 0.00317;
    l.m_PTotal = 1;
    l.m_PMax = 0.5;
    l.m_Pin = 20;
    const Figure f = EfficiencyFigure(kBuck, l);
    const int legendX = X0 + 419 + 34;
    EXPECT_EQ(At(f, legendX, Y0 + 316 + 16 * 4), "0.317 %");
    EXPECT_EQ(At(f, legendX, Y0 + 316), "50 %");
    EXPECT_EQ(At(f, X0 + 370, Y0 + 371), "0.317 ");
    for (const FigureText& t : f.texts) EXPECT_EQ(std::string(t.text).find("m%"), std::string::npos) << t.text;
}

TEST(ModifyDataFigures, EmptyGroupsAndRecordsDrawNoSectors)
{
    // A divider of 0 W: no sector, but its square and "0%".
    LossesValues l = ReferenceLosses();
    l.m_PTotal -= l.m_PDivider;
    l.m_PDivider = 0;
    Figure f = EfficiencyFigure(kBuck, l);
    EXPECT_EQ(f.sectors.size(), 4u);
    EXPECT_EQ(f.legend.size(), 5u);
    EXPECT_EQ(At(f, X0 + 419 + 34, Y0 + 316 + 64), "0%");

    // A record never computed: no bars, no sectors, every share "0", no percentage in the caption.
    f = EfficiencyFigure(kBuck, LossesValues{});
    EXPECT_TRUE(f.bars.empty());
    EXPECT_TRUE(f.sectors.empty());
    for (int i = 0; i < 9; ++i) EXPECT_EQ(At(f, X0 + 58 + 39 * i, Y0 + 371), "0") << i;
    EXPECT_EQ(At(f, X0 + 221, Y0 + 391), "Losses (0 W)");
    EXPECT_EQ(Count(f, "0%"), 5);

    // Losses without a largest term (a stale record): values and shares, no bars.
    l = ReferenceLosses();
    l.m_PMax = 0;
    f = EfficiencyFigure(kBuck, l);
    EXPECT_TRUE(f.bars.empty());
    EXPECT_EQ(At(f, X0 + 136, Y0 + 371), "4.06 ");
    // A term larger than the scale is left out.
    l = ReferenceLosses();
    l.m_PMax = 0.3;
    f = EfficiencyFigure(kBuck, l);
    EXPECT_EQ(f.bars.size(), 8u);
}

TEST(ModifyDataFigures, ASectorAcrossNineOClockIsDrawn)
{
    // MOSFET 40 %, diode 20 % (from 144 to 216 degrees), inductor 40 %.
    LossesValues l;
    l.m_PswTotal = 0.4;
    l.m_PdTotal = 0.2;
    l.m_PLTotal = 0.4;
    l.m_PTotal = 1;
    l.m_Pin = 11;
    const Figure f = EfficiencyFigure(kBuck, l);
    ASSERT_EQ(f.sectors.size(), 3u);
    EXPECT_EQ(f.sectors[1].colour, RGB(255, 201, 14));
    const double cx = X0 + 455, cy = Y0 + 266;
    EXPECT_NEAR(std::atan2(cy - f.sectors[1].yStart, f.sectors[1].xStart - cx), 0.8 * std::numbers::pi, 1e-4);
    EXPECT_NEAR(std::atan2(cy - f.sectors[1].yEnd, f.sectors[1].xEnd - cx), -0.8 * std::numbers::pi, 1e-4);
}

TEST(ModifyDataFigures, ASmallConductionLossIsWrittenInMilliwatts)
{
    LossesValues l = ReferenceLosses();
    l.m_PswCond = 0.2;
    const Figure f = EfficiencyFigure(kBuck, l);
    EXPECT_EQ(At(f, X0 + 58, Y0 + 352), "200 m");
    EXPECT_EQ(Count(f, "W"), 1);
}

TEST(ModifyDataFigures, IsolatedStagesShowTheirGroupsAndBreakdown)
{
    LossesValues l = ReferenceLosses();
    l.m_PD2Cond = 0.1;
    l.m_PD2Switch = 0.01;
    l.m_PD3Cond = 0.05;
    l.m_PD3Switch = 0.02;
    l.m_PD4Cond = 0.03;
    l.m_PD4Switch = 0.004;
    l.m_PSnubR = 0.2;
    l.m_PSnubC = 0.006;
    l.m_PTrCore = 0.07;
    l.m_PTrCopper = 0.08;
    l.m_PMax = 0.6;

    // Forward: the diode bars sum the three diodes; bars sit on their texts, the units at dx 446.
    Figure f = EfficiencyFigure(kForward, l);
    EXPECT_EQ(f.pictureId, 704);
    ASSERT_EQ(f.bars.size(), 11u);
    const FigureBox& conduction = f.bars[5];
    EXPECT_EQ(conduction.left, X0 + 224 - 5);
    EXPECT_EQ(conduction.bottom - conduction.top, int((0.445422 + 0.1 + 0.05) / 0.6 * 100));
    EXPECT_EQ(conduction.colour, RGB(255, 201, 14));
    EXPECT_EQ(f.bars[3].colour, RGB(34, 177, 76));
    EXPECT_EQ(At(f, X0 + 224, Y0 + 352), "595 m");
    EXPECT_EQ(At(f, X0 + 446, Y0 + 352), "W");
    EXPECT_EQ(At(f, X0 + 224, Y0 + 421), "Breakdown of diode losses");
    const char* labels[] = {"D1/Cond", "D1/Swit", "D2/Cond", "D2/Swit", "D3/Cond", "D3/Swit"};
    const char* values[] = {"445 mW", "96 mW", "100 mW", "10 mW", "50 mW", "20 mW"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(At(f, X0 + 224, Y0 + 438 + 17 * i), labels[i]);
        EXPECT_EQ(At(f, X0 + 294, Y0 + 438 + 17 * i), values[i]);
    }
    EXPECT_EQ(f.legend.size(), 6u);
    EXPECT_EQ(f.legend[0].left, X0 + 451 + 18); // the pie moves right for the longer row

    // Flyback: one snubber bar of the four snubber terms, and their breakdown.
    f = EfficiencyFigure(kFlyback, l);
    EXPECT_EQ(f.pictureId, 703);
    ASSERT_EQ(f.bars.size(), 10u);
    EXPECT_EQ(f.bars[3].colour, RGB(169, 119, 63));
    EXPECT_EQ(f.bars[3].bottom - f.bars[3].top, int(0.24 / 0.6 * 100));
    EXPECT_EQ(At(f, X0 + 146, Y0 + 421), "Breakdown of snubber losses");
    EXPECT_EQ(At(f, X0 + 146, Y0 + 489), "Capacitance");
    EXPECT_EQ(At(f, X0 + 230, Y0 + 472), "200 mW"); // clear of "Capacitance"
}

TEST(ModifyDataFigures, PicturesOfEachTopology)
{
    struct Case {
        int type, schematic, efficiency;
    };
    const Case cases[] = {{kBuck, 600, 700}, {kBoost, 601, 701}, {kBuckBoost, 602, 702}, {kFlyback, 603, 703},
                          {kForward, 604, 704}, {1, 0, 0}};
    for (const Case& c : cases) {
        SchematicValues v;
        v.plantType = c.type;
        EXPECT_EQ(SchematicFigure(v).pictureId, c.schematic);
        EXPECT_EQ(EfficiencyFigure(c.type, ReferenceLosses()).pictureId, c.efficiency);
    }
}

TEST(ModifyDataFigures, SchematicOfTheReferenceBuck)
{
    SchematicValues v;
    v.plantType = kBuck;
    v.vin = 50;
    v.vo = 24;
    v.L = 96e-6;
    v.RL = 15.0002e-3;
    v.C = 22e-6;
    v.Rc = 0.25;
    v.R = 14.4;
    v.Ra = 12900;
    v.Rb = 1500;
    v.R11 = 13450.9375;
    const Figure f = SchematicFigure(v);
    EXPECT_EQ(f.pictureId, 600);
    struct Case {
        int dx, dy;
        const char* text;
        COLORREF colour;
        bool bold;
    };
    const Case cases[] = {
        {99, 77, "Vin", kBlue, true},           {465, 32, "Vo", kBlue, true},
        {207, 98, "D", 0, true},                {340, 30, "L", 0, true},
        {112, 106, "50 V", kBlue, false},       {462, 58, "24 V", kBlue, false},
        {294, 58, "96 uH", 0, false},           {253, 74, "15 mOhms", 0, false},
        {371, 134, "22 uF", 0, false},          {366, 94, "250 mOhms", 0, false},
        {547, 294, "12.9 kOhms", 0, false},     {547, 354, "1.5 kOhms", 0, false},
        {403, 341, "13.5 kOhms", 0, false},     {161, 383, "Clk", 0, true},
    };
    for (const Case& c : cases) {
        const FigureText* t = f.Find(c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->x, X0 + c.dx) << c.text;
        EXPECT_EQ(t->y, Y0 + c.dy) << c.text;
        EXPECT_EQ(t->colour, c.colour) << c.text;
        EXPECT_EQ(t->bold, c.bold) << c.text;
        EXPECT_EQ(t->align, FigureText::kLeft) << c.text;
    }
    // The load resistance is shown for the isolated stages only.
    EXPECT_EQ(f.Find("14.4 Ohms"), nullptr);
}

TEST(ModifyDataFigures, FlybackSnubberAndUnknownPlants)
{
    SchematicValues v;
    v.plantType = kFlyback;
    v.snubC = 24.39e-9;
    v.snubR = 4100;
    v.R = 3.6;
    Figure f = SchematicFigure(v);
    EXPECT_EQ(f.Find("Cs")->align, FigureText::kRight);
    EXPECT_EQ(f.Find("Cs")->x, X0 + 131);
    EXPECT_EQ(f.Find("24.4 nF")->align, FigureText::kRight);
    EXPECT_EQ(f.Find("4.1 kOhms")->x, X0 + 121);
    EXPECT_EQ(f.Find("3.6 Ohms")->x, X0 + 509);

    // Another plant: only the control's designators and values.
    v.plantType = 1;
    f = SchematicFigure(v);
    EXPECT_EQ(f.Find("Vin"), nullptr);
    EXPECT_EQ(f.Find("Cs"), nullptr);
    EXPECT_EQ(f.texts.size(), 11u + 8u);
    const Figure e = EfficiencyFigure(1, ReferenceLosses());
    EXPECT_EQ(e.texts.size(), 5u);
    EXPECT_TRUE(e.bars.empty());
    EXPECT_TRUE(e.legend.empty());
}

} // namespace
