/*
 * Checks the document's own data and queries without running a dialog: the name tables, the values
 * of a new document, the reset of a loop record, and the lookups that depend on design type and
 * active loop. Most tests write m_designType, m_activeLoop and component kinds straight into a
 * fresh document, then ask a getter which record, curve, graph or voltage it picks. The status-bar
 * tests also design real loops with the loop fixtures and call UpdateStatusBar before reading the
 * panes, which are read through free functions and not through the document.
 */
#include "document/CtrolDoc.h"

#include "core/AppState.h"
#include "plants/Plant.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// One expected row of a name table: the id kept in the design and the text shown for it.
struct NameCase {
    int id;
    const char* name;
};

// Transcribed once from the name tables the input dialogs show, in their display order.
const NameCase kSensors[] = {{18, "Voltage divider"}, {19, "Embedded V.div."}, {20, "Current sensor"},
                             {21, "Hall effect sensor"}, {50, "Isolated V.sensor"}, {70, "Resistive sensor"},
                             {85, "Equation"}};
const NameCase kCompensators[] = {{17, "Type 2"}, {4, "Type 3"}, {30, "PI analog"}, {31, "Single pole"},
                                  {34, "Type 2_unatt"}, {35, "Type 3_unatt"}, {36, "PI_unatt"},
                                  {37, "Single pole_unatt"}, {56, "PI digital"}, {57, "PID digital"},
                                  {86, "Equation"}, {87, "Equation digital"}, {39, "PI"}};
const NameCase kMultipliers[] = {{61, "Multiplier"}, {62, "UC3854A Multiplier"}};

// N is deduced from the case array, so a row missing from either side shows up as a count
// mismatch. The sizes use ASSERT because the loop indexes both vectors; a failure leaves this
// helper only, and the calling test goes on with the next table.
template <size_t N>
void ExpectTable(const DocNameTable& table, const NameCase (&cases)[N])
{
    ASSERT_EQ(table.count, static_cast<int>(N));
    ASSERT_EQ(table.names.size(), N);
    ASSERT_EQ(table.ids.size(), N);
    for (size_t i = 0; i < N; ++i) {
        EXPECT_EQ(table.ids[i], cases[i].id) << i;
        EXPECT_EQ(table.names[i], CString(cases[i].name)) << i;
    }
}

TEST(CtrolDocNames, TablesInDisplayOrderAndLookups)
{
    auto doc = std::make_unique<CCtrolDoc>();
    ExpectTable(doc->m_sensorTable, kSensors);
    ExpectTable(doc->m_compensatorTable, kCompensators);
    ExpectTable(doc->m_multiplierTable, kMultipliers);

    EXPECT_EQ(doc->GetRegulatorComboName(4), CString("Type 3"));
    EXPECT_EQ(doc->GetMultiplierComboName(62), CString("UC3854A Multiplier"));
    // Both the sensor and the compensator tables hold an "Equation"; each lookup stays in its table.
    EXPECT_EQ(doc->GetSensorComboName(85), CString("Equation"));
    // 85 is the sensor table's "Equation"; the compensator table has its own under 86, so 85 is
    // unknown there.
    EXPECT_EQ(doc->GetRegulatorComboName(85), CString("Unknown"));
    // 4 and 61 are valid ids, but of a compensator and a multiplier, so the sensor lookup must not
    // find them.
    for (int id : {0, -1, 4, 61, 1000})
        EXPECT_EQ(doc->GetSensorComboName(id), CString("Unknown")) << id;
    EXPECT_EQ(doc->GetMultiplierComboName(18), CString("Unknown"));

    EXPECT_EQ(doc->GetSensorComboId(CString("Hall effect sensor")), 21);
    // The lookup by name is case-sensitive and answers -1 when nothing matches, also for a name
    // that belongs to another table.
    EXPECT_EQ(doc->GetSensorComboId(CString("hall effect sensor")), -1);
    EXPECT_EQ(doc->GetSensorComboId(CString("Type 3")), -1);
}

TEST(CtrolDocData, NewDocumentValues)
{
    auto doc = std::make_unique<CCtrolDoc>();
    EXPECT_EQ(doc->m_identifier, CString("QVL...._IDENTIF_0839292484_50"));
    // 29 characters is the length from which ParseFileVersion reads a version: 26 of fixed text,
    // an underscore and two digits, here 50.
    EXPECT_EQ(doc->m_identifier.GetLength(), 29);
    EXPECT_EQ(doc->m_designType, 0);
    EXPECT_EQ(doc->m_activeLoop, 0);
    // -1 means that no cursor curve is chosen; GetCursorCurve then falls back to the first curve
    // shown.
    EXPECT_EQ(doc->m_cursorCurve, -1);
    EXPECT_EQ(doc->m_simKeyword, CString("components"));
    EXPECT_EQ(doc->m_transientOffsetText, CString("0 m"));
    EXPECT_EQ(doc->m_transientScaleText, CString("1"));
    EXPECT_EQ(doc->m_fpgaPort, CString("com1"));
    EXPECT_EQ(doc->m_exportFmax, 999000.0);
    EXPECT_EQ(doc->m_spareRect.left, 100);
    EXPECT_EQ(doc->m_spareRect.bottom, 400);
    EXPECT_EQ(doc->m_solutionMapRect.right, 400);
    EXPECT_EQ(doc->m_inputReportRect.left, 10);
    EXPECT_EQ(doc->m_outputReportRect.right, 710);
    EXPECT_EQ(doc->m_completeDesignResults.options, (std::array<int, 3>{0, 1, 0}));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetViews().size(), 0u);
    // The report windows of a new design open at the top of the desktop and reach below it.
    EXPECT_GT(doc->m_inputReportRect.bottom, doc->m_inputReportRect.top);
}

TEST(CtrolDocData, ResetLoopRecordGivesTheNewDesignDefaults)
{
    auto doc = std::make_unique<CCtrolDoc>();
    CDocDat& r = doc->m_innerRecord;
    // Each field set here differs from its default, so the checks after the reset cannot pass on
    // values that were there from the start.
    r.m_values.showG = 1;
    r.m_values.showLoop[DocDatValues::kShowT] = 1;
    r.m_values.resultsReport = "old";
    r.m_values.savedManualFreqs = {1, 2, 3, 4, 5};
    r.m_values.refStepEnable = 1;
    r.m_values.designMethod = 2;
    r.m_values.kPlus = 9;
    r.m_values.manualFreqs = {1, 1, 1, 1, 1};
    r.m_compensator.m_type = 4;
    r.m_sensor.m_type = 18;
    r.GetPlant()->m_type = 3;
    doc->ResetLoopRecord(r);

    EXPECT_EQ(r.m_values.showG, 0);
    EXPECT_EQ(r.m_values.showLoop[DocDatValues::kShowT], 0);
    EXPECT_TRUE(r.m_values.resultsReport.IsEmpty());
    EXPECT_EQ(r.m_values.savedManualFreqs, (std::array<double, 5>{}));
    EXPECT_EQ(r.m_values.refStepEnable, 0);
    EXPECT_EQ(r.m_values.designMethod, 0);
    // Not everything goes back to zero: kPlus, the manual frequencies and the numbers of plot
    // points have defaults of their own.
    EXPECT_EQ(r.m_values.kPlus, 4.0);
    EXPECT_EQ(r.m_values.manualFreqs, (std::array<double, 5>{1500.0, 2500.0, 70000.0, 70000.0, 2000.0}));
    EXPECT_EQ(r.m_values.bodePoints, 300);
    EXPECT_EQ(r.m_values.nyquistPoints, 600);
    EXPECT_EQ(r.m_compensator.m_type, 0);
    EXPECT_EQ(r.m_sensor.m_type, 0);
    EXPECT_EQ(r.GetPlant()->m_type, 0);
    // The modulator is the plain gain 0.825 of kind 23: constant terms at the last position.
    EXPECT_EQ(r.m_modulator.m_type, 23);
    // The gain is the quotient of the two constant terms, 0.825 / 1.0; the neighbouring terms must
    // be 0 so that nothing depends on frequency.
    EXPECT_EQ(r.m_modulator.m_poly[2][4], 0.825);
    EXPECT_EQ(r.m_modulator.m_poly[3][4], 1.0);
    EXPECT_EQ(r.m_modulator.m_poly[2][3], 0.0);
    EXPECT_EQ(r.m_modulator.m_poly[3][3], 0.0);
}

TEST(CtrolDocAccess, ActiveRecordAndTitlesByTypeAndLoop)
{
    auto doc = std::make_unique<CCtrolDoc>();
    struct Case {
        int type, loop;
        int record; // 0 outer, 1 inner, -1 none
        const char* title;
    };
    // Types 1 and 5218 use the outer record whichever loop is active. Types 2 and 3 choose by
    // loop, and a loop other than 0 or 1 gives no record and no title. Types 0 and 105 still
    // answer the outer record but have an empty title.
    const Case cases[] = {
        {0, 0, 0, ""},
        {1, 0, 0, "Single loop"},
        {1, 1, 0, "Single loop"},
        {2, 0, 0, "DC-DC double loop (outer loop)"},
        {2, 1, 1, "DC-DC double loop (inner loop)"},
        {2, 2, -1, ""},
        {3, 0, 0, "AC-DC PFC double loop (outer loop)"},
        {3, 1, 1, "AC-DC PFC double loop (inner loop)"},
        {3, -1, -1, ""},
        {5218, 1, 0, "Peak current mode controlled"},
        {105, 0, 0, ""},
    };
    for (const Case& c : cases) {
        doc->m_designType = c.type;
        doc->m_activeLoop = c.loop;
        CDocDat* expected = c.record == 0 ? &doc->m_outerRecord : c.record == 1 ? &doc->m_innerRecord : nullptr;
        // The address is compared, so a copy with equal contents would not pass.
        EXPECT_EQ(doc->GetActiveDocDat(), expected) << c.type << "/" << c.loop;
        EXPECT_EQ(CCtrolDoc::GetDesignTypeTitle(c.type, c.loop), CString(c.title)) << c.type << "/" << c.loop;
        // Without an active record the report getters answer an empty text.
        doc->m_outerRecord.m_values.resultsReport = "outer";
        // The two records hold different texts, so the report shows which record was read.
        doc->m_innerRecord.m_values.resultsReport = "inner";
        EXPECT_EQ(doc->GetOutputReport(), CString(c.record == 0 ? "outer" : c.record == 1 ? "inner" : ""));
    }
    // The last case left the active loop at 0, yet for type 2 GetPlant answers the inner record's
    // plant. It does not follow the active loop as GetActiveDocDat does.
    doc->m_designType = 2;
    EXPECT_EQ(doc->GetPlant(), doc->m_innerRecord.GetPlant());
    doc->m_designType = 5218;
    EXPECT_EQ(doc->GetPlant(), doc->m_outerRecord.GetPlant());
}

// The length decides first: 26 characters mean version 1, 29 mean that the last two are converted,
// and the other lengths tried give -1. In a 29-character identifier, "7a" gives 7 because
// conversion stops at the letter, " 9" gives 9 because leading blanks are skipped, and "x0" gives
// 0.
TEST(CtrolDocAccess, ParseFileVersion)
{
    struct Case {
        const char* identifier;
        int version;
    };
    const Case cases[] = {
        {"QVL...._IDENTIF_0839292484_50", 50},
        {"QVL...._IDENTIF_0839292484_04", 4},
        {"QVL...._IDENTIF_0839292484", 1},   // 26 characters: the first files
        {"QVL...._IDENTIF_0839292484_5", -1}, // 28
        {"QVL...._IDENTIF_0839292484_500", -1},
        // The last two characters as a C integer conversion reads them.
        {"QVL...._IDENTIF_0839292484_7a", 7},
        {"QVL...._IDENTIF_0839292484_ 9", 9},
        {"QVL...._IDENTIF_0839292484_-3", -3},
        {"QVL...._IDENTIF_0839292484_x0", 0}, // no digits first
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCtrolDoc::ParseFileVersion(CString(c.identifier)), c.version) << c.identifier;
}

TEST(CtrolDocAccess, StatusBarFollowsTheActiveLoop)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = 2;
    CDocDat& outer = doc->m_outerRecord;
    CDocDat& inner = doc->m_innerRecord;
    // Records that hold no loop (no plant): the points stored in them are not shown as met, nor
    // the figures stored with them.
    outer.m_compensator.m_type = 4;
    inner.m_compensator.m_type = 17;
    outer.m_dat.setFc(1000.0);
    outer.m_dat.setGainMargin(12.0);
    outer.m_dat.setAttenuationFsw(-30.0);
    inner.m_dat.setFc(20000.0);
    inner.m_dat.setGainMargin(8.0);
    inner.m_dat.setAttenuationFsw(-20.0);
    // Both loops are tried because each record has its own stored figures, and neither set may
    // reach the panes.
    for (int loop : {0, 1}) {
        doc->m_activeLoop = loop;
        doc->UpdateStatusBar(TRUE);
        EXPECT_EQ(GetStatusFc(), kStatusNoValue) << loop;
        EXPECT_EQ(GetStatusPhM(), kStatusNoValue) << loop;
        EXPECT_EQ(GetStatusGM(), kStatusNoValue) << loop;
        EXPECT_EQ(GetStatusAtt(), kStatusNoValue) << loop;
    }

    // Designed loops: each shows its own crossing and its own attenuation at the switching
    // frequency (the outer loop's compensator attenuates the switching ripple too).
    dv::testing::VoltageModeBuckLoop(outer, 4, 20000, 60);
    // The design has to succeed before the panes are checked, as they are compared with the
    // crossing and the attenuation it produces.
    ASSERT_EQ(outer.CalculateRegulator(0, 0, nullptr), 1);
    // The inner loop is designed for 10 kHz and the outer for 20 kHz, so the crossing frequency
    // tells which record the panes were filled from.
    dv::testing::CurrentBuckLoop(inner, 17, 10000, 60);
    ASSERT_EQ(inner.CalculateRegulator(0, 0, nullptr), 1);
    doc->m_activeLoop = 1;
    doc->UpdateStatusBar(TRUE);
    // The crossing may be off by 0.5 %, which is 50 Hz at 10 kHz.
    EXPECT_NEAR(GetStatusFc(), 10000, 0.005 * 10000);
    EXPECT_NEAR(GetStatusAtt(), inner.m_dat.getAttenuationFsw(), 1e-9);
    doc->m_activeLoop = 0;
    doc->UpdateStatusBar(TRUE);
    EXPECT_NEAR(GetStatusFc(), 20000, 0.005 * 20000);
    EXPECT_NEAR(GetStatusAtt(), outer.m_dat.getAttenuationFsw(), 1e-9);
    // Were the two attenuations equal, the checks above could not tell one loop's value from the
    // other's.
    EXPECT_NE(inner.m_dat.getAttenuationFsw(), outer.m_dat.getAttenuationFsw());
    doc->m_designType = 3;
    doc->UpdateStatusBar(TRUE);
    EXPECT_NEAR(GetStatusFc(), 20000, 0.005 * 20000);
    doc->m_designType = 2;

    // An active loop that is neither 0 nor 1 has no record: every pane is emptied.
    doc->m_activeLoop = 7;
    doc->UpdateStatusBar(TRUE);
    EXPECT_EQ(GetStatusFc(), kStatusNoValue);
    EXPECT_EQ(GetStatusGM(), kStatusNoValue);

    doc->m_designType = 1;
    doc->m_activeLoop = 0;
    doc->UpdateStatusBar(TRUE);
    EXPECT_NEAR(GetStatusFc(), 20000, 0.005 * 20000);
    // FALSE empties the panes although the loop is still designed; the call with TRUE after it
    // fills them again, so the last check starts from panes that hold values.
    doc->UpdateStatusBar(FALSE);
    EXPECT_EQ(GetStatusFc(), kStatusNoValue);
    EXPECT_EQ(GetStatusAtt(), kStatusNoValue);
    doc->UpdateStatusBar(TRUE);
    // Without a compensator the record no longer holds a loop, so the phase margin must disappear
    // on the next update.
    outer.m_compensator.m_type = 0;
    outer.m_compensator.Clear();
    doc->UpdateStatusBar(TRUE);
    EXPECT_EQ(GetStatusPhM(), kStatusNoValue);
}

// A designed loop shows its own crossing, and a PI current loop, whose phase never reaches
// -180 degrees, a gain margin without bound (not an empty pane).
TEST(CtrolDocAccess, StatusBarOfADesignedLoopWithoutPhaseCrossover)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = 1;
    CDocDat& d = doc->m_outerRecord;
    // Kind 30 is the analog PI compensator, designed here for a crossing at 10 kHz.
    dv::testing::CurrentBuckLoop(d, 30, 10000, 60);
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    doc->UpdateStatusBar(TRUE);
    EXPECT_EQ(GetStatusGM(), kStatusUnbounded);
    EXPECT_NEAR(GetStatusFc(), 10000, 0.005 * 10000);
    EXPECT_TRUE(std::isfinite(GetStatusPhM()));
    // A failed design shows no margin at all.
    d.m_values.noSolution = 1;
    d.m_dat.setGainMargin(kStatusNoValue);
    doc->UpdateStatusBar(TRUE);
    EXPECT_EQ(GetStatusGM(), kStatusNoValue);
}

TEST(CtrolDocAccess, CursorCurveFallsBackToTheFirstShownCurve)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = 1;
    DocDatValues& v = doc->m_outerRecord.m_values;
    // With no curve shown there is nothing to fall back to, and the answer is -1.
    EXPECT_EQ(doc->GetCursorCurve(), -1);
    v.showLoop[DocDatValues::kShowT] = 1;
    v.additionalShow[DocDatValues::kShowZi] = 1;
    // 20 and 25 lie above the accepted range and -1 and -7 below it. In each case the answer is
    // the first curve shown, while the stored choice becomes -1: the fallback itself is not
    // remembered.
    for (int stored : {20, 25, -1, -7}) {
        doc->m_cursorCurve = stored;
        EXPECT_EQ(doc->GetCursorCurve(), 5) << stored; // T
        EXPECT_EQ(doc->m_cursorCurve, -1);
    }
    v.showLoop[DocDatValues::kShowT] = 0;
    EXPECT_EQ(doc->GetCursorCurve(), 16); // Zi
    // 19 is accepted as it stands, although the only curve shown at this point is 16. A stored
    // choice within range is not checked against the shown curves.
    doc->m_cursorCurve = 19;
    EXPECT_EQ(doc->GetCursorCurve(), 19);
}

TEST(CtrolDocAccess, GraphsByPanelAndDesignType)
{
    auto doc = std::make_unique<CCtrolDoc>();
    EXPECT_EQ(doc->GetGrafi(0), nullptr); // no design yet
    doc->m_designType = 2;
    doc->m_activeLoop = 1;
    EXPECT_EQ(doc->GetGrafi(0), &doc->m_innerRecord.m_graphs[CDocDat::kGraphBodeMagnitude]);
    EXPECT_EQ(doc->GetGrafi(2), &doc->m_innerRecord.m_graphs[CDocDat::kGraphNyquist]);
    // Type 2 has no graph for panels 3 and 4; a waveform graph for panel 4 appears only once the
    // type is 3.
    EXPECT_EQ(doc->GetGrafi(4), nullptr);
    EXPECT_EQ(doc->GetGrafi(3), nullptr);
    doc->m_designType = 3;
    // The active loop is still 1, yet the waveform comes from the outer record: panel 4 does not
    // follow the active loop.
    EXPECT_EQ(doc->GetGrafi(4), &doc->m_outerRecord.m_graphs[CDocDat::kGraphWaveform1]);
    doc->m_activeLoop = 5;
    EXPECT_EQ(doc->GetGrafi(1), nullptr);
    // Type 105 gives no graph even with loop 0, although GetActiveDocDat answers the outer record
    // for it.
    doc->m_designType = 105;
    doc->m_activeLoop = 0;
    EXPECT_EQ(doc->GetGrafi(0), nullptr);
}

TEST(CtrolDocAccess, ReferenceVoltageByCompensator)
{
    auto doc = std::make_unique<CCtrolDoc>();
    CDocDat& r = doc->m_outerRecord;
    r.m_sensor.m_type = 18;
    // The two values differ so that the result shows its source: 2.5 from the sensor or 1.25 from
    // the compensator.
    r.m_sensor.m_aux = 2.5;
    r.m_compensator.m_aux = 1.25;
    struct Case {
        int compensator;
        double vref;
    };
    // The kinds fall into three groups: 4, 17, 30, 31, 39 and 86 take the sensor's value, the
    // "_unatt" kinds 34 to 37 take the compensator's own, and the digital kinds 56, 57 and 87 give
    // 0, as does no compensator at all.
    const Case cases[] = {{4, 2.5}, {17, 2.5}, {30, 2.5}, {31, 2.5}, {39, 2.5}, {86, 2.5}, {34, 1.25},
                          {35, 1.25}, {36, 1.25}, {37, 1.25}, {56, 0.0}, {57, 0.0}, {87, 0.0}, {0, 0.0}};
    for (const Case& c : cases) {
        r.m_compensator.m_type = c.compensator;
        EXPECT_EQ(doc->GetReferenceVoltage(), c.vref) << c.compensator;
    }
    r.m_compensator.m_type = 4;
    r.m_sensor.m_type = 0; // no sensor loaded
    EXPECT_EQ(doc->GetReferenceVoltage(), 0.0);
}

TEST(CtrolDocAccess, DesignCaseQueries)
{
    auto doc = std::make_unique<CCtrolDoc>();
    CDocDat& r = doc->m_outerRecord;
    doc->m_designType = 1;
    r.GetPlant()->m_type = 3;
    r.m_sensor.m_type = 18;
    r.m_compensator.m_type = 4;
    doc->m_completeDesignDone = 1;
    // m_completeDesignFresh has not been touched yet, so this also shows that a new document
    // starts with it set.
    EXPECT_TRUE(doc->IsCompleteDesignCase());
    // Being done is not enough: with the fresh flag cleared, the same plant, sensor and
    // compensator no longer count as a complete design.
    doc->m_completeDesignFresh = 0;
    EXPECT_FALSE(doc->IsCompleteDesignCase());
    doc->m_completeDesignFresh = 1;
    r.GetPlant()->m_type = 4;
    EXPECT_FALSE(doc->IsCompleteDesignCase());
    r.GetPlant()->m_type = 32;
    r.m_compensator.m_type = 17;
    EXPECT_FALSE(doc->IsCompleteDesignCase());

    for (int type : {16, 26, 27, 2, 38}) {
        r.GetPlant()->m_type = type;
        EXPECT_TRUE(CCtrolDoc::IsTableOrEquationPlant(r)) << type;
    }
    r.GetPlant()->m_type = 3;
    EXPECT_FALSE(CCtrolDoc::IsTableOrEquationPlant(r));

    doc->m_designType = 3;
    // 31 and 37 are the two analog single-pole kinds, the second being the "_unatt" one; the PFC
    // type set above is needed as well.
    for (int c : {31, 37}) {
        r.m_compensator.m_type = c;
        EXPECT_TRUE(doc->IsPfcSinglePole()) << c;
    }
    r.m_compensator.m_type = 4;
    EXPECT_FALSE(doc->IsPfcSinglePole());
    // The plant is of kind 3 here, which is neither a table nor an equation, and the answer is -1.
    EXPECT_EQ(doc->GetUserPlantKind(), -1);
}

} // namespace
