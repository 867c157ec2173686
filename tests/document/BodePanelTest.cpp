// The Bode panels of the active loop: titles and series order, the computed curves against the
// op-amp network evaluated by hand, the digital grids, translations, markers and lines.
#include "document/CtrolDoc.h"
#include "tests/document/GraphFixture.h"

#include "core/GraphicInterface.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

using V = DocDatValues;
using dv::testing::MakeBuckDocument;
constexpr double kPi = 3.141592653589793;

// Clears every group of show flags these tests use, so that a test then turns on just the curves
// it is about. The graphs themselves change only at the next BuildBodeGraphs.
void HideAll(CDocDat& d)
{
    d.m_values.showG = d.m_values.showK = 0;
    d.m_values.showLoop.fill(0);
    d.m_values.additionalShow.fill(0);
}

// Both helpers return a reference into the active record, so a test can keep it over several
// builds and read the newest result. The tests set their flags on m_outerRecord, which works as
// long as that is the active record.
CGrafi& Mag(CCtrolDoc& doc) { return doc.GetActiveDocDat()->m_graphs[CDocDat::kGraphBodeMagnitude]; }
CGrafi& Phase(CCtrolDoc& doc) { return doc.GetActiveDocDat()->m_graphs[CDocDat::kGraphBodePhase]; }

// The name the plant's filled graph set gives the first curve of a function id.
CString SetName(CCtrolDoc& doc, int id)
{
    CGraphicsSetData set;
    CDocDat& d = doc.m_outerRecord;
    FillBodeGraphics(set, *d.GetPlant(), 10, d.m_dat.fmin, d.m_dat.fmax);
    FillBodeGraphicsWithDesign(set, *d.GetPlant(), &d, &doc.m_innerRecord, 10, d.m_dat.fmin, d.m_dat.fmax);
    const int c = set.FindFunction(0, id);
    return c < 0 ? CString("<none>") : set.getName(0, c);
}

// With the same four curves shown, the title reads G, R, Rz, A while the series are G, A, R, Rz.
// Code that picks a series by its place in the title would therefore take the wrong curve.
TEST(BodePanels, TitleFollowsTheSymbolOrderWhileSeriesFollowTheCurveTable)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    HideAll(d);
    d.m_values.showG = 1;
    d.m_values.showLoop[V::kShowA] = 1;
    d.m_values.showLoop[V::kShowR] = 1;
    d.m_values.showLoop[V::kShowDigitalR] = 1;
    // The digital curves are those of a compensator run digitally.
    d.m_compensator.m_digital = 1;
    // The argument is the number of points per curve, checked below. A result of 1 means the
    // graphs were built; the tests further down expect 0 when nothing is shown or the count is
    // refused.
    ASSERT_EQ(doc->BuildBodeGraphs(40), 1);

    CGrafi& mag = Mag(*doc);
    CGrafi& ph = Phase(*doc);
    EXPECT_EQ(mag.getTitle(), CString("G, R, Rz, A (dB) vs frequency"));
    EXPECT_EQ(ph.getTitle(), CString("G, R, Rz, A (deg) vs frequency"));
    EXPECT_EQ(mag.getPtrEjeY()->getTitle(), CString("G, R, Rz, A (dB)"));
    EXPECT_EQ(ph.getPtrEjeY()->getTitle(), CString("G, R, Rz, A (deg)"));
    ASSERT_EQ(mag.getnNumFuncis(), 4);
    ASSERT_EQ(ph.getnNumFuncis(), 4);
    // G and A come from the plant's set, then R and Rz are computed.
    EXPECT_EQ(mag.getPtrFunci(0)->getName(), SetName(*doc, 1));
    // The set may hold this curve under id 39 or id 48, so 39 is tried first and 48 is used if it
    // is missing.
    const CString aName = SetName(*doc, 39) == CString("<none>") ? SetName(*doc, 48) : SetName(*doc, 39);
    EXPECT_EQ(mag.getPtrFunci(1)->getName(), aName);
    EXPECT_EQ(mag.getPtrFunci(2)->getName(), CString("R(s)(dB)"));
    EXPECT_EQ(ph.getPtrFunci(2)->getName(), CString("R(s)phase"));
    EXPECT_EQ(mag.getPtrFunci(2)->getColor(), 0xFF0000u);
    EXPECT_EQ(mag.getPtrFunci(3)->getName(), CString("R(s)(dB)"));
    EXPECT_EQ(ph.getPtrFunci(3)->getName(), CString("R(z)(deg)"));
    EXPECT_EQ(mag.getPtrFunci(3)->getColor(), 0xFF9696u);
    for (int k = 2; k < 4; ++k) EXPECT_EQ(mag.getPtrFunci(k)->getTipoGraf(), 21);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(mag.getPtrFunci(k)->getnNumPoints(), 40) << k;

    // The computed grid runs from fmin to exactly fmax.
    EXPECT_EQ(mag.getPtrFunci(2)->getx(0), 10.0);
    // The comparison is exact, so an end point that carries the rounding of a logarithmic step
    // would fail here.
    EXPECT_EQ(mag.getPtrFunci(2)->getx(39), 1e6);

    // Styling of the Bode row, lines and paint flag.
    for (CGrafi* g : {&mag, &ph}) {
        EXPECT_EQ(g->GetClientAreaMinSize(), CSize(150, 100));
        EXPECT_EQ(g->getPtrEjeX()->m_size, 400);
        EXPECT_EQ(g->getPtrEjeY()->m_size, 300);
        EXPECT_EQ(g->getPtrEjeY()->IsLog(), 0);
        int x = 0, y = 0, t = 0, b = 0, l = 0, r = 0;
        g->getMargPrint(&x, &y);
        g->getMargenes(&t, &b, &l, &r);
        // Six margins are compared as one vector, so a failure prints them all together.
        EXPECT_EQ(std::vector<int>({x, y, t, b, l, r}), std::vector<int>({300, 200, 35, 45, 70, 5}));
        EXPECT_EQ(g->getPeriBkColor(), RGB(240, 240, 240));
        EXPECT_EQ(g->getBkColor(), 0xFFFFFFu);
        EXPECT_EQ(g->getAxesColor(), 0u);
        EXPECT_EQ(g->getDivMayorColor(), 0x969696u);
        EXPECT_EQ(g->getDivMenorColor(), 0xF0F0F0u);
        EXPECT_EQ(g->PaintInClientArea(), 1);
        EXPECT_EQ(g->IsPaintEnable(), 1);
        // An assertion, not an expectation: the checks after the loop index element 0 of both
        // graphs.
        ASSERT_EQ(g->m_horzLines.size(), 1u);
    }
    EXPECT_EQ(mag.m_horzLines[0].pos, 0.0);
    EXPECT_EQ(mag.m_horzLines[0].label, CString("0 dB"));
    // Phase margin is read against -180 degrees, as gain margin is read against 0 dB, so each
    // graph gets its own reference line. The degree mark in the label is a single Latin-1 byte,
    // where UTF-8 would need two.
    EXPECT_EQ(ph.m_horzLines[0].pos, -180.0);
    EXPECT_EQ(ph.m_horzLines[0].label, CString("-180\xBA"));
    // T hidden: no crossover line, no markers.
    EXPECT_TRUE(mag.m_vertLines.empty());
    EXPECT_TRUE(mag.m_puntos.empty());
}

TEST(BodePanels, ZiSeriesComesBeforeZiOlWhileTheTitleListsZiOlFirst)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    HideAll(d);
    d.m_values.additionalShow[V::kShowZi] = 1;
    d.m_values.additionalShow[V::kShowZiOl] = 1;
    ASSERT_EQ(doc->BuildBodeGraphs(20), 1);
    EXPECT_EQ(Mag(*doc).getTitle(), CString("Zi_ol, Zi (dB) vs frequency"));
    ASSERT_EQ(Mag(*doc).getnNumFuncis(), 2);
    // As with the curve A above, two ids are possible, here 47 and then 53.
    const CString zi = SetName(*doc, 47) == CString("<none>") ? SetName(*doc, 53) : SetName(*doc, 47);
    EXPECT_EQ(Mag(*doc).getPtrFunci(0)->getName(), zi);
    // The buck's set has no Zi_ol (function 8): its series stays empty.
    ASSERT_EQ(SetName(*doc, 8), CString("<none>"));
    // A curve without data still takes its place in both graphs, which is why the count above is 2
    // and not 1.
    EXPECT_EQ(Mag(*doc).getPtrFunci(1)->getnNumPoints(), 0);
    EXPECT_EQ(Phase(*doc).getPtrFunci(1)->getnNumPoints(), 0);
    EXPECT_GT(Mag(*doc).getPtrFunci(0)->getnNumPoints(), 0);
}

// A build can return 0 in two ways that must not be mixed up. With nothing to show it empties both
// graphs and turns painting off; with an unusable point count it leaves the last good graphs
// alone.
TEST(BodePanels, NothingShownEmptiesBothGraphs)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    d.m_values.showG = 1;
    ASSERT_EQ(doc->BuildBodeGraphs(20), 1);
    HideAll(d);
    EXPECT_EQ(doc->BuildBodeGraphs(20), 0);
    EXPECT_EQ(Mag(*doc).getnNumFuncis(), 0);
    EXPECT_EQ(Phase(*doc).getnNumFuncis(), 0);
    EXPECT_EQ(Mag(*doc).IsPaintEnable(), 0);
    // Fewer than 2 points: refused, the graphs as they were.
    d.m_values.showG = 1;
    // A good build first, so that the refusals below have a graph to preserve.
    ASSERT_EQ(doc->BuildBodeGraphs(20), 1);
    EXPECT_EQ(doc->BuildBodeGraphs(1), 0);
    EXPECT_EQ(Mag(*doc).getnNumFuncis(), 1);
    // So is a count from a damaged file, through the refresh as well.
    EXPECT_EQ(doc->BuildBodeGraphs(2147483647), 0);
    // The largest 32-bit int: adding one to it overflows, and taking it at its word would ask for
    // billions of points. RefreshGraphs gets its counts from these fields and not from an
    // argument, so the limit has to hold on that path too.
    d.m_values.bodePoints = 2147483647;
    d.m_values.nyquistPoints = 2147483647;
    doc->RefreshGraphs();
    EXPECT_EQ(Mag(*doc).getnNumFuncis(), 1);
    // Still the 20 points of the last build that was accepted.
    EXPECT_EQ(Mag(*doc).getPtrFunci(0)->getnNumPoints(), 20);
}

// Imported curves alone are enough for a build to succeed, but they add no symbol to the title.
// The list in front of the unit is then empty and the title starts with a space.
TEST(BodePanels, MergedGenericCurvesAloneGiveAnEmptySymbolList)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    HideAll(d);
    d.m_values.additionalShow[V::kShowImported] = 1;
    // A phase that wraps from -170 to +170 degrees is drawn unwrapped.
    const double f[3] = {10, 100, 1000}, m[3] = {0, -3, -20}, p[3] = {-150, -170, 170};
    CFunMer a, b, t;
    ASSERT_TRUE(a.Set(CString("a"), CString(), CFunMer::kGeneric, 0x123456, 3, f, m, p));
    ASSERT_TRUE(b.Set(CString("b"), CString(), CFunMer::kGeneric, 0x654321, 3, f, m, p));
    ASSERT_TRUE(t.Set(CString("t"), CString(), CFunMer::kT, 0x111111, 3, f, m, p));
    // The T curve is stored between the two generic ones, so the colours checked below show that
    // it is skipped and that the others keep their order.
    d.m_mergedCurves.AddFunMer(a);
    d.m_mergedCurves.AddFunMer(t); // its curve T is hidden: not drawn
    d.m_mergedCurves.AddFunMer(b);
    ASSERT_EQ(doc->BuildBodeGraphs(20), 1);
    CGrafi& mag = Mag(*doc);
    CGrafi& ph = Phase(*doc);
    EXPECT_EQ(mag.getTitle(), CString(" (dB) vs frequency"));
    EXPECT_EQ(ph.getTitle(), CString(" (deg) vs frequency"));
    ASSERT_EQ(mag.getnNumFuncis(), 2);
    EXPECT_EQ(mag.getPtrFunci(0)->getColor(), 0x123456u);
    EXPECT_EQ(mag.getPtrFunci(1)->getColor(), 0x654321u);
    EXPECT_EQ(mag.getPtrFunci(0)->getName(), CString());
    EXPECT_EQ(mag.getPtrFunci(0)->getTipoGraf(), 20);
    // The step from -170 to 170 is 340 degrees, more than half a turn, so 360 is taken off: 170 -
    // 360 = -190. The magnitude of the same point stays at -20.
    EXPECT_EQ(ph.getPtrFunci(1)->gety(2), -190.0);
    EXPECT_EQ(mag.getPtrFunci(1)->gety(2), -20.0);
    // The stored curve keeps what was read.
    EXPECT_EQ(d.m_mergedCurves.getFunMerPtr(2)->GetPhase(2), 170.0);

    // With T shown the kind-5 curve follows T's series.
    d.m_values.showLoop[V::kShowT] = 1;
    ASSERT_EQ(doc->BuildBodeGraphs(20), 1);
    // The computed T, the imported T curve, then the two generic ones. The imported T moves ahead
    // of a although it was added after it.
    ASSERT_EQ(mag.getnNumFuncis(), 4);
    EXPECT_EQ(mag.getTitle(), CString("T (dB) vs frequency"));
    EXPECT_EQ(mag.getPtrFunci(1)->getColor(), 0x111111u);
    EXPECT_EQ(mag.getPtrFunci(2)->getColor(), 0x123456u);
}

// R(s) of the Type 3 network: input branch R11 parallel to R1 + 1/(sC1), feedback R2 + 1/(sC2)
// parallel to 1/(sC3); the compensator's gain is Zf/Zi without the inverting sign.
std::complex<double> Type3(const CDocDat& d, double f)
{
    // R11 is read from the compensator and the other parts from m_ccc, so the result is right only
    // while both describe the same network. The frequency is in hertz, hence the factor 2π in s.
    const Ccc& c = d.m_ccc;
    const double R11 = d.m_compensator.m_R11;
    const std::complex<double> s(0, 2 * kPi * f);
    const std::complex<double> zi = 1.0 / (1.0 / R11 + 1.0 / (c.R1 + 1.0 / (s * c.C1)));
    const std::complex<double> a = c.R2 + 1.0 / (s * c.C2), b = 1.0 / (s * c.C3);
    // Divides by C3, so a caller must make sure it is not zero, as the test below does before it
    // starts.
    const std::complex<double> zf = a * b / (a + b);
    return zf / zi;
}

TEST(BodePanels, ComputedKRAndKRAgreeWithTheNetworkEvaluatedByHand)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    ASSERT_GT(d.m_ccc.C3, 0.0);
    HideAll(d);
    d.m_values.showK = 1;
    d.m_values.showLoop[V::kShowR] = 1;
    d.m_values.showLoop[V::kShowKR] = 1;
    constexpr int n = 60;
    ASSERT_EQ(doc->BuildBodeGraphs(n), 1);
    EXPECT_EQ(Mag(*doc).getTitle(), CString("K, R, KR (dB) vs frequency"));
    ASSERT_EQ(Mag(*doc).getnNumFuncis(), 3);
    // K is a flat gain: 2.5/3.3 = 0.7576, which is -2.41 dB at every frequency, with no phase.
    const double k = 2.5 / 3.3;
    for (int i = 0; i < n; ++i) {
        // Rebuilds the expected grid: five decades in n - 1 equal logarithmic steps, from 10 Hz at
        // i = 0 to 1 MHz at i = 59.
        const double f = std::pow(10.0, 1 + i * 5.0 / (n - 1));
        const std::complex<double> r = Type3(d, f);
        // One row per series in drawing order K, R, KR, each with magnitude in dB and phase in
        // degrees. K is real and positive, so it shifts the magnitude of R and leaves its phase
        // alone. std::arg answers within -180 to 180, so the comparison needs the drawn phase to
        // stay in that range.
        const double want[3][2] = {{20 * std::log10(k), 0.0},
                                   {20 * std::log10(std::abs(r)), std::arg(r) * 180 / kPi},
                                   {20 * std::log10(k * std::abs(r)), std::arg(r) * 180 / kPi}};
        for (int s = 0; s < 3; ++s) {
            const CFunci* m = Mag(*doc).getPtrFunci(s);
            const CFunci* p = Phase(*doc).getPtrFunci(s);
            EXPECT_NEAR(m->getx(i), f, 1e-12 * f);
            // Compared as linear magnitudes and as phases, to 1e-12 relative.
            const double gotLin = std::pow(10.0, m->gety(i) / 20), wantLin = std::pow(10.0, want[s][0] / 20);
            EXPECT_NEAR(gotLin, wantLin, 1e-12 * wantLin) << s << " " << f;
            // The floor of 1 turns the tolerance into an absolute 1e-12 degrees for small phases.
            // Without it the expected 0 of K would allow no deviation at all.
            EXPECT_NEAR(p->gety(i), want[s][1], 1e-12 * std::max(1.0, std::fabs(want[s][1]))) << s << " " << f;
        }
    }
    EXPECT_EQ(Mag(*doc).getPtrFunci(1)->getColor(), 0xFF0000u);
    EXPECT_EQ(Mag(*doc).getPtrFunci(0)->getColor(), 0xFFu);
    EXPECT_EQ(Mag(*doc).getPtrFunci(2)->getColor(), 0x800000u);
    EXPECT_EQ(Phase(*doc).getPtrFunci(2)->getName(), CString("KR(s)phase"));
}

// A digital curve repeats itself mirrored above half the sampling frequency: it ends there when
// the range reaches beyond, on n points of its own, and at fmax otherwise.
TEST(BodePanels, DigitalCurvesEndAtHalfTheSamplingFrequency)
{
    constexpr int n = 50;
    // Half the sampling frequency is 200 kHz, 150 kHz and 75 kHz against an fmax of 100 kHz. The
    // first two cases must therefore end at fmax, and only the last at its own 75 kHz.
    for (double fsOverFmax : {4.0, 3.0, 1.5}) {
        SCOPED_TRACE(fsOverFmax);
        auto doc = MakeBuckDocument();
        CDocDat& d = doc->m_outerRecord;
        d.m_dat.fmax = 1e5;
        const double fs = fsOverFmax * 1e5;
        // The sampling frequency is held in two places, and both are set so that they agree
        // whichever one a calculation reads.
        d.m_compensator.m_fs = fs;
        d.m_compensator.m_digitalParams[7] = fs;
        d.m_compensator.m_digital = 1;
        HideAll(d);
        d.m_values.showLoop[V::kShowDigitalR] = 1;
        d.m_values.showLoop[V::kShowDigitalT] = 1;
        d.m_values.showLoop[V::kShowDigitalCL] = 1;
        ASSERT_EQ(doc->BuildBodeGraphs(n), 1);
        // The title lists the curves (and says whether the loop as it runs digitally is stable).
        EXPECT_EQ(Mag(*doc).getTitle().Left(29), CString("Rz, Tz, CLz (dB) vs frequency"));
        const double top = std::min(1e5, fs / 2);
        for (int s = 0; s < 3; ++s) {
            for (const CFunci* c : {Mag(*doc).getPtrFunci(s), Phase(*doc).getPtrFunci(s)}) {
                ASSERT_EQ(c->getnNumPoints(), n) << s;
                // The end must be met exactly, while the start may carry rounding.
                EXPECT_EQ(c->getx(n - 1), top) << s;
                EXPECT_NEAR(c->getx(0), d.m_dat.fmin, 1e-12 * d.m_dat.fmin) << s;
                // Log-spaced between.
                EXPECT_NEAR(c->getx(1) / c->getx(0), std::pow(top / d.m_dat.fmin, 1.0 / (n - 1)), 1e-9) << s;
            }
        }
        EXPECT_EQ(Mag(*doc).getPtrFunci(2)->getName(), CString("CL(z)(dB)"));
        EXPECT_EQ(Phase(*doc).getPtrFunci(1)->getName(), CString("T(z)(deg)"));
        EXPECT_EQ(Phase(*doc).getPtrFunci(2)->getColor(), 0x9E9ED4u);
        EXPECT_EQ(Mag(*doc).getPtrFunci(2)->getColor(), 0x9E9ED4u);
    }
}

TEST(BodePanels, PhaseTranslationsAndImposedPhaseLimits)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    HideAll(d);
    d.m_values.showLoop[V::kShowT] = 1;
    d.m_values.showLoop[V::kShowR] = 1;
    ASSERT_EQ(doc->BuildBodeGraphs(30), 1);
    // Copies, because the next builds refill the series and these are the untranslated curves to
    // compare with. R is series 0 and T series 1.
    const CFunci t0 = *Phase(*doc).getPtrFunci(1);
    const CFunci r0 = *Phase(*doc).getPtrFunci(0);
    // The translation is looked up by curve, not by the position of the series: T is drawn as
    // series 1 but has entry 6.
    doc->m_phaseTranslation[6] = 360; // T
    doc->m_phaseTranslation[2] = 0;   // R: none
    ASSERT_EQ(doc->BuildBodeGraphs(30), 1);
    for (int i = 0; i < 30; ++i) {
        // The whole curve moves by the same 360 degrees, while its frequencies stay as they were.
        EXPECT_EQ(Phase(*doc).getPtrFunci(1)->gety(i), t0.gety(i) + 360) << i;
        EXPECT_EQ(Phase(*doc).getPtrFunci(0)->gety(i), r0.gety(i)) << i;
        EXPECT_EQ(Mag(*doc).getPtrFunci(1)->getx(i), t0.getx(i));
    }

    // The flag puts the two limits in force. Clearing it further down brings the automatic scale
    // back even though the limits are still stored.
    doc->m_phaseReadoutSet = true;
    doc->m_phaseReadout = -270;
    doc->m_phaseReadout2 = 0;
    ASSERT_EQ(doc->BuildBodeGraphs(30), 1);
    double xMin, xMax, xMa, xMi, yMin, yMax, yMa, yMi;
    Phase(*doc).getMinMaxDivmayDivmen(&xMin, &xMax, &xMa, &xMi, &yMin, &yMax, &yMa, &yMi);
    // The imposed limits, rounded to a scale as the library rounds any range.
    double wantMin, wantMax, wantMajor, wantMinor;
    // The expected scale comes from the same rounding routine, so the test does not depend on
    // which round numbers it picks. The lower end may move beyond -270 but must not cut it off.
    CGrafi::CalculaEscala(-270, 0, &wantMin, &wantMax, &wantMajor, &wantMinor, 0);
    EXPECT_EQ(yMin, wantMin);
    EXPECT_EQ(yMax, wantMax);
    EXPECT_LE(yMin, -270.0);
    EXPECT_EQ(yMax, 0.0);
    doc->m_phaseReadoutSet = false;
    ASSERT_EQ(doc->BuildBodeGraphs(30), 1);
    double autoMin, autoMax;
    Phase(*doc).getMinMaxDivmayDivmen(&xMin, &xMax, &xMa, &xMi, &autoMin, &autoMax, &yMa, &yMi);
    // The counter-check: left to itself the scale does not end at 0, so the 0 found above did come
    // from the imposed limit.
    EXPECT_NE(autoMax, 0.0);
    // The magnitude graph keeps its own scale: it spans the magnitudes, well above 0 dB.
    Mag(*doc).getMinMaxDivmayDivmen(&xMin, &xMax, &xMa, &xMi, &yMin, &yMax, &yMa, &yMi);
    EXPECT_GT(yMax, 20.0);
}

TEST(BodePanels, CrossoverLineAndCompensatorMarkersInTheClosedRange)
{
    auto doc = MakeBuckDocument();
    CDocDat& d = doc->m_outerRecord;
    HideAll(d);
    d.m_values.showLoop[V::kShowT] = 1;
    // fz1 at fmin, fz2 at fmax, fp1 above, fp2 inside, fi below.
    d.m_values.savedManualFreqs = {10.0, 1e6, 1.5e6, 30000.0, 5.0};
    ASSERT_EQ(doc->BuildBodeGraphs(30), 1);
    CGrafi& mag = Mag(*doc);
    ASSERT_EQ(mag.m_vertLines.size(), 1u);
    EXPECT_EQ(mag.m_vertLines[0].pos, d.m_dat.getFc());
    ASSERT_EQ(Phase(*doc).m_vertLines.size(), 1u);
    // The phase graph gets the crossover line but no markers.
    EXPECT_TRUE(Phase(*doc).m_puntos.empty());
    ASSERT_EQ(mag.m_puntos.size(), 3u);
    // Markers keep the order of the stored frequencies and are not sorted, so 1e6 comes before
    // 30000.
    const double xs[3] = {10.0, 1e6, 30000.0};
    const int styles[3] = {0, 1, 1};
    // COLORREF keeps red in the low byte: 0xFFFF is yellow, for the two zeros, and 0xFF is red,
    // for the pole. The style tells the first of a kind from the second, so fp2 has style 1
    // although fp1 is not drawn.
    const COLORREF colours[3] = {0xFFFF, 0xFFFF, 0xFF};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mag.m_puntos[i].x, xs[i]);
        // On T in dB, T evaluated by the loop record.
        EXPECT_NEAR(mag.m_puntos[i].y, 20 * std::log10(d.GetTMod(xs[i])), 1e-9);
        EXPECT_EQ(mag.m_puntos[i].style, styles[i]);
        EXPECT_EQ(mag.m_puntos[i].color, colours[i]);
    }
    // All five outside: the crossover line alone.
    d.m_values.savedManualFreqs = {1.0, 2.0, 2e6, 3e6, 0.0};
    ASSERT_EQ(doc->BuildBodeGraphs(30), 1);
    EXPECT_EQ(mag.m_vertLines.size(), 1u);
    EXPECT_TRUE(mag.m_puntos.empty());
}

// Power drawn from a single-phase line pulsates at twice the line frequency, and the extra
// vertical line marks that point: 100 Hz on a 50 Hz line, 120 Hz on a 60 Hz one.
TEST(BodePanels, TwiceTheLineFrequencyOnlyForTheResistiveBoostPfcOnTheMains)
{
    struct Case {
        int plantType;
        double fline;
        bool line;
    };
    // The third case keeps the plant and changes the frequency to one that is neither 50 nor 60
    // Hz. The last keeps 60 Hz and changes the plant type. Each condition is thus shown to matter
    // by itself.
    const Case cases[] = {{52, 50.0, true}, {52, 60.0, true}, {52, 55.0, false}, {53, 60.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fline);
        auto doc = std::make_unique<CCtrolDoc>();
        doc->m_designType = CCtrolDoc::kDesignPfc;
        std::unique_ptr<CPlant> plant(CreatePlant(c.plantType));
        ASSERT_TRUE(plant);
        // Type and line frequency are set before the plant is handed to the record, so the record
        // gets them with it.
        plant->m_type = c.plantType;
        plant->m_fline = c.fline;
        // The plant goes into the inner record, while the flags, the range and the imported curve
        // are set on the outer one.
        doc->m_innerRecord.SetPlant(*plant);
        CDocDat& d = doc->m_outerRecord;
        HideAll(d);
        d.m_dat.fmin = 1, d.m_dat.fmax = 1e4;
        const double f[2] = {1, 1e4}, m[2] = {0, -10}, p[2] = {0, -90};
        CFunMer g;
        ASSERT_TRUE(g.Set(CString(), CString(), CFunMer::kGeneric, 0, 2, f, m, p));
        // A plain imported curve over the whole range is all that is shown. It lets the build
        // succeed without a designed loop, so the vertical line can be checked alone.
        d.m_mergedCurves.AddFunMer(g);
        d.m_values.additionalShow[V::kShowImported] = 1;
        ASSERT_EQ(doc->BuildBodeGraphs(20), 1);
        for (CGrafi* gr : {&Mag(*doc), &Phase(*doc)}) {
            // Both graphs carry the line. The size is asserted before element 0 is read, and the
            // cases without a line stop at the continue.
            ASSERT_EQ(gr->m_vertLinesG.size(), c.line ? 1u : 0u);
            if (!c.line) continue;
            EXPECT_EQ(gr->m_vertLinesG[0].x, 2 * c.fline);
            EXPECT_EQ(gr->m_vertLinesG[0].penStyle, 1);
            EXPECT_EQ(gr->m_vertLinesG[0].penWidth, 2);
            EXPECT_EQ(gr->m_vertLinesG[0].color, 0x9BFFu);
        }
    }
}

} // namespace
