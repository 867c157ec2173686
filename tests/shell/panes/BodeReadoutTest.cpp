// The Bode read-outs of the magnitude and phase panes, the curve pick, the manual frequencies and
// the phase zoom, on the computed buck design drawn by the panes.
#include "tests/shell/panes/PaneFixture.h"


#include "libs/orvand/Grafi.h"
#include "plants/Plant.h"
#include "tests/document/RecordingHost.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using namespace panes_test;

// Sends mouse messages to the magnitude and phase panes of a computed buck design and checks what
// they leave in the document: cursor crosses, Nyquist cursor, followed curve, manual frequencies
// and phase zoom. M and P give the two graphs of the outer record, and the point helpers turn a
// frequency and a value into the pixel that a message carries. SetUp must compute the design and
// open the panes first, as the axes come from the drawn graphs. ManualFrequency adds a host whose
// method panel records the frequencies it receives.
struct BodeReadout : PaneFixture {
    void SetUp() override
    {
        MakeBuck();
        Open();
    }
    CGrafi& M() { return doc->m_outerRecord.m_graphs[CDocDat::kGraphBodeMagnitude]; }
    CGrafi& P() { return doc->m_outerRecord.m_graphs[CDocDat::kGraphBodePhase]; }
    void Move(CWnd* pane, UINT keys, CPoint p) { pane->SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(p.x, p.y)); }
    // A point of the magnitude graph's plot at frequency f and the middle of its y range.
    CPoint MagnitudePoint(double f)
    {
        double xMin, xMax, yMin, yMax;
        M().getCotasInPhysicalCoord(&xMin, &xMax, &yMin, &yMax);
        // The x axis is in log10 of the frequency, so 10000 Hz lies at 4.
        return PointOf(M(), std::log10(f), (yMin + yMax) / 2);
    }
};

TEST_F(BodeReadout, CtrlShowsTheCoordinatesWithUnitsAfterDigitsAndPrefixes)
{
    // 31.6 Hz reads as a plain number and 10 kHz with the prefix letter.
    Move(Magnitude(), MK_CONTROL, MagnitudePoint(31.6));
    ASSERT_TRUE(M().m_cursor2.shown);
    const CString low = M().m_cursor2.label1;
    // Guards the index below, which reads the character just before the three characters of " Hz".
    ASSERT_GE(low.GetLength(), 4);
    EXPECT_EQ(low.Right(3), CString(" Hz")) << low.str();
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(low[low.GetLength() - 4]))) << low.str();
    EXPECT_EQ(M().m_cursor2.label2.Right(3), CString(" dB"));
    EXPECT_EQ(M().m_cursor2.lineColor, RGB(255, 0, 0));
    EXPECT_EQ(M().m_cursor2.gapColor, RGB(255, 0, 0));
    EXPECT_EQ(M().m_cursor2.labelBkColor, RGB(255, 255, 255));

    Move(Magnitude(), MK_CONTROL, MagnitudePoint(10000));
    const CString high = M().m_cursor2.label1;
    EXPECT_EQ(high.Right(3), CString("kHz")) << high.str();
    // A prefixed unit follows the digits directly, so the label holds no space at all, unlike the
    // plain " Hz" form above.
    EXPECT_EQ(high.Find(' '), -1) << high.str();

    // The phase pane reads degrees with the same rule.
    double xMin, xMax, yMin, yMax;
    P().getCotasInPhysicalCoord(&xMin, &xMax, &yMin, &yMax);
    Move(Phase(), MK_CONTROL, PointOf(P(), std::log10(1000.0), yMin + 0.37 * (yMax - yMin)));
    ASSERT_TRUE(P().m_cursor2.shown);
    EXPECT_EQ(P().m_cursor2.label2.Right(2), CString(" \xBA")) << P().m_cursor2.label2.str();
}

TEST_F(BodeReadout, CtrlOutsideAndMovesWithoutKeysClearCrossesAndTheNyquistCursor)
{
    const struct {
        const char* what;
        UINT keys;
        bool outside;
    } cases[] = {{"Ctrl beyond the graph", MK_CONTROL, true}, {"no key", 0, false}, {"Ctrl and Shift", MK_CONTROL | MK_SHIFT, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The Shift move puts up both crosses and the Nyquist cursor anew for each case, so that
        // the second move has something to clear.
        Move(Magnitude(), MK_SHIFT, MagnitudePoint(2000));
        ASSERT_TRUE(M().m_cursor2.shown);
        ASSERT_TRUE(P().m_cursor2.shown);
        ASSERT_EQ(doc->GetNyquistViewMode(), 1);
        // The second cursor is switched on by hand, to show that the move clears it along with the
        // cross.
        M().m_cursor1.shown = 1;
        CPoint p = MagnitudePoint(2000);
        if (c.outside) p.y = M().getYLunits(1e6); // far above the top of the y range
        Move(Magnitude(), c.keys, p);
        EXPECT_FALSE(M().m_cursor2.shown);
        EXPECT_FALSE(M().m_cursor1.shown);
        EXPECT_FALSE(P().m_cursor2.shown);
        EXPECT_EQ(doc->GetNyquistViewMode(), 0);
    }
}

TEST_F(BodeReadout, ShiftPutsTheNyquistCursorOnTheLoopGainAtThePointersFrequency)
{
    // Whichever curve is followed (here G), the Nyquist cursor marks T.
    doc->m_cursorCurve = 0;
    const CPoint p = MagnitudePoint(3000);
    Move(Magnitude(), MK_SHIFT, p);
    ASSERT_EQ(doc->GetNyquistViewMode(), 1);
    // The pointer sits on a whole pixel, so its frequency is read back from p.x; it may differ
    // slightly from the 3000 asked for.
    const double f = std::pow(10.0, M().getXRealUnits(p.x));
    const std::complex<double> T = dv::testing::LoopGainAt(doc->m_outerRecord, f);
    CGrafi& N = doc->m_outerRecord.m_graphs[CDocDat::kGraphNyquist];
    // The expected point comes from the angle of T in degrees, its modulus and the scale kept in
    // the record.
    const CPoint expected = N.getPointInLogCoorFromCoordPolar(std::arg(T) * 180 / std::numbers::pi, std::abs(T),
                                                              doc->m_outerRecord.m_values.nyquistScale);
    EXPECT_EQ(doc->m_outerRecord.m_values.nyquistCursor[0], expected.x);
    EXPECT_EQ(doc->m_outerRecord.m_values.nyquistCursor[1], expected.y);
    // The magnitude cross sits on G at that frequency.
    const double g = doc->m_outerRecord.GetPlant()->getMagnitude(1, f);
    // One pixel of slack, since the cross lies on whole pixels.
    EXPECT_NEAR(M().m_cursor2.y, M().getYLunits(g), 1);
    Paint();
    dv::SavePng(dv::RenderWindow(host), CString(PicturePath("shift-readout")));
}

TEST_F(BodeReadout, AShiftClickMidwayBetweenTwoShownCurvesPicksTheLowerIndex)
{
    DocDatValues& v = doc->m_outerRecord.m_values;
    // Just G and T are shown, so the pick has two candidates, with indexes 0 and 5.
    v.showG = 1;
    v.showK = 0;
    v.showLoop = {};
    v.showLoop[DocDatValues::kShowT] = 1;
    v.additionalShow = {};
    // A frequency where a value exactly midway between G and T exists in floating point.
    double f = 0, g = 0, t = 0, mid = 0;
    // Tries frequencies 7 % apart until one offers an exact tie. The ASSERT_NE below stops the
    // test if none does.
    for (double candidate = 1000; candidate < 20000 && f == 0; candidate *= 1.07) {
        g = doc->m_outerRecord.GetPlant()->getMagnitude(1, candidate);
        // T as the panel computes it (the loop gain, function 40, with the records).
        t = doc->m_outerRecord.GetPlant()->GetModdB(CPlant::kLoopGain, candidate, &doc->m_outerRecord,
                                                    &doc->m_innerRecord);
        const double m = g + (t - g) / 2;
        // Rounding can put m slightly nearer to one curve, so its two neighbouring doubles are
        // tried as well. With g = 10 and t = 4 the middle is 7, at distance 3 from both.
        for (double m2 : {m, std::nextafter(m, 1e300), std::nextafter(m, -1e300)})
            if (f == 0 && g != t && std::fabs(m2 - g) == std::fabs(t - m2)) f = candidate, mid = m2;
    }
    ASSERT_NE(f, 0);
    // Starting from 3, which is neither candidate, shows that the pick itself wrote the 0.
    doc->m_cursorCurve = 3;
    EXPECT_EQ(Magnitude()->SelectNearestCurve(f, mid), 0);
    EXPECT_EQ(doc->m_cursorCurve, 0);
    // Nearer to T picks T; with nothing shown the index stays.
    EXPECT_EQ(Magnitude()->SelectNearestCurve(f, t + 0.1), 5);
    v.showG = 0;
    v.showLoop[DocDatValues::kShowT] = 0;
    // The return value -1 reports that nothing was picked, while the document keeps the 5 from the
    // pick before.
    EXPECT_EQ(Magnitude()->SelectNearestCurve(f, t), -1);
    EXPECT_EQ(doc->m_cursorCurve, 5);
}

TEST_F(BodeReadout, ShiftClickChoosesTheCurveUnderThePointer)
{
    DocDatValues& v = doc->m_outerRecord.m_values;
    v.showG = 1;
    v.showLoop[DocDatValues::kShowT] = 1;
    const double f = 1000;
    // The graph is in dB, so the modulus is converted: a gain of 10 lies at 20 dB.
    const double t = 20 * std::log10(std::abs(dv::testing::LoopGainAt(doc->m_outerRecord, f)));
    const CPoint p = PointOf(M(), std::log10(f), t);
    doc->m_cursorCurve = 0;
    // The choice is made when the button is released with Shift held; no press is needed before
    // it.
    Magnitude()->SendMessage(WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(doc->m_cursorCurve, 5);
    EXPECT_TRUE(M().m_cursor2.shown);
}

TEST_F(BodeReadout, TheFollowedPhaseIsMovedOntoItsDrawnSeries)
{
    doc->m_cursorCurve = 5; // T
    const double f = 4000;
    // std::arg returns the principal value, within half a turn of zero, while a drawn phase may
    // run on past -180.
    const double phase = std::arg(dv::testing::LoopGainAt(doc->m_outerRecord, f)) * 180 / std::numbers::pi;
    CGrafi& phaseGraph = P();
    // A series named "T" drawn a whole turn lower than the principal value.
    const double x[3] = {1, 2, 3};
    // Each series lies within 10 degrees of its shifted value, so a single whole-turn shift fits.
    // A phase of -120 with points at -490, -480 and -470 must come out as -480.
    const double below[3] = {phase - 370, phase - 360, phase - 350};
    const double above[3] = {phase + 350, phase + 360, phase + 370};
    const double around[3] = {phase - 10, phase, phase + 10};
    const struct {
        const double* y;
        double expected;
    } cases[] = {{below, phase - 360}, {above, phase + 360}, {around, phase}};
    for (const auto& c : cases) {
        phaseGraph.AllocNumFuncis(1);
        phaseGraph.getPtrFunci(0)->LoadFunci(3, x, c.y);
        // The series is looked up by the name of the followed curve, so the name has to be "T"
        // while m_cursorCurve is 5.
        phaseGraph.getPtrFunci(0)->setName("T");
        EXPECT_NEAR(Magnitude()->GetCursorPhase(f), c.expected, 1e-9);
    }
    // Without a series of that name the phase is used as it is.
    phaseGraph.getPtrFunci(0)->setName("G");
    EXPECT_NEAR(Magnitude()->GetCursorPhase(f), phase, 1e-9);
}

// ---- Manual frequencies ----
// The program's host, with a method panel that records the frequencies it is handed.
struct ManualCalls : CDesignHost {
    // Static because the host creates and owns the panel, out of the test's reach. It outlives a
    // single test, so SetUp empties it.
    static inline std::vector<std::pair<int, double>> calls;
    using CDesignHost::CDesignHost;
    struct Panel : dv::testing::RecordingPanel {
        std::vector<std::string> log;
        Panel() : RecordingPanel(log) {}
        // The frequency is recorded and not written to the document, so manualFreqs keeps its
        // values after a press.
        void SetManualFrequency(int index, double f) override { calls.emplace_back(index, f); }
    };
    std::unique_ptr<CMethodPanel> CreateMethodPanel() override { return std::make_unique<Panel>(); }
};

struct ManualFrequency : BodeReadout {
    void SetUp() override
    {
        BodeReadout::SetUp();
        doc->SetHost(std::make_unique<ManualCalls>(*doc));
        // Cleared after the host is set, so that calls made while setting up are not counted.
        ManualCalls::calls.clear();
        DocDatValues& v = doc->m_outerRecord.m_values;
        v.designMethod = 2;
        // Indexes 0 and 1 are the zeros, 2 and 3 the poles, and 4 is fi. The poles coincide at
        // 70000, so distance alone cannot choose between them.
        v.manualFreqs = {1500, 2500, 70000, 70000, 2000};
    }
    void Press(double f)
    {
        const CPoint p = MagnitudePoint(f);
        Magnitude()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
};

TEST_F(ManualFrequency, CoincidentPolesMoveTheSideOfThePress)
{
    // Above a coincident pair the second index is taken, so that it can move up; below the pair,
    // or exactly on it, the first one is.
    EXPECT_EQ(Magnitude()->FindNearestManualFrequency(100000), 3);
    EXPECT_EQ(Magnitude()->FindNearestManualFrequency(50000), 2);
    EXPECT_EQ(Magnitude()->FindNearestManualFrequency(70000), 2);
    // The zeros likewise once they coincide; fi wins only when strictly nearest.
    doc->m_outerRecord.m_values.manualFreqs = {1000, 1000, 70000, 90000, 5000};
    EXPECT_EQ(Magnitude()->FindNearestManualFrequency(1200), 1);
    EXPECT_EQ(Magnitude()->FindNearestManualFrequency(800), 0);
    EXPECT_EQ(Magnitude()->FindNearestManualFrequency(6000), 4);
    EXPECT_EQ(Magnitude()->FindNearestManualFrequency(85000), 3);

    Press(100000);
    ASSERT_EQ(ManualCalls::calls.size(), 1u);
    EXPECT_EQ(ManualCalls::calls[0].first, 3);
    // Compared on the log axis because the press is rounded to a pixel; 0.02 allows about 5 % in
    // frequency.
    EXPECT_NEAR(std::log10(ManualCalls::calls[0].second), 5, 0.02);
}

TEST_F(ManualFrequency, APressAtFiftyKilohertzMovesTheFirstPoleAndTheDragFollows)
{
    Press(50000);
    ASSERT_EQ(ManualCalls::calls.size(), 1u);
    EXPECT_EQ(ManualCalls::calls[0].first, 2);
    // The drag moves the frequency chosen at the press.
    const CPoint p = MagnitudePoint(90000);
    // At 90000 a fresh search would give index 3, as that is above the pair. Getting 2 again shows
    // that the drag keeps the choice made at the press.
    Magnitude()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ASSERT_EQ(ManualCalls::calls.size(), 2u);
    EXPECT_EQ(ManualCalls::calls[1].first, 2);
}

TEST_F(ManualFrequency, NothingMovesDuringASweepOrOnTheOtherLoop)
{
    // Each row has its own reason for blocking the move, and the loop sets every field again, so
    // nothing carries over from the row before.
    const struct {
        const char* what;
        int sweep, regulatorSweep, type, active, methodLoop, method;
    } cases[] = {
        {"input sweep", 1, 0, 1, 0, 0, 2},
        {"compensator sweep", 0, 1, 1, 0, 0, 2},
        {"method box on the outer loop, inner active", 0, 0, 2, 1, 0, 2},
        {"not the manual method", 0, 0, 1, 0, 0, 0},
        {"three-phase", 0, 0, 105, 0, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManualCalls::calls.clear();
        doc->m_paramSweepActive = c.sweep;
        doc->m_regulatorSweepActive = c.regulatorSweep;
        doc->m_designType = c.type;
        doc->m_activeLoop = c.active;
        doc->m_methodBoxLoop = c.methodLoop;
        // Both records get the method, so the case does not depend on which loop's record is
        // consulted.
        doc->m_outerRecord.m_values.designMethod = c.method;
        doc->m_innerRecord.m_values.designMethod = c.method;
        // The frequency lies above the coincident poles, where a press would otherwise move index
        // 3.
        Press(100000);
        EXPECT_TRUE(ManualCalls::calls.empty());
    }
}

// ---- Phase zoom ----
TEST_F(BodeReadout, ACtrlShiftSweepZoomsThePhaseAndARightClickRemovesIt)
{
    const CPoint start = PointOf(P(), std::log10(1000.0), -30);
    const CPoint end = PointOf(P(), std::log10(1000.0), -150);
    // One pixel row of the phase axis, in degrees.
    const double pixel = std::fabs(P().getYRealUnits(start.y) - P().getYRealUnits(start.y + 1));
    Phase()->SendMessage(WM_LBUTTONDOWN, MK_CONTROL | MK_SHIFT | MK_LBUTTON, MAKELPARAM(start.x, start.y));
    Phase()->SendMessage(WM_LBUTTONUP, MK_CONTROL | MK_SHIFT, MAKELPARAM(end.x, end.y));
    ASSERT_TRUE(doc->m_phaseReadoutSet);
    // The sweep runs downward from -30 to -150, yet the first value is the lower limit: the two
    // are stored in order of size, not of the drag.
    EXPECT_NEAR(doc->m_phaseReadout, -150, pixel);
    EXPECT_NEAR(doc->m_phaseReadout2, -30, pixel);
    EXPECT_LE(doc->m_phaseReadout, doc->m_phaseReadout2);
    // Rebuilt with 300 points, on the zoomed axis.
    ASSERT_GT(P().getnNumFuncis(), 0);
    EXPECT_EQ(P().getPtrFunci(0)->getnNumPoints(), 300);
    double xMin, xMax, yMin, yMax;
    P().getCotasInPhysicalCoord(&xMin, &xMax, &yMin, &yMax);
    EXPECT_LE(yMin, doc->m_phaseReadout);
    EXPECT_GE(yMax, doc->m_phaseReadout2);
    // The axis must hold the swept 120 degrees and stay under 200, so it may round outward but not
    // return to a wide range.
    EXPECT_LT(yMax - yMin, 200);

    Phase()->SendMessage(WM_RBUTTONUP, MK_CONTROL | MK_SHIFT, MAKELPARAM(end.x, end.y));
    EXPECT_FALSE(doc->m_phaseReadoutSet);
}

} // namespace
