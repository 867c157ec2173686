#pragma once
// The sweep that blocks and the converter share to fill curves already present in a graph set:
// every listed curve evaluated at s = j·2πf for each frequency of the set's first curve of graph 0.
#include "core/GraphicInterface.h"
#include "core/GraphicsSetData.h"

#include <complex>
#include <functional>
#include <vector>

struct CurveSlot {
    CGraphicInterface* element;
    int functionId;
    int index; // the curve's index in graph 0 (and graph 1 for Bode curves)
};

// The curves of `elements`' ids (as `ids` gives them) that graph 0 of the set holds, in order; ids
// the set lacks are left out.
std::vector<CurveSlot> FindCurveSlots(const CGraphicsSetData& set, const std::vector<CGraphicInterface*>& elements,
                                      const std::function<std::vector<int>(CGraphicInterface&)>& ids);

// True when graph 0 of the set has a first curve, whose x values are the frequencies.
bool HasFrequencies(const CGraphicsSetData& set);

// Bode: 20·log10|H| into graph 0 and the phase in degrees into graph 1, then every phase curve
// unwrapped. `atPoint` runs at each frequency before the curves are evaluated.
void FillBodeSlots(CGraphicsSetData& set, const std::vector<CurveSlot>& slots,
                   const std::function<void(std::complex<double>)>& atPoint);
// Magnitude only, into graph 0, from EvaluateMagnitudeCurve: each curve gets the frequencies of
// `sweep` and the ones ResolveMagnitude adds where its response needs them, as its own x values.
void FillMagnitudeSlots(CGraphicsSetData& set, const std::vector<CurveSlot>& slots, const std::vector<double>& sweep);

// The frequencies at which a magnitude curve is drawn and its 20·log10|h| there: the sweep's
// frequencies, more between two of them wherever a straight line in the plot would stray from
// the response (a bend, a resonance or a notch that falls between them), and the top of each
// peak, so that a resonance is drawn at its true height. At most `limit` frequencies.
void ResolveMagnitude(const std::vector<double>& sweep, const std::function<std::complex<double>(double f)>& h,
                      std::vector<double>& frequencies, std::vector<double>& magnitude, size_t limit = 6000);
