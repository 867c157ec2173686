#pragma once
// The small pictures' palette and motifs (toolbar tiles, button and dialog pictures), in tile
// pixels.
#include "drawings/Symbols.h"

#include <cmath>
#include <vector>

namespace pictures::motifs {

inline constexpr COLORREF kInk = RGB(20, 40, 110);
inline constexpr COLORREF kPaper = RGB(255, 255, 255);
inline constexpr COLORREF kGold = RGB(230, 160, 20);
inline constexpr COLORREF kGreen = RGB(20, 130, 60);
inline constexpr COLORREF kRed = RGB(200, 30, 30);

// A sheet of paper with its folded corner.
inline void Sheet(Sketch& s, double x, double y, double w, double h)
{
    s.Polygon({{x, y}, {x + w - 4, y}, {x + w, y + 4}, {x + w, y + h}, {x, y + h}}, kInk, kPaper);
    s.Polyline({{x + w - 4, y}, {x + w - 4, y + 4}, {x + w, y + 4}}, kInk);
}
// n lines of text, 2 pixels apart.
inline void Lines(Sketch& s, double x, double y, double w, int n)
{
    for (int i = 0; i < n; ++i) s.Polyline({{x, y + 2.0 * i}, {x + w, y + 2.0 * i}}, kInk);
}
inline void Folder(Sketch& s, double x, double y, double w, double h)
{
    s.Polygon({{x, y + 2}, {x + 4, y + 2}, {x + 5, y}, {x + w * 0.5, y}, {x + w * 0.5 + 1, y + 2}, {x + w, y + 2}, {x + w, y + h}, {x, y + h}},
              RGB(150, 100, 10), RGB(250, 210, 90));
}
// One period of a sine of amplitude a over width w from (x, y), in the given number of steps;
// rectified, its absolute value.
inline std::vector<P> SineTrace(double x, double y, double w, double a, double phase, int steps = 16, bool rectified = false)
{
    std::vector<P> points;
    for (int i = 0; i <= steps; ++i) {
        double v = std::sin(phase + 2 * M_PI * i / steps);
        if (rectified) v = std::fabs(v);
        points.push_back({x + w * i / steps, y - a * v});
    }
    return points;
}
inline void Sine(Sketch& s, double x, double y, double w, double a, double phase, COLORREF c)
{
    s.Polyline(SineTrace(x, y, w, a, phase), c);
}

} // namespace pictures::motifs
