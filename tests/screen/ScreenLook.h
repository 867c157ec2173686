#pragma once
// What the screen tests look for in a grab of the whole screen: a text as the program draws it,
// the splitter bars between the panes of a design window and the panes they bound, and the
// strongly coloured pixels of the curves in a pane.
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Render.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <optional>
#include <vector>

namespace dv::screentest {

// A text as the program draws it in a stock font (the status bar's, DEFAULT_GUI_FONT, unless
// given), black on white, cut to its ink.
inline QImage TextInk(const CString& text, int stockFont = DEFAULT_GUI_FONT)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(stockFont)));
    CFont* oldFont = dc.SelectObject(font);
    const CSize size = dc.GetTextExtent(text);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, size.cx + 4, size.cy + 4);
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, size.cx + 4, size.cy + 4, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(2, 2, text);
    dc.SelectObject(oldBitmap);
    dc.SelectObject(oldFont);
    const QImage image = dv::BitmapImage(bitmap);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return image.copy(ink);
}

inline bool Dark(QRgb c) { return qGray(c) < 100; }

// Where the text's ink stands in the area of the screen, exactly as drawn: every ink pixel dark
// and every other pixel of its box light.
inline std::optional<QPoint> FindText(const QImage& screen, const QImage& text, const QRect& area)
{
    std::vector<QPoint> ink, paper;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x) (Dark(text.pixel(x, y)) ? ink : paper).emplace_back(x, y);
    const QRect within = area.intersected(screen.rect());
    for (int y = within.top(); y + text.height() <= within.bottom() + 1; ++y) {
        for (int x = within.left(); x + text.width() <= within.right() + 1; ++x) {
            auto inkAt = [&](const QPoint& p) { return Dark(screen.pixel(x + p.x(), y + p.y())); };
            if (!std::all_of(ink.begin(), ink.end(), inkAt)) continue;
            if (std::none_of(paper.begin(), paper.end(), inkAt)) return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// The splitter bars between panes: seven pixels across, a light line, five of the face colour
// and a shadow line (see CSplitterWnd's painting), along at least kMinBar pixels.
inline constexpr int kGap = 7;
inline constexpr int kMinBar = 60;

struct Bar {
    int at;           // x of a vertical bar, y of a horizontal one (its light line)
    int from, to;     // the run along the bar, inclusive
};

inline bool BarAcross(const QImage& s, int x, int y, bool vertical)
{
    auto px = [&](int k) { return vertical ? s.pixel(x + k, y) : s.pixel(x, y + k); };
    const QRgb light = px(0), face = px(1), shadow = px(kGap - 1);
    if (light == face || shadow == face || light == shadow) return false;
    if (qGray(light) <= qGray(face) || qGray(shadow) >= qGray(face)) return false;
    for (int k = 2; k < kGap - 1; ++k)
        if (px(k) != face) return false;
    return true;
}

inline std::vector<Bar> FindBars(const QImage& s, const QRect& area, bool vertical)
{
    std::vector<Bar> bars;
    const QRect a = area.intersected(s.rect());
    const int across0 = vertical ? a.left() : a.top(), across1 = (vertical ? a.right() : a.bottom()) - kGap + 1;
    const int along0 = vertical ? a.top() : a.left(), along1 = vertical ? a.bottom() : a.right();
    for (int c = across0; c <= across1; ++c) {
        int start = -1;
        for (int l = along0; l <= along1 + 1; ++l) {
            const bool on = l <= along1 && (vertical ? BarAcross(s, c, l, true) : BarAcross(s, l, c, false));
            if (on && start < 0) start = l;
            if (!on && start >= 0) {
                if (l - start >= kMinBar) bars.push_back({c, start, l - 1});
                start = -1;
            }
        }
    }
    return bars;
}

// The six panes of each design window that shows whole: a horizontal bar cut in three by the two
// vertical bars that cross it, each of them with a run above and below it.
inline std::vector<std::vector<QRect>> FindDesignWindows(const QImage& s, const QRect& area)
{
    std::vector<Bar> vertical = FindBars(s, area, true), horizontal = FindBars(s, area, false);
    std::sort(horizontal.begin(), horizontal.end(),
              [](const Bar& a, const Bar& b) { return a.at != b.at ? a.at < b.at : a.from < b.from; });
    auto verticalAt = [&](int x, auto&& test) {
        return std::find_if(vertical.begin(), vertical.end(), [&](const Bar& v) { return v.at == x && test(v); });
    };
    std::vector<std::vector<QRect>> windows;
    for (size_t i = 0; i + 2 < horizontal.size(); ++i) {
        const Bar& a = horizontal[i];
        const Bar& b = horizontal[i + 1];
        const Bar& c = horizontal[i + 2];
        if (b.at != a.at || c.at != a.at || b.from != a.to + 1 + kGap || c.from != b.to + 1 + kGap) continue;
        const int y = a.at, crossings[2] = {a.to + 1, b.to + 1};
        int top = y, bottom = y + kGap;
        bool whole = true;
        for (int x : crossings) {
            auto above = verticalAt(x, [&](const Bar& v) { return v.to == y - 1; });
            auto below = verticalAt(x, [&](const Bar& v) { return v.from == y + kGap; });
            if (above == vertical.end() || below == vertical.end()) {
                whole = false;
                break;
            }
            top = std::max(top == y ? above->from : top, above->from);
            bottom = std::min(bottom == y + kGap ? below->to : bottom, below->to);
        }
        if (!whole) continue;
        const int lefts[3] = {a.from, crossings[0] + kGap, crossings[1] + kGap};
        const int rights[3] = {crossings[0] - 1, crossings[1] - 1, c.to};
        std::vector<QRect> panes;
        for (int row = 0; row < 2; ++row) {
            const int y0 = row == 0 ? top : y + kGap, y1 = row == 0 ? y - 1 : bottom;
            for (int col = 0; col < 3; ++col) panes.emplace_back(QPoint(lefts[col], y0), QPoint(rights[col], y1));
        }
        windows.push_back(panes);
    }
    return windows;
}

// Curve pixels: strongly coloured ones (axes, grid, text and backgrounds are black, white or
// grey), inside the pane away from its edges.
inline int CurvePixels(const QImage& s, const QRect& pane)
{
    int count = 0;
    const QRect inner = pane.adjusted(3, 3, -3, -3);
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb c = s.pixel(x, y);
            const int hi = std::max({qRed(c), qGreen(c), qBlue(c)}), lo = std::min({qRed(c), qGreen(c), qBlue(c)});
            if (hi - lo > 80) ++count;
        }
    }
    return count;
}

} // namespace dv::screentest
