#pragma once
// Geometry the drawing and the placing of labels share: whether a series can be drawn on
// logarithmic axes, the pen width of its plot type, and whether a line of ink meets a box.
// Internal to the library.
#include "libs/orvand/Funci.h"

#include "platform/base/Types.h"

#include <vector>

namespace orvand_geometry {

// A series on a logarithmic axis is drawn from its log10 copies, and only when every value on
// that axis has one.
inline bool LogAvailable(const CFunci* f, bool xLog, bool yLog)
{
    return !(xLog && f->isLogXavailable() != 0) && !(yLog && f->isLogYavailable() != 0);
}

// The width in units of the pen a plot type draws with (the marks of the point types are three
// units across).
int PlotTypePenWidth(int plotType);

// Whether the segment from a to b passes through the box (edges included).
bool SegmentMeetsBox(POINT a, POINT b, const CRect& box);

// How many segments of the polyline pass through the box; a single point counts when it lies in it.
int PolylineMeetsBox(const std::vector<POINT>& points, const CRect& box);

} // namespace orvand_geometry
