#pragma once
// The two catalogues that give curves and graphs their display vocabulary:
// - the transfer-function catalogue: function id -> symbol, default colour and line type,
//   caption and a flag;
// - the waveform-graph catalogue: time-domain graph id -> title, axis labels and units.
// Both are program-wide and fixed; the accessors return copies.
//
// The function-id space beyond the catalogue: 23 is the equation editor's own curve, 24 every
// curve imported from outside, 105 to 120 the preset curves of the transient, Nyquist,
// solution-map, Nichols and EMI graphs, 121 a new curve record with no function yet. Graph ids:
// 0 Bode magnitude, 1 Bode phase, 2 to 36 the waveform graphs below, 37 Nyquist, 38 solution
// map, 39 magnitude against phase, 40 transients, 42 EMI magnitude, 43 a new graph record.
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <map>

// Curve style codes of the graph library's series that the catalogue uses.
enum : int {
    kLineSolid1 = 20,  // solid line, 1 pixel wide
    kLineSolid2 = 21,  // solid line, 2 pixels wide
    kLineDotted1 = 22, // dotted line, 1 pixel wide
};

struct FunctionCatalogEntry {
    CString symbol;      // short name: the curve's name in legends and exports
    COLORREF colour = 0; // default colour of its curve
    int lineType = 0;    // default style code (kLineSolid1, kLineSolid2, kLineDotted1)
    CString caption;     // long description; empty for some entries
    // Set only for 18, 19 and 20, the second entries of G, Gvv_ol and Zo_ol: the graph presets
    // copy it into the curve, and windows that switch between the inner-loop and outer-loop view
    // tell the two sets apart by it.
    bool flag = false;
};

struct WaveGraphCatalogEntry {
    CString title;
    CString xLabel;
    bool logX = false;
    CString xUnits;
    CString yLabel;
    CString yUnits;
};

// The catalogues themselves, built on first use. A lookup of an id that is not listed adds an
// empty entry under that id (empty texts, colour 0, line type 0, flags false), so later lookups
// of the same id give the same answer.
std::map<int, FunctionCatalogEntry>& FunctionCatalog();
std::map<int, WaveGraphCatalogEntry>& WaveGraphCatalog();

CString GetFunctionSymbol(int id);
COLORREF GetFunctionColor(int id);
int GetFunctionAttribute(int id); // line type
CString GetFunctionCaption(int id);
bool GetFunctionFlag(int id);

CString GetWaveGraphTitle(int id);
CString GetWaveGraphXLabel(int id);
bool GetWaveGraphFlag(int id); // logarithmic x
CString GetWaveGraphXUnits(int id);
CString GetWaveGraphYLabel(int id);
CString GetWaveGraphYUnits(int id);

// Function ids up to 38 are evaluated by an element on its own; ids above 38 are loop functions,
// which need the loop's design records.
bool IsLoopFunctionId(int id);
