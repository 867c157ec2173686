#pragma once
// The equation editor's curve export: tab-separated text tables of compiled Bode curves, lines
// ending in CR LF, numbers in "%g", the degree sign as the single byte 0xBA.
#include "platform/base/String.h"

#include <vector>

namespace curvetext {

struct BodeCurve {
    CString name;
    const std::vector<double>* freq = nullptr;  // Hz
    const std::vector<double>* mag = nullptr;   // dB
    const std::vector<double>* phase = nullptr; // degrees
};

// One curve: "Freq(Hz)\tAbs(dB)\tPhase(º)", then frequency, magnitude and phase per point.
CString FunctionText(const BodeCurve& curve);
// Every curve side by side: "Freq(Hz)" then "\t<name>Abs(dB)\t<name>Ph(º)" per curve; each row
// the first curve's frequency and every curve's magnitude and phase at that point. The rows are
// as many as the shortest curve has points.
CString AllFunctionsText(const std::vector<BodeCurve>& curves);

} // namespace curvetext
