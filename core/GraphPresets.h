#pragma once
// Graph presets: free functions that add a graph of a fixed kind, or a curve of a fixed type, to a
// graph set. They hold the shared vocabulary of graph kinds and curve types: ids, names, axis
// texts and units, scales, colours, line types and shading.
//
// Graph ids: 0 and 1 the Bode magnitude and phase graphs, 2 to 36 the waveform graphs of the
// waveform-graph catalogue, 37 Nyquist, 38 solution map, 39 magnitude against phase, 40
// transients, 42 EMI. Curve types 23, 24 and 105 to 120 are the preset curves below; every other
// curve type is a function id of the transfer-function catalogue.
#include "core/GraphicsSetData.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

// Graph and curve ids of the presets.
enum : int {
    kGraphBodeMagnitude = 0,
    kGraphBodePhase = 1,
    kGraphNyquist = 37,
    kGraphSolutionMap = 38,
    kGraphNichols = 39,
    kGraphTransients = 40,
    kGraphEMI = 42,

    kCurveEquation = 23,
    kCurveExternal = 24,
    kCurveNichols = 105,
    kCurveReferenceStep = 106,
    kCurveReferenceStepAux = 107,
    kCurveOutputCurrent = 108,
    kCurveOutputCurrentAux = 109,
    kCurveInputVoltage = 110,
    kCurveInputVoltageAux = 111,
    kCurveFFT = 112,
    kCurveSummaryQP = 113,
    kCurveQuasiPeak = 114,
    kCurveClassA = 115,
    kCurveClassB = 116,
    kCurveNyquist = 117,
    kCurveFMin = 118,
    kCurveFMax = 119,
    kCurveF2 = 120,
};

// Graphs. Each returns the index of the (last) graph it added.
int AddGraphMagnitude(CGraphicsSetData& set);
int AddGraphsBode(CGraphicsSetData& set); // magnitude, then phase
int AddGraphNyquist(CGraphicsSetData& set);
int AddGraphSolutionMap(CGraphicsSetData& set);
int AddGraphTransients(CGraphicsSetData& set);
int AddGraphEMI(CGraphicsSetData& set);
int AddGraphNichols(CGraphicsSetData& set);
// A graph with the waveform-graph catalogue's texts and flag for that id.
int AddCatalogGraph(CGraphicsSetData& set, int graphicId);

// Curves of a fixed type added to graph g with `points` zero samples; each returns the curve's
// index in graph g.
int AddFunctionFFT(int g, int points, CGraphicsSetData& set);
int AddFunctionSummaryQP(int g, int points, CGraphicsSetData& set);
int AddFunctionQuasiPeak(int g, int points, CGraphicsSetData& set);
int AddFunctionClassA(int g, int points, CGraphicsSetData& set);
int AddFunctionClassB(int g, int points, CGraphicsSetData& set);
int AddFunctionNyquist(int g, int points, CGraphicsSetData& set);
int AddFunctionFMin(int g, int points, CGraphicsSetData& set);
int AddFunctionFMax(int g, int points, CGraphicsSetData& set);
int AddFunctionF2(int g, int points, CGraphicsSetData& set);

// Transient curves, always added to graph 0. Each main curve has an unnamed companion of a
// lighter colour that the transient builders add right after it.
int AddFunctionReferenceStep(int points, CGraphicsSetData& set);
int AddFunctionReferenceStepAux(int points, CGraphicsSetData& set);
int AddFunctionOutputCurrent(int points, CGraphicsSetData& set);
int AddFunctionOutputCurrentAux(int points, CGraphicsSetData& set);
int AddFunctionInputVoltage(int points, CGraphicsSetData& set);
int AddFunctionInputVoltageAux(int points, CGraphicsSetData& set);

// The magnitude-against-phase curve in graph 0; `mark` sets its catalogue flag.
int AddFunctionNichols(int points, CGraphicsSetData& set, bool mark);

// The same curve in both Bode graphs (graph 0, then graph 1); each returns its index in graph 1.
// Type 23: an equation compiled in the equation editor; type 24: a curve read from a file.
int AddFunctionEquation(const CString& name, COLORREF color, int tipoGraf, int points,
                        CGraphicsSetData& set);
int AddFunctionExternal(const CString& name, COLORREF color, int tipoGraf, int points,
                        CGraphicsSetData& set);

// Catalogue curves: name, colour and line type from the transfer-function catalogue.
// AddCatalogFunction adds to graph 0 and copies the catalogue flag; AddCatalogFunctionBode adds
// to graphs 0 and 1, copies the flag into both and returns the index in graph 1;
// AddCatalogFunctionLast adds to the last graph of the set and leaves the flag clear.
int AddCatalogFunction(CGraphicsSetData& set, int functionId, int points);
int AddCatalogFunctionBode(CGraphicsSetData& set, int functionId, int points);
int AddCatalogFunctionLast(CGraphicsSetData& set, int functionId, int points);
