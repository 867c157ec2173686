// The transient panel: which responses are drawn, how many points, the drawn steps, the names
// (in the unit of the quantity shown), colours and the title pieces; no step for an unstable loop.
#include "document/CtrolDoc.h"
#include "tests/TestData.h"
#include "tests/document/GraphFixture.h"
#include "tests/document/SampleDesigns.h"

#include "core/AppState.h"

#include "plants/Plant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

using dv::testing::MakeBuckDocument;

// rows of (t = 1e-6·i, value = base + i).
void Fill(CMatrix& m, int rows, double base)
{
    m.Allocate(rows, 2);
    for (int i = 0; i < rows; ++i) {
        m[i][0] = 1e-6 * i;
        m[i][1] = base + i;
    }
}

std::unique_ptr<CCtrolDoc> DocWithResponses(int rows)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& d = doc->m_outerRecord;
    d.SetPlant(*dv::testing::DefaultPlant(3));
    Fill(d.m_refStep, rows, 100);
    Fill(d.m_ioStep, rows, 200);
    Fill(d.m_vinStep, rows, 300);
    Fill(d.m_refRamp, rows, 400);
    d.m_refStepShape.Allocate(4, 2);
    for (int i = 0; i < 4; ++i) d.m_refStepShape[i][1] = 10 + i;
    d.m_values.refStepEnable = 1;
    d.m_values.ioStepEnable = d.m_values.vinStepEnable = d.m_values.rampEnable = 0;
    return doc;
}

CGrafi& Transients(CCtrolDoc& doc) { return doc.m_outerRecord.m_graphs[CDocDat::kGraphTransients]; }

TEST(TransientPanel, AllResponsesWithTheirStepsInTheirOrder)
{
    auto doc = DocWithResponses(100);
    CDocDat& d = doc->m_outerRecord;
    d.m_values.ioStepEnable = d.m_values.vinStepEnable = d.m_values.rampEnable = 1;
    ASSERT_EQ(doc->BuildTransientPanel(), 1);
    CGrafi& g = Transients(*doc);
    const char* names[7] = {"Step", "AudioSus(V)", "Step", "ImpedSal(V)", "Step", "RefeStep(V)", "RefeRamp(V)"};
    const COLORREF colours[7] = {0xFFA0FF, 0xFF00FF, 0xFFA0A0, 0xFF0000, 0xA0A0FF, 0xFF, 0x8700};
    ASSERT_EQ(g.getnNumFuncis(), 7);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(g.getPtrFunci(k)->getName(), CString(names[k])) << k;
        EXPECT_EQ(g.getPtrFunci(k)->getColor(), colours[k]) << k;
        EXPECT_EQ(g.getPtrFunci(k)->getTipoGraf(), 21) << k;
    }
    const CString label = d.GetPlant()->GetOperatingValueLabel();
    EXPECT_EQ(g.getTitle(), label + "reference, Iload and Vin steps (small signal, 0.1%)");
    EXPECT_EQ(g.getPtrEjeX()->getTitle(), CString("Time(s)"));
    EXPECT_EQ(g.getPtrEjeY()->getTitle(), d.GetPlant()->GetControlledMagnitudeName());

    // Reference step drawn from its 4 by 2 shape: t0 = 0, tc = 99 µs, 8 % overhang.
    const CFunci* ref = g.getPtrFunci(4);
    ASSERT_EQ(ref->getnNumPoints(), 4);
    const double xs[4] = {-0.08 * 99e-6, 0, 0, 99e-6 + 0.08 * 99e-6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ref->getx(i), xs[i], 1e-18) << i;
        EXPECT_EQ(ref->gety(i), 10.0 + i);
    }
    // The input-voltage step has no shape matrix: its first four rows give the values.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.getPtrFunci(0)->gety(i), 300.0 + i);
    // Automatic mode draws all rows; the ramp's times are plotted a thousand times larger.
    EXPECT_EQ(g.getPtrFunci(5)->getnNumPoints(), 100);
    EXPECT_DOUBLE_EQ(g.getPtrFunci(6)->getx(99), 99e-6 * 1000);
    EXPECT_EQ(g.getPtrFunci(5)->getx(99), 99e-6);
    EXPECT_EQ(g.IsPaintEnable(), 1);
}

TEST(TransientPanel, TitlePiecesByShownSteps)
{
    struct Case {
        int ref, io, vin;
        const char* tail;
    };
    const Case cases[] = {
        {1, 0, 0, "reference step (small signal, 0.1%)"},
        {0, 1, 0, "load current step (small signal, 0.1%)"},
        {0, 0, 1, "input voltage step (small signal, 0.1%)"},
        {1, 1, 0, "reference and load current steps (small signal, 0.1%)"},
        {1, 0, 1, "reference and input voltage steps (small signal, 0.1%)"},
        {0, 1, 1, "load current and input voltage steps (small signal, 0.1%)"},
        {0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        auto doc = DocWithResponses(20);
        CDocDat& d = doc->m_outerRecord;
        d.m_values.refStepEnable = c.ref, d.m_values.ioStepEnable = c.io, d.m_values.vinStepEnable = c.vin;
        d.m_values.rampEnable = 1;
        doc->m_curveOption = 0;
        ASSERT_EQ(doc->BuildTransientPanel(), 1);
        EXPECT_EQ(Transients(*doc).getTitle(), d.GetPlant()->GetOperatingValueLabel() + c.tail);
        // Without drawn steps: one series per shown step response, plus the ramp.
        EXPECT_EQ(Transients(*doc).getnNumFuncis(), c.ref + c.io + c.vin + 1);
    }
}

TEST(TransientPanel, PointCountFollowsTheShownFraction)
{
    struct Case {
        int mode;
        double fraction;
        int points;
        double storedFraction;
    };
    const Case cases[] = {{1, 0.25, 250, 0.25}, {1, 0.001, 10, 0.001}, {0, 0.25, 1000, 1.0}, {1, 2.0, 1000, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        auto doc = DocWithResponses(1000);
        CDocDat& d = doc->m_outerRecord;
        d.m_values.transientMode = c.mode;
        d.m_values.transientShown = c.fraction;
        // A shorter response plots all its rows.
        Fill(d.m_ioStep, 7, 0);
        d.m_values.ioStepEnable = 1;
        ASSERT_EQ(doc->BuildTransientPanel(), 1);
        CGrafi& g = Transients(*doc);
        ASSERT_EQ(g.getnNumFuncis(), 4);
        EXPECT_EQ(g.getPtrFunci(1)->getnNumPoints(), 7);
        EXPECT_EQ(g.getPtrFunci(3)->getnNumPoints(), c.points);
        EXPECT_EQ(d.m_values.transientShown, c.storedFraction);
        // The drawn step ends 8 % past the last plotted row.
        EXPECT_NEAR(g.getPtrFunci(2)->getx(3), 1e-6 * (c.points - 1) * 1.08, 1e-15);
    }
}

TEST(TransientPanel, NothingToDrawEmptiesTheGraph)
{
    auto doc = DocWithResponses(20);
    CDocDat& d = doc->m_outerRecord;
    ASSERT_EQ(doc->BuildTransientPanel(), 1);
    d.m_values.refStepEnable = 0;
    EXPECT_EQ(doc->BuildTransientPanel(), 0);
    EXPECT_EQ(Transients(*doc).getnNumFuncis(), 0);
    // One row only is not a curve.
    Fill(d.m_refStep, 1, 0);
    d.m_values.refStepEnable = 1;
    EXPECT_EQ(doc->BuildTransientPanel(), 0);
    // A response without its value column is not drawn either.
    d.m_refStep.Allocate(50, 1);
    EXPECT_EQ(doc->BuildTransientPanel(), 0);
    // The active record's no-solution flag is carried to the outer record.
    doc->m_designType = CCtrolDoc::kDesignDoubleLoop;
    doc->m_activeLoop = 1;
    doc->m_innerRecord.m_values.noSolution = 1;
    doc->BuildTransientPanel();
    EXPECT_EQ(d.m_values.noSolution, 1);
}

} // namespace

namespace {

// The shipped sample whose loop controls the buck's inductor current through a 0.1 V/A sensor
// (12 V to 3.3 V into the plant's load): its steps show that current, in amperes, around the
// load current Vo/R that the inductor carries on average.
TEST(TransientPanel, SensedCurrentStepsAreNamedForTheirQuantity)
{
    CCtrolDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(
        (dv::testing::TestDataPath() + "/../../data/examples/Buck (sensed current).tro").c_str()));
    ASSERT_EQ(doc.BuildTransientPanel(), 1);
    const CGrafi& g = Transients(doc);
    const CPlant& p = *doc.m_outerRecord.GetPlant();
    EXPECT_EQ(g.getPtrEjeY()->getTitle(), CString("IL(A)"));
    EXPECT_EQ(g.getTitle().Left(7), CString("IL for "));
    const CFunci* ref = nullptr;
    for (int k = 0; k < g.getnNumFuncis(); ++k) {
        const CString name = g.getPtrFunci(k)->getName();
        if (name == CString("Step")) continue;
        EXPECT_EQ(name.Right(3), CString("(A)")) << name.str();
        if (name == CString("RefeStep(A)")) ref = g.getPtrFunci(k);
    }
    ASSERT_NE(ref, nullptr);
    const double load = p.m_Vo / p.m_R;
    EXPECT_NEAR(ref->gety(0), load, 0.01 * load);
}

} // namespace

namespace {

// The README's buck (the sample made by its flow) on the Manual tab with its Type 3's integrator
// frequency fi moved, zeros and poles kept: the loop's gain moves with fi. The loop is
// conditionally stable: cut by more than 17.1 dB (fi below 3.6 kHz) and by less than 45.3 dB (fi
// above 138 Hz), its closed loop has poles in the right half-plane. Each closed loop is written
// apart as a ratio of polynomials and its poles found: where one lies right, the pane draws no
// step (a response taken from the frequency response of an unstable loop would settle all the
// same) and says why; where none does, the pane draws the steps.
TEST(TransientPanel, AnUnstableLoopDrawsNoSettledStep)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    CCtrolDoc doc;
    for (const dv::testing::SampleDesign& sample : dv::testing::SampleDesigns())
        if (std::string(sample.file) == "examples/Buck (voltage mode).tro")
            sample.run(doc, dv::testing::RecordHost<dv::testing::FlowHost>(doc));
    CDocDat& d = doc.m_outerRecord;
    ASSERT_EQ(d.m_compensator.m_type, 4);
    const std::array<double, 5> designed = d.m_values.manualFreqs;
    d.m_values.designMethod = 2;
    int unstable = 0, stable = 0;
    for (double fi : {designed[4], 1000.0, 100.0}) {
        SCOPED_TRACE("fi " + std::to_string(fi));
        d.m_values.manualFreqs = designed;
        d.m_values.manualFreqs[4] = fi;
        ASSERT_EQ(doc.CalcSingleLoop(0, 0), 1);
        dv::testing::RealPolynomial N, D;
        dv::testing::BuckType3LoopRatio(d, 2.5 / 3.3, 1 / 1.8, N, D);
        const double scale = 2 * std::numbers::pi * 1e4;
        double right = -1e300;
        for (const std::complex<double>& p : dv::testing::ClosedLoopPoles(N, D, 1, scale))
            right = std::max(right, p.real());
        doc.UpdateStatusBar(TRUE);
        std::printf("  fi %g Hz: rightmost closed-loop pole %.6g rad/s; status fc %.6g Hz, PhM %.2f, GM %.2f dB\n", fi,
                    right, GetStatusFc(), GetStatusPhM(), GetStatusGM());
        ASSERT_EQ(doc.BuildTransientPanel(), 1);
        const CGrafi& g = Transients(doc);
        if (right > 0) {
            ++unstable;
            EXPECT_EQ(g.getnNumFuncis(), 0);
            EXPECT_EQ(g.getTitle(), CString("Transients: the loop is unstable, no step response"));
            EXPECT_EQ(d.m_values.refStepEnable, 1); // still asked for, when the loop is stable again
            EXPECT_EQ(d.m_refStep.GetRowCount(), 0);
        } else {
            ++stable;
            EXPECT_GT(g.getnNumFuncis(), 0);
            EXPECT_EQ(g.getTitle().Find("unstable"), -1);
        }
    }
    EXPECT_EQ(unstable, 1);
    EXPECT_EQ(stable, 2);
}

} // namespace
