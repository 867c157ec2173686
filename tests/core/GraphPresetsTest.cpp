/*
 * Pins down the preset functions that add ready-made graphs and curves to a CGraphicsSetData.
 * Tables pair each preset with its expected id, texts and style, and one loop per table runs the
 * preset on a fresh set and reads the result back through the getters. The presets return the
 * index of what they added, and the tests put other graphs or curves in first so that a wrong
 * index or a wrong target graph shows. The remaining tests cover where catalogue curves go and
 * when their catalogue flag is carried over.
 */
#include "core/GraphPresets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One graph preset and the texts expected of the graph whose index it returns. For AddGraphsBode,
// which adds two graphs, the row therefore describes only the second, the phase graph.
struct GraphCase {
    const char* preset;
    int (*add)(CGraphicsSetData&);
    int id;
    const char* title;
    const char* xLabel;
    bool logX;
    const char* xUnits;
    const char* yLabel;
    const char* yUnits;
};

// Texts are Windows-1252: "\xBA" is the degree sign of the phase graph.
const GraphCase kGraphs[] = {
    {"AddGraphMagnitude", AddGraphMagnitude, 0, "Magnitude (dB) vs frequency", "Frequency (Hz)", true, "Hz",
     "Magnitude (dB)", "dB"},
    {"AddGraphsBode", AddGraphsBode, 1, "Phase (\xBA) vs frequency", "Frequency (Hz)", true, "Hz",
     "Phase (\xBA)", "\xBA"},
    {"AddGraphNyquist", AddGraphNyquist, 37, "Nyquist diagram", "Real", false, "", "Imaginary", ""},
    {"AddGraphSolutionMap", AddGraphSolutionMap, 38, "Phase margin vs Cross frequency", "Cross frequency(Hz)",
     true, "Hz", "Phase margin", ""},
    {"AddGraphTransients", AddGraphTransients, 40, "Transients", "Time(s)", false, "sec", "Vo(V)", "V"},
    {"AddGraphEMI", AddGraphEMI, 42, "Magnitude vs Frequency", "Frequency (Hz)", false, "Hz", "Magnitude (dBuV)",
     "dBuV"},
    {"AddGraphNichols", AddGraphNichols, 39, "|T| vs T(deg)", "T(deg)", false, "?unitsX", "T(dB)", "?unitsY"},
};

TEST(GraphPresets, GraphPresetsAddTheirGraphs)
{
    for (const GraphCase& c : kGraphs) {
        SCOPED_TRACE(c.preset);
        CGraphicsSetData set;
        set.AddGraphic(99, "", "", false, "", "", ""); // the presets append after what is there
        int g = c.add(set);
        // The returned index is that of the last graph added: with graph 99 already at index 0, a
        // single-graph preset gives 1 and AddGraphsBode gives 2.
        EXPECT_EQ(g, set.getNumGraphics() - 1);
        EXPECT_EQ(set.getGraphicId(g), c.id);
        EXPECT_EQ(set.getTitle(g), c.title);
        EXPECT_EQ(set.getXLabel(g), c.xLabel);
        EXPECT_EQ(set.isLogX(g), c.logX);
        EXPECT_EQ(set.getXUnits(g), c.xUnits);
        EXPECT_EQ(set.getYLabel(g), c.yLabel);
        EXPECT_EQ(set.getYUnits(g), c.yUnits);
        EXPECT_TRUE(set.isShown(g));
        // A graph preset adds no curves; those come from the separate AddFunction and
        // AddCatalogFunction calls.
        EXPECT_EQ(set.getNumFunctions(g), 0);
    }
}

// Covers the magnitude graph, which the table loop does not read for this preset. Later tests rely
// on this order, with index 0 for magnitude and 1 for phase.
TEST(GraphPresets, BodeGraphsComeMagnitudeFirst)
{
    CGraphicsSetData set;
    EXPECT_EQ(AddGraphsBode(set), 1);
    EXPECT_EQ(set.getGraphicId(0), 0);
    EXPECT_EQ(set.getTitle(0), "Magnitude (dB) vs frequency");
    EXPECT_EQ(set.getGraphicId(1), 1);
    // The unit has to be the single byte 0xBA; a UTF-8 degree sign of this kind would take two
    // bytes and fail the comparison.
    EXPECT_EQ(set.getYUnits(1).str(), std::string(1, static_cast<char>(0xBA)));
}

// The id passed in selects the texts and also becomes the id of the new graph, while the return
// value is its position in the set, here 0 for id 36.
TEST(GraphPresets, CatalogGraphTakesTheWaveGraphTexts)
{
    CGraphicsSetData set;
    EXPECT_EQ(AddCatalogGraph(set, 36), 0);
    EXPECT_EQ(set.getGraphicId(0), 36);
    EXPECT_EQ(set.getTitle(0), "Step Response");
    EXPECT_EQ(set.getXLabel(0), "Time (sec)");
    EXPECT_EQ(set.getXUnits(0), "sec");
    EXPECT_FALSE(set.isLogX(0));
    EXPECT_EQ(set.getYUnits(0), "V");
}

// One curve preset that takes the target graph, the number of points and the set, with the id and
// style expected of the curve.
struct CurveCase {
    const char* preset;
    int (*add)(int, int, CGraphicsSetData&);
    int type;
    const char* name;
    // A COLORREF is laid out as 0x00BBGGRR, so 0xFF0000 is blue and 0x000080 is a dark red.
    COLORREF color;
    int tipoGraf;
    int shade;
    COLORREF shadeColor;
};

const CurveCase kCurves[] = {
    {"AddFunctionFFT", AddFunctionFFT, 112, "FFT Result", 0xFF0000, 20, 0, 0},
    {"AddFunctionSummaryQP", AddFunctionSummaryQP, 113, "Summary Quasi-Peak", 0xFF00FF, 20, 0, 0},
    {"AddFunctionQuasiPeak", AddFunctionQuasiPeak, 114, "Quasi-Peak Detector", 0x00F000, 20, 0, 0},
    {"AddFunctionClassA", AddFunctionClassA, 115, "Class A (QP)", 0x008000, 20, 0, 0},
    {"AddFunctionClassB", AddFunctionClassB, 116, "Class B (QP)", 0x000080, 20, 0, 0},
    {"AddFunctionNyquist", AddFunctionNyquist, 117, "", 0xDEA133, 21, 0, 0},
    {"AddFunctionFMin", AddFunctionFMin, 118, "Lowest PhM", 0x00F000, 21, 2, 0xD2D2FF},
    {"AddFunctionFMax", AddFunctionFMax, 119, "Highest PhM", 0xF00000, 21, 1, 0xD2D2FF},
    {"AddFunctionF2", AddFunctionF2, 120, "Cond. stable PhM", 0x00A0FA, 11, 0, 0},
};

TEST(GraphPresets, FixedCurvesGoToTheGraphAsked)
{
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.preset);
        CGraphicsSetData set;
        for (int g = 0; g < 3; ++g) set.AddGraphic(g, "", "", false, "", "", "");
        // A curve already in graph 2 makes the expected index 1, so a preset that returned 0 or
        // restyled the first curve would fail.
        set.AddFunction(2, 1, "", 0, 21, 1);
        EXPECT_EQ(c.add(2, 100, set), 1);
        // Asking for graph 2 must leave graphs 0 and 1 empty.
        EXPECT_EQ(set.getNumFunctions(0) + set.getNumFunctions(1), 0);
        EXPECT_EQ(set.getFunctionId(2, 1), c.type);
        EXPECT_EQ(set.getName(2, 1), c.name);
        EXPECT_EQ(set.getColor(2, 1), c.color);
        EXPECT_EQ(set.getTipoGraf(2, 1), c.tipoGraf);
        EXPECT_EQ(set.getShade(2, 1), c.shade);
        EXPECT_EQ(set.getShadeColor(2, 1), c.shadeColor);
        // The new curve already has its full length, filled with zeros, before any data is written
        // to it.
        EXPECT_EQ(*set.getYptr(2, 1), std::vector<double>(100, 0.0));
    }
}

// These presets take no graph index, only the number of points and the set.
struct TransientCase {
    const char* preset;
    int (*add)(int, CGraphicsSetData&);
    int type;
    const char* name;
    COLORREF color;
};

// Each Aux curve follows its main curve with the next id, no name and a paler shade of the same
// colour: 0x0000FF is red and 0xA0A0FF a light red.
const TransientCase kTransients[] = {
    {"AddFunctionReferenceStep", AddFunctionReferenceStep, 106, "ReferenceStep", 0x0000FF},
    {"AddFunctionReferenceStepAux", AddFunctionReferenceStepAux, 107, "", 0xA0A0FF},
    {"AddFunctionOutputCurrent", AddFunctionOutputCurrent, 108, "OutputCurrent", 0xFF0000},
    {"AddFunctionOutputCurrentAux", AddFunctionOutputCurrentAux, 109, "", 0xFFA0A0},
    {"AddFunctionInputVoltage", AddFunctionInputVoltage, 110, "InputVoltage", 0xFF00FF},
    {"AddFunctionInputVoltageAux", AddFunctionInputVoltageAux, 111, "", 0xFFA0FF},
};

TEST(GraphPresets, TransientCurvesGoToGraphZero)
{
    for (const TransientCase& c : kTransients) {
        SCOPED_TRACE(c.preset);
        CGraphicsSetData set;
        AddGraphTransients(set);
        // The second graph tells graph 0 apart from the last graph: a preset that appended to the
        // last one would put its curve in graph 1.
        AddGraphTransients(set);
        EXPECT_EQ(c.add(7, set), 0);
        EXPECT_EQ(set.getNumFunctions(1), 0);
        EXPECT_EQ(set.getFunctionId(0, 0), c.type);
        EXPECT_EQ(set.getName(0, 0), c.name);
        EXPECT_EQ(set.getColor(0, 0), c.color);
        EXPECT_EQ(set.getTipoGraf(0, 0), 21);
        EXPECT_EQ(set.getXptr(0, 0)->size(), 7u);
    }
}

TEST(GraphPresets, NicholsCurveMarksTheCatalogFlagOnRequest)
{
    CGraphicsSetData set;
    AddGraphNichols(set);
    EXPECT_EQ(AddFunctionNichols(5, set, false), 0);
    // The last argument alone decides the flag: both calls add to the same graph, yet only the
    // curve added with true reads back as flagged.
    EXPECT_EQ(AddFunctionNichols(5, set, true), 1);
    EXPECT_EQ(set.getFunctionId(0, 1), 105);
    EXPECT_EQ(set.getName(0, 1), "|T| vs T(s) phase");
    EXPECT_EQ(set.getColor(0, 1), 0xFF00FFu);
    EXPECT_FALSE(set.getCatalogFlag(0, 0));
    EXPECT_TRUE(set.getCatalogFlag(0, 1));
}

TEST(GraphPresets, EquationAndExternalCurvesGoToBothBodeGraphs)
{
    CGraphicsSetData set;
    AddGraphsBode(set);
    // Three curves in both graphs make 3 the next index in each, so the single value returned by
    // the external preset holds for both.
    for (int i = 0; i < 3; ++i) AddCatalogFunctionBode(set, 1 + i, 10);
    EXPECT_EQ(AddFunctionExternal("meas.txt", 0x123456, 20, 4, set), 3);
    for (int g = 0; g < 2; ++g) {
        ASSERT_EQ(set.getNumFunctions(g), 4);
        // The function catalogue has no entry for ids 23 and 24, so name, colour and style have to
        // come from the arguments.
        EXPECT_EQ(set.getFunctionId(g, 3), 24);
        EXPECT_EQ(set.getName(g, 3), "meas.txt");
        EXPECT_EQ(set.getColor(g, 3), 0x123456u);
        EXPECT_EQ(set.getTipoGraf(g, 3), 20);
    }
    EXPECT_EQ(AddFunctionEquation("eq", 0x654321, 21, 4, set), 4);
    EXPECT_EQ(set.getFunctionId(0, 4), 23);
    EXPECT_EQ(set.getFunctionId(1, 4), 23);
}

TEST(GraphPresets, CatalogCurvesTakeTheCatalogStyleAndFlag)
{
    CGraphicsSetData set;
    AddGraphsBode(set);
    // 18 is the flagged second entry of G; 1 is G itself, unflagged; 61 draws 1 pixel wide.
    EXPECT_EQ(AddCatalogFunction(set, 18, 8), 0);
    // AddCatalogFunction adds to graph 0 only, so the phase graph stays empty.
    EXPECT_EQ(AddCatalogFunction(set, 1, 8), 1);
    EXPECT_EQ(set.getNumFunctions(1), 0);
    EXPECT_EQ(set.getName(0, 0), "G");
    EXPECT_EQ(set.getColor(0, 0), RGB(0, 240, 0));
    EXPECT_EQ(set.getTipoGraf(0, 0), 21);
    EXPECT_TRUE(set.getCatalogFlag(0, 0));
    EXPECT_FALSE(set.getCatalogFlag(0, 1));

    CGraphicsSetData bode;
    AddGraphsBode(bode);
    // The Bode variant adds the curve to both graphs and carries the flag to both: id 40 is
    // unflagged, id 19 flagged.
    EXPECT_EQ(AddCatalogFunctionBode(bode, 40, 8), 0);
    EXPECT_EQ(AddCatalogFunctionBode(bode, 19, 8), 1);
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(bode.getName(g, 0), "T");
        EXPECT_EQ(bode.getColor(g, 0), RGB(255, 0, 255));
        EXPECT_FALSE(bode.getCatalogFlag(g, 0));
        EXPECT_EQ(bode.getName(g, 1), "Gvv_ol");
        EXPECT_TRUE(bode.getCatalogFlag(g, 1));
    }

    // Bode graphs of unequal length (a magnitude-only curve added first): each graph's new curve
    // gets the flag, not the curve at the phase graph's index in the magnitude graph.
    CGraphicsSetData uneven;
    AddGraphsBode(uneven);
    AddCatalogFunction(uneven, 1, 8);
    // The magnitude graph now holds one curve and the phase graph none, so the new curve lands at
    // index 1 in the first and 0 in the second. The returned 0 is the phase graph's index; using
    // it for both graphs would flag the older curve.
    EXPECT_EQ(AddCatalogFunctionBode(uneven, 19, 8), 0);
    EXPECT_FALSE(uneven.getCatalogFlag(0, 0));
    EXPECT_TRUE(uneven.getCatalogFlag(0, 1));
    EXPECT_TRUE(uneven.getCatalogFlag(1, 0));

    // The last graph of the set receives the curve; the flag is not copied there.
    CGraphicsSetData waves;
    AddCatalogGraph(waves, 6);
    AddCatalogGraph(waves, 9);
    // The return value is the curve's index within the last graph, not the graph's index, hence 0
    // and then 1 while graph 0 stays empty.
    EXPECT_EQ(AddCatalogFunctionLast(waves, 61, 300), 0);
    EXPECT_EQ(AddCatalogFunctionLast(waves, 20, 300), 1);
    EXPECT_EQ(waves.getNumFunctions(0), 0);
    EXPECT_EQ(waves.getName(1, 0), "iL(A)");
    EXPECT_EQ(waves.getTipoGraf(1, 0), 20);
    EXPECT_FALSE(waves.getCatalogFlag(1, 1));
    EXPECT_EQ(waves.getXptr(1, 0)->size(), 300u);
}

} // namespace
