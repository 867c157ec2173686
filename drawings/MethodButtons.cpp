// The pictures of the calculate buttons (149: a green arrow over a small Bode trace, "run the
// design now") and of the method panel's map button (277: a solution map in miniature, the band
// of reachable phase margins between its two limit curves, the design point on it).
#include "drawings/Output.h"

#include <QImage>

namespace pictures {

namespace {

constexpr COLORREF kInk = RGB(20, 40, 110);
constexpr COLORREF kGreen = RGB(20, 140, 60);
constexpr COLORREF kLightGreen = RGB(120, 210, 140);
constexpr COLORREF kBand = RGB(255, 150, 150);
constexpr COLORREF kRed = RGB(220, 0, 0);

void DrawCalculate(Sketch& s)
{
    s.Polyline({{1, 4}, {7, 4}, {14, 13}}, kInk);
    s.Polygon({{3, 6}, {9, 6}, {9, 3}, {14, 8}, {9, 13}, {9, 10}, {3, 10}}, kGreen, kLightGreen);
}

void DrawMap(Sketch& s)
{
    s.Rect({1, 1}, {22, 18}, kInk, RGB(255, 255, 255));
    // The forbidden band under the lower limit, then the two limits.
    s.Polygon({{2, 17}, {2, 12}, {8, 13}, {14, 14}, {21, 16}, {21, 17}}, kBand, kBand);
    s.Polyline({{2, 12}, {8, 13}, {14, 14}, {21, 16}}, kInk);
    s.Polyline({{2, 3}, {8, 5}, {14, 6}, {21, 9}}, kInk);
    s.Rect({10, 8}, {13, 11}, kRed, kRed);
}

bool Save(const QImage& image, const std::string& path) { return image.save(QString::fromUtf8(path.c_str()), "PNG"); }

} // namespace

bool WriteMethodButtonPictures(const std::string& data)
{
    bool ok = Save(DrawBitmap(16, 16, [](Sketch& s, double, double) { DrawCalculate(s); }, 8), data + "/bitmaps/149.png");
    ok = Save(DrawBitmap(24, 20, [](Sketch& s, double, double) { DrawMap(s); }, 8), data + "/bitmaps/277.png") && ok;
    return ok;
}

} // namespace pictures
