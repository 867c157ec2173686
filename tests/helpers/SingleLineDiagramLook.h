#pragma once
// How a picture of the three-phase single-line diagram reads where its DC link is drawn: the DC
// rails end at the load, and the red v_dc sense wire goes round the load's right side to the
// control without crossing a rail. The rails are the long black runs right of the bridge (the
// rightmost run of block-fill columns at least 60 pixels wide, in the picture's upper half); the
// load is the rightmost part-coloured box between them. For the picture library's metafile and
// for the diagram as its window shows it.
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace dv::testing {

// What is wrong with the diagram's DC link; empty when nothing.
inline std::vector<std::string> SingleLineDiagramFaults(const QImage& image)
{
    const QRgb fill = qRgb(232, 238, 250), part = qRgb(20, 50, 130);
    const auto is = [](QRgb c, QRgb want) {
        return std::abs(qRed(c) - qRed(want)) < 8 && std::abs(qGreen(c) - qGreen(want)) < 8 &&
               std::abs(qBlue(c) - qBlue(want)) < 8;
    };
    const auto black = [](QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; };
    const auto red = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; };
    const int w = image.width(), h = image.height();
    int bridgeRight = -1, runStart = -1;
    for (int x = 0; x <= w; ++x) {
        bool filled = false;
        for (int y = 0; x < w && y < h / 2 && !filled; ++y) filled = is(image.pixel(x, y), fill);
        if (filled && runStart < 0) runStart = x;
        if (!filled && runStart >= 0) {
            if (x - runStart >= 60) bridgeRight = x - 1;
            runStart = -1;
        }
    }
    if (bridgeRight < 0) return {"no bridge"};
    struct Run {
        int y, from, to;
    };
    std::vector<Run> rails;
    for (int y = 0; y < h; ++y) {
        int start = -1;
        for (int x = bridgeRight + 1; x <= w; ++x) {
            const bool on = x < w && black(image.pixel(x, y));
            if (on && start < 0) start = x;
            if (!on && start >= 0) {
                if (x - start >= 60) rails.push_back({y, start, x - 1});
                start = -1;
            }
        }
    }
    if (rails.size() < 2) return {"no DC rails"};
    const int top = rails.front().y, bottom = rails.back().y;
    int loadRight = -1;
    for (int y = top + 3; y < bottom - 2; ++y)
        for (int x = bridgeRight + 1; x < w; ++x)
            if (is(image.pixel(x, y), part)) loadRight = std::max(loadRight, x);
    if (loadRight <= bridgeRight) return {"no load"};
    std::vector<std::string> faults;
    for (const Run& rail : rails)
        if (rail.to > loadRight) faults.push_back("a rail at row " + std::to_string(rail.y) + " runs past the load");
    // No red on the bottom rail between the bridge and the load (a red wire crossing it breaks its
    // black run there); the sense wire leaves the top rail at the load.
    int crossings = 0;
    for (int x = bridgeRight + 1; x <= loadRight; ++x)
        for (int y = std::max(0, bottom - 2); y <= std::min(h - 1, bottom + 1); ++y) crossings += red(image.pixel(x, y));
    if (crossings > 0) faults.push_back("red on the bottom rail");
    // The sense wire reaches the control: red right of the load, down below the rails.
    int senseBottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = loadRight + 1; x < w; ++x)
            if (red(image.pixel(x, y))) senseBottom = std::max(senseBottom, y);
    if (senseBottom <= bottom) faults.push_back("no sense wire round the load");
    return faults;
}

} // namespace dv::testing
