/*
 * Adds graphs and curves of fixed kinds to a caller's graph set, supplying ids, texts, colours and
 * line styles and leaving the sample values to the caller. Graph functions end in AddGraphic and
 * curve functions in AddFunction, and the index that comes back is the handle for later setters.
 * Catalogue variants look up texts and style by id first. Curves address their graph by its
 * position in the set, so the graph has to be added before its curves.
 */
#include "core/GraphPresets.h"

#include "core/FunctionCatalog.h"

// "º" in the program's 8-bit code page.
#define DV_DEGREE "\xBA"

namespace {

// Curve style codes of the graph library's series used by the presets.
constexpr int kSquares = 11; // unjoined square markers
constexpr int kSolid1 = kLineSolid1;
constexpr int kSolid2 = kLineSolid2;

// The function id is both the catalogue key and the type stored in the curve. The catalogue flag
// is not copied here; callers that need it set it afterwards.
int addCatalogCurve(CGraphicsSetData& set, int g, int functionId, int points)
{
    return set.AddFunction(g, functionId, GetFunctionSymbol(functionId), GetFunctionColor(functionId),
                           GetFunctionAttribute(functionId), points);
}

// `side` is stored as the curve's shade code. The curve has to exist first, because the shade
// setters find it by graph and curve index.
int addShadedCurve(CGraphicsSetData& set, int g, int type, const char* name, COLORREF color,
                   int points, int side)
{
    int c = set.AddFunction(g, type, name, color, kSolid2, points);
    set.setShade(g, c, side);
    // COLORREF keeps red in its low byte, so 0xD2D2FF is red 255, green 210, blue 210: a pale red.
    set.setShadeColor(g, c, 0xD2D2FF);
    return c;
}

// Uses the ids 0 and 1 as positions, which holds only if the Bode graphs are the first two of the
// set. The result is the phase graph's index; it also fits the magnitude graph while both hold
// equally many curves.
int addBodePair(CGraphicsSetData& set, int type, const CString& name, COLORREF color, int tipoGraf,
                int points)
{
    set.AddFunction(kGraphBodeMagnitude, type, name, color, tipoGraf, points);
    return set.AddFunction(kGraphBodePhase, type, name, color, tipoGraf, points);
}

} // namespace

int AddGraphMagnitude(CGraphicsSetData& set)
{
    return set.AddGraphic(kGraphBodeMagnitude, "Magnitude (dB) vs frequency", "Frequency (Hz)", true,
                          "Hz", "Magnitude (dB)", "dB");
}

// Magnitude has to go first, into an empty set, so that the positions equal the ids 0 and 1 that
// the Bode curve functions use as indices.
int AddGraphsBode(CGraphicsSetData& set)
{
    AddGraphMagnitude(set);
    return set.AddGraphic(kGraphBodePhase, "Phase (" DV_DEGREE ") vs frequency", "Frequency (Hz)", true,
                          "Hz", "Phase (" DV_DEGREE ")", DV_DEGREE);
}

// The x axis must be linear: real parts can be negative, as at the critical point -1, and a
// logarithmic axis cannot show them.
int AddGraphNyquist(CGraphicsSetData& set)
{
    return set.AddGraphic(kGraphNyquist, "Nyquist diagram", "Real", false, "", "Imaginary", "");
}

int AddGraphSolutionMap(CGraphicsSetData& set)
{
    return set.AddGraphic(kGraphSolutionMap, "Phase margin vs Cross frequency", "Cross frequency(Hz)",
                          true, "Hz", "Phase margin", "");
}

// The id is 40, but the transient curves go to position 0, so this has to be the first graph of
// its set.
int AddGraphTransients(CGraphicsSetData& set)
{
    return set.AddGraphic(kGraphTransients, "Transients", "Time(s)", false, "sec", "Vo(V)", "V");
}

int AddGraphEMI(CGraphicsSetData& set)
{
    // Linear frequency axis, unlike the Bode and solution-map graphs.
    return set.AddGraphic(kGraphEMI, "Magnitude vs Frequency", "Frequency (Hz)", false, "Hz",
                          "Magnitude (dBuV)", "dBuV");
}

int AddGraphNichols(CGraphicsSetData& set)
{
    // The unit texts are placeholders that the plot never shows; they are kept as stored.
    return set.AddGraphic(kGraphNichols, "|T| vs T(deg)", "T(deg)", false, "?unitsX", "T(dB)",
                          "?unitsY");
}

// The id is stored in the graph, while the result is its position: id 5 added to an empty set
// gives 0. Pass the position, not the id, to the curve functions.
int AddCatalogGraph(CGraphicsSetData& set, int graphicId)
{
    return set.AddGraphic(graphicId, GetWaveGraphTitle(graphicId), GetWaveGraphXLabel(graphicId),
                          GetWaveGraphFlag(graphicId), GetWaveGraphXUnits(graphicId),
                          GetWaveGraphYLabel(graphicId), GetWaveGraphYUnits(graphicId));
}

int AddFunctionFFT(int g, int points, CGraphicsSetData& set)
{
    // In COLORREF order 0xFF0000 is pure blue, not red.
    return set.AddFunction(g, kCurveFFT, "FFT Result", 0xFF0000, kSolid1, points);
}

int AddFunctionSummaryQP(int g, int points, CGraphicsSetData& set)
{
    return set.AddFunction(g, kCurveSummaryQP, "Summary Quasi-Peak", 0xFF00FF, kSolid1, points);
}

int AddFunctionQuasiPeak(int g, int points, CGraphicsSetData& set)
{
    return set.AddFunction(g, kCurveQuasiPeak, "Quasi-Peak Detector", 0x00F000, kSolid1, points);
}

int AddFunctionClassA(int g, int points, CGraphicsSetData& set)
{
    return set.AddFunction(g, kCurveClassA, "Class A (QP)", 0x008000, kSolid1, points);
}

int AddFunctionClassB(int g, int points, CGraphicsSetData& set)
{
    // 0x000080 is a dark red, with only the low byte set.
    return set.AddFunction(g, kCurveClassB, "Class B (QP)", 0x000080, kSolid1, points);
}

int AddFunctionNyquist(int g, int points, CGraphicsSetData& set)
{
    return set.AddFunction(g, kCurveNyquist, "", 0xDEA133, kSolid2, points);
}

int AddFunctionFMin(int g, int points, CGraphicsSetData& set)
{
    // The lowest phase margin a design reaches at each cross frequency; shades from the curve down
    // to the bottom of the plot.
    return addShadedCurve(set, g, kCurveFMin, "Lowest PhM", 0x00F000, points, 2);
}

// With AddFunctionFMin this shades what lies outside the two bounds and leaves the band of
// reachable phase margins between them clear.
int AddFunctionFMax(int g, int points, CGraphicsSetData& set)
{
    // The highest phase margin a design reaches; shades from the curve up to the top of the plot.
    return addShadedCurve(set, g, kCurveFMax, "Highest PhM", 0xF00000, points, 1);
}

int AddFunctionF2(int g, int points, CGraphicsSetData& set)
{
    // The highest phase margin a design reaches whose loop stays conditionally stable (digital
    // compensators).
    return set.AddFunction(g, kCurveF2, "Cond. stable PhM", 0x00A0FA, kSquares, points);
}

int AddFunctionReferenceStep(int points, CGraphicsSetData& set)
{
    return set.AddFunction(0, kCurveReferenceStep, "ReferenceStep", 0x0000FF, kSolid2, points);
}

// A companion's type is its main curve's plus one, and its colour is the main colour with the zero
// bytes raised to 0xA0: 0x0000FF becomes 0xA0A0FF.
int AddFunctionReferenceStepAux(int points, CGraphicsSetData& set)
{
    return set.AddFunction(0, kCurveReferenceStepAux, "", 0xA0A0FF, kSolid2, points);
}

int AddFunctionOutputCurrent(int points, CGraphicsSetData& set)
{
    return set.AddFunction(0, kCurveOutputCurrent, "OutputCurrent", 0xFF0000, kSolid2, points);
}

int AddFunctionOutputCurrentAux(int points, CGraphicsSetData& set)
{
    return set.AddFunction(0, kCurveOutputCurrentAux, "", 0xFFA0A0, kSolid2, points);
}

int AddFunctionInputVoltage(int points, CGraphicsSetData& set)
{
    return set.AddFunction(0, kCurveInputVoltage, "InputVoltage", 0xFF00FF, kSolid2, points);
}

int AddFunctionInputVoltageAux(int points, CGraphicsSetData& set)
{
    return set.AddFunction(0, kCurveInputVoltageAux, "", 0xFFA0FF, kSolid2, points);
}

int AddFunctionNichols(int points, CGraphicsSetData& set, bool mark)
{
    int c = set.AddFunction(0, kCurveNichols, "|T| vs T(s) phase", 0xFF00FF, kSolid2, points);
    // A new curve's flag starts out false, so only the true case needs a call.
    if (mark) set.setCatalogFlag(0, c, true);
    return c;
}

// Equation curves all share type 23, so the type alone cannot tell two of them apart.
int AddFunctionEquation(const CString& name, COLORREF color, int tipoGraf, int points,
                        CGraphicsSetData& set)
{
    return addBodePair(set, kCurveEquation, name, color, tipoGraf, points);
}

int AddFunctionExternal(const CString& name, COLORREF color, int tipoGraf, int points,
                        CGraphicsSetData& set)
{
    return addBodePair(set, kCurveExternal, name, color, tipoGraf, points);
}

int AddCatalogFunction(CGraphicsSetData& set, int functionId, int points)
{
    int c = addCatalogCurve(set, kGraphBodeMagnitude, functionId, points);
    if (GetFunctionFlag(functionId)) set.setCatalogFlag(kGraphBodeMagnitude, c, true);
    return c;
}

// Callers use the one returned index for both graphs, so the two must stay in step. With three
// curves in the magnitude graph and two in the phase graph, the new ones would land at 3 and 2,
// and the returned 2 would address an older magnitude curve.
int AddCatalogFunctionBode(CGraphicsSetData& set, int functionId, int points)
{
    // The two Bode graphs hold the same curves in the same order, so both indices agree; each
    // curve is flagged at its own index all the same.
    int c0 = addCatalogCurve(set, kGraphBodeMagnitude, functionId, points);
    int c1 = addCatalogCurve(set, kGraphBodePhase, functionId, points);
    if (GetFunctionFlag(functionId)) {
        set.setCatalogFlag(kGraphBodeMagnitude, c0, true);
        set.setCatalogFlag(kGraphBodePhase, c1, true);
    }
    return c1;
}

// Needs at least one graph, as an empty set would give position -1. The waveform builder adds a
// graph and then its curves, so with three graphs in the set they go to position 2.
int AddCatalogFunctionLast(CGraphicsSetData& set, int functionId, int points)
{
    return addCatalogCurve(set, set.getNumGraphics() - 1, functionId, points);
}
