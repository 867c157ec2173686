// The toolbar strips (one tile per button in the toolbar template's order, on the 192 grey that
// the toolbar turns into the button face) and the program icon in its sizes.
#include "drawings/ButtonMotifs.h"
#include "drawings/Output.h"

#include "platform/ui/SvgDC.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdio>

namespace pictures {

namespace {

using Tile = std::function<void(Sketch&, double w, double h)>;

using namespace motifs;

// The same grey Strip fills its image with. It stays exactly 192 only because the tiles are drawn
// with keepFace set; otherwise DrawBitmap would raise it to 193.
constexpr COLORREF kFace = RGB(192, 192, 192);

// ---- motifs, in tile pixels ----
void Bode(Sketch& s, double x, double y, double w, double h, COLORREF c = kRed)
{
    // Level for 45 % of the width, then falling to the lower right corner. In a box at (2, 1) of
    // 18 x 7 the trace bends at (10.1, 3.1) and ends at (20, 8).
    s.Polyline({{x, y + h * 0.3}, {x + w * 0.45, y + h * 0.3}, {x + w, y + h}}, c);
}
void Step(Sketch& s, double x, double y, double w, double h, COLORREF c)
{
    // The ideal step goes down first in grey, so that the response drawn over it stays visible
    // where the two run together.
    s.Polyline({{x, y + h}, {x + w * 0.3, y + h}, {x + w * 0.3, y}, {x + w, y}}, kMuted);
    // The overshoot reaches 2 pixels above y, so a caller has to leave that much free over the box
    // it passes.
    s.Polyline({{x, y + h}, {x + w * 0.3, y + h}, {x + w * 0.45, y - 2}, {x + w * 0.6, y + 1}, {x + w, y}}, c);
}
void Windows(Sketch& s, double x, double y, double w, double h)
{
    s.Rect({x, y}, {x + w, y + h}, kInk, kPaper);
    // A filled bar in the top 2 pixels serves as the title bar, so even a window 6 pixels wide can
    // be recognised.
    s.Rect({x, y}, {x + w, y + 2}, kInk, kInk);
}
void Label(Sketch& s, double w, double h, const std::string& text, COLORREF c = kInk)
{
    // The height is measured from the bottom edge, so a caller can shift the text by passing
    // another h: a 15 pixel tile that passes h + 2 gets its letter at 12 instead of 10.
    s.Text({w / 2, h - 5}, text, Align::Centre, c, 1.0);
}
void Loop(Sketch& s, double w, double h, int nested)
{
    s.Rect({w * 0.3, h * 0.2}, {w * 0.7, h * 0.55}, kInk, kFillBlock);
    s.Polyline({{2, h * 0.38}, {w * 0.3, h * 0.38}}, kInk);
    // The feedback path leaves the block at the right, runs along the bottom and comes back into
    // the input line, 2 to 3 pixels inside the tile's edges.
    s.Polyline({{w * 0.7, h * 0.38}, {w - 2, h * 0.38}, {w - 2, h - 2}, {3, h - 2}, {3, h * 0.38}}, kGreen);
    // The second path lies 3 pixels further in than the first, so the two can be told apart at
    // this size.
    if (nested) s.Polyline({{w * 0.7, h * 0.45}, {w - 5, h * 0.45}, {w - 5, h - 5}, {6, h - 5}, {6, h * 0.45}}, kRed);
}
void Schematic(Sketch& s, double x, double y)
{
    // Takes 11 pixels from x and goes from 2 above y to 4 below it, counting the stub on the next
    // line. Callers place it by its left end and centre line.
    s.Polyline({{x, y}, {x + 4, y}, {x + 5, y - 2}, {x + 6, y + 2}, {x + 7, y - 2}, {x + 8, y}, {x + 11, y}}, kInk);
    s.Polyline({{x + 11, y}, {x + 11, y + 4}}, kInk);
}
void ArrowOut(Sketch& s, double x, double y)
{
    s.Arrow({x, y}, {x + 6, y}, kGreen);
}

// Strip uses only the tile, so a button's place in a strip comes from its position in the list and
// not from its number. The number matters where WriteShellPictures turns it into a file name for
// the export menu's pictures.
struct Button {
    unsigned command;
    Tile tile;
};

// The order of the rows is what ties a picture to its button: a row moved or left out shifts the
// pictures after it. The coordinates are written for tiles of 17 x 15 pixels, the size
// WriteShellPictures asks for.
std::vector<Button> MainButtons()
{
    return {
        {57600, [](Sketch& s, double, double) { Sheet(s, 3, 1, 10, 12); }},
        {32941, [](Sketch& s, double, double) { Sheet(s, 2, 1, 10, 12); s.Polygon({{7, 5}, {7, 11}, {12, 8}}, kGreen, kGreen); }},
        {57601, [](Sketch& s, double, double) { Folder(s, 1, 3, 14, 9); }},
        {33006, [](Sketch& s, double, double) { Folder(s, 1, 2, 14, 10); Schematic(s, 3, 8); }},
        {57602, [](Sketch& s, double, double) { Sheet(s, 2, 1, 10, 12); s.Polyline({{5, 5}, {10, 10}}, kRed, 2); s.Polyline({{5, 10}, {10, 5}}, kRed, 2); }},
        {57603, [](Sketch& s, double, double) { s.Rect({2, 1}, {14, 13}, kInk, RGB(60, 90, 170)); s.Rect({4, 1}, {12, 5}, kInk, kPaper); s.Rect({5, 8}, {11, 13}, kInk, RGB(210, 215, 230)); }},
        {32981, [](Sketch& s, double, double) { Sheet(s, 3, 1, 10, 12); Lines(s, 5, 4, 6, 4); }},
        {32985, [](Sketch& s, double, double) { s.Polygon({{1, 2}, {15, 2}, {15, 9}, {7, 9}, {4, 12}, {4, 9}, {1, 9}}, kInk, RGB(255, 250, 200)); Lines(s, 3, 4, 10, 2); }},
        {33161, [](Sketch& s, double, double) { s.Polyline({{1, 5}, {4, 5}, {6, 2}}, kInk); s.Polyline({{7, 5}, {9, 3}, {11, 5}, {13, 3}, {15, 5}}, kInk); s.Circle({8, 10}, 3, kGold); s.Circle({8, 10}, 1, kGold, true); }},
        {33139, [](Sketch& s, double w, double h) { Loop(s, w, h, 0); }},
        {33086, [](Sketch& s, double, double) { s.Polyline({{1, 3}, {15, 3}}, kGreen); s.Polyline({{1, 12}, {6, 3}, {6, 12}, {11, 3}, {11, 12}}, kRed); }},
        {32868, [](Sketch& s, double w, double h) { Loop(s, w, h, 1); }},
        {32904, [](Sketch& s, double, double) { s.Polyline({{1, 12}, {2, 7}, {4, 4}, {6, 7}, {7, 12}, {8, 7}, {10, 4}, {12, 7}, {13, 12}}, kRed); s.Polyline({{3, 2}, {5, 0}, {7, 2}, {9, 0}, {11, 2}}, kInk); }},
        {33241, [](Sketch& s, double, double) { Sine(s, 1, 7, 14, 5, 0, kRed); Sine(s, 1, 7, 14, 5, 2.1, kGreen); Sine(s, 1, 7, 14, 5, 4.2, kInk); }},
        {33151, [](Sketch& s, double w, double h) { s.Rect({2, 2}, {14, 12}, kInk, kFillBlock); Label(s, w, h + 2, "s"); }},
        {33152, [](Sketch& s, double, double) { Sheet(s, 3, 1, 10, 12); Bode(s, 4, 4, 8, 7); }},
        {33153, [](Sketch& s, double, double) { s.Circle({4, 6}, 2.5, kInk); s.Rect({8, 3}, {14, 9}, kInk, kFillBlock); s.Polyline({{7, 6}, {8, 6}}, kInk); s.Polyline({{14, 6}, {15, 6}, {15, 12}, {4, 12}, {4, 9}}, kGreen); }},
        {32926, [](Sketch& s, double, double) { Sheet(s, 2, 1, 10, 12); s.Polyline({{8, 12}, {15, 4}}, kGold, 2); s.Polyline({{7, 13}, {8, 12}}, kInk); }},
        {33162, [](Sketch& s, double, double) { Schematic(s, 1, 9); s.Polyline({{8, 12}, {15, 4}}, kGold, 2); s.Polyline({{7, 13}, {8, 12}}, kInk); }},
        {32973, [](Sketch& s, double, double) { s.Text({4, 4}, "z", Align::Centre, kInk, 1.0); s.Polyline({{6, 13}, {6, 11}, {9, 11}, {9, 8}, {12, 8}, {12, 5}, {15, 5}}, kRed); }},
        {32940, [](Sketch& s, double, double) { Bode(s, 1, 2, 9, 9); ArrowOut(s, 9, 11); }},
        {32847, [](Sketch& s, double, double) { Bode(s, 5, 2, 10, 9); Bode(s, 5, 4, 10, 9, kInk); s.Arrow({0, 11}, {6, 11}, kGreen); }},
        {32858, [](Sketch& s, double, double) { Windows(s, 1, 1, 14, 12); }},
        {57652, [](Sketch& s, double, double) { Windows(s, 1, 2, 6, 10); Windows(s, 9, 2, 6, 10); }},
        {32843, [](Sketch& s, double, double) { for (int i = 0; i < 3; ++i) for (int j = 0; j < 2; ++j) s.Rect({1.0 + 5 * i, 1.0 + 6 * j}, {4.0 + 5 * i, 5.0 + 6 * j}, kInk, kPaper); }},
        {32853, [](Sketch& s, double, double) { Windows(s, 1, 1, 7, 6); Windows(s, 8, 1, 7, 6); s.Polygon({{3, 10}, {8, 7}, {13, 10}, {8, 13}}, kInk, kPaper); s.Circle({8, 10}, 1, kInk, true); }},
        {33331, [](Sketch& s, double, double) { Windows(s, 5, 4, 6, 6); s.Arrow({0, 1}, {4, 4}, kGreen); s.Arrow({15, 1}, {12, 4}, kGreen); s.Arrow({0, 13}, {4, 10}, kGreen); s.Arrow({15, 13}, {12, 10}, kGreen); }},
        {33017, [](Sketch& s, double, double) { Sheet(s, 5, 1, 10, 12); s.Arrow({0, 7}, {8, 7}, kGreen); }},
        {33018, [](Sketch& s, double, double) { Sheet(s, 2, 1, 10, 12); Bode(s, 3, 3, 8, 5); Lines(s, 4, 9, 6, 2); }},
        {33332, [](Sketch& s, double, double) { Schematic(s, 0, 6); s.Arrow({8, 11}, {15, 11}, kGreen); }},
    };
}

// The small pictures over a name, in the strip's top 9 pixels.
enum Motif {
    kBodeTrace,     // a magnitude trace
    kStepTrace,     // a step response over its step
    kSwitching,     // a switching waveform
    kSweep,         // a family of three traces and the slider that moves through them
    kInnerLoop,     // two nested loops, the inner one marked
    kOuterLoop,     // two nested loops, the outer one marked
    kMethodPanel,   // the method panel: a narrow window with its sliders
};

// Two nested feedback loops around a block, the marked one in red, the other in grey.
void NestedLoops(Sketch& s, bool inner)
{
    // Fixed coordinates for a tile 22 pixels wide. Everything stays at height 8 or above, which
    // leaves the lower half to the name that Named writes.
    s.Polyline({{0, 2}, {8, 2}}, kInk);
    s.Polyline({{13, 2}, {21, 2}}, kInk);
    s.Rect({8, 0}, {13, 4}, kInk, kFillBlock);
    // The outer path joins the signal line at 19 and 2, the inner one at 16 and 5, so the inner
    // loop lies wholly inside the outer one.
    s.Polyline({{19, 2}, {19, 8}, {2, 8}, {2, 2}}, inner ? kMuted : kRed);
    s.Polyline({{16, 2}, {16, 6}, {5, 6}, {5, 2}}, inner ? kRed : kMuted);
}

// The method panel: a narrow window with its title bar and two sliders.
void MethodPanel(Sketch& s)
{
    s.Polygon({{7, 0}, {15, 0}, {15, 8}, {7, 8}}, kInk, kPaper);
    s.Polyline({{7, 1}, {15, 1}}, kInk);
    s.Polyline({{9, 4}, {14, 4}}, kMuted);
    s.Polyline({{9, 6}, {14, 6}}, kMuted);
    // The two knobs stand at different places on their tracks, 10 and 12, so that they read as
    // sliders and not as a pattern.
    s.Polygon({{10, 3}, {11, 3}, {11, 5}, {10, 5}}, kGreen, kGreen);
    s.Polygon({{12, 5}, {13, 5}, {13, 7}, {12, 7}}, kGreen, kGreen);
}

// The transfer-function and graph buttons: a small picture over the function's name.
Tile Named(const std::string& name, Motif motif, COLORREF colour = kInk)
{
    // The name is captured by copy, because the tile is kept in a list and drawn long after this
    // call has returned.
    return [name, motif, colour](Sketch& s, double w, double h) {
        switch (motif) {
        case kBodeTrace: Bode(s, 2, 1, w - 4, 7); break;
        // Starts at 3 and not at 1 like the Bode trace, because the overshoot in Step goes 2
        // pixels higher and would otherwise leave the tile.
        case kStepTrace: Step(s, 2, 3, w - 4, 5, kRed); break;
        // In a tile 22 wide the waveform is high from 3 to 8, low to 14 and high again to 19. The
        // grey line at 7 lies just above its low level.
        case kSwitching: s.Polyline({{2, 7}, {w - 3, 7}}, kMuted); s.Polyline({{3, 2}, {8, 2}, {8, 8}, {w - 8, 8}, {w - 8, 2}, {w - 3, 2}}, kRed); break;
        case kSweep:
            // Three traces of the family and the slider that moves through them.
            s.Polyline({{1, 1}, {7, 1}, {14, 5}}, kGreen);
            s.Polyline({{1, 3}, {7, 3}, {14, 6}}, kRed);
            s.Polyline({{1, 5}, {7, 5}, {14, 7}}, kGreen);
            s.Polyline({{18, 0}, {18, 8}}, kInk);
            s.Polygon({{16, 3}, {20, 3}, {20, 5}, {16, 5}}, kInk, kGold);
            break;
        case kInnerLoop: NestedLoops(s, true); break;
        case kOuterLoop: NestedLoops(s, false); break;
        case kMethodPanel: MethodPanel(s); break;
        }
        // Names of up to four characters are written at full size, longer ones at 0.8 to fit the
        // width: "R(z)" stays full size, "CL(z)" is reduced.
        s.Text({w / 2, h - 5}, name, Align::Centre, colour, name.size() > 4 ? 0.8 : 1.0);
    };
}

std::vector<Button> TransferButtons()
{
    // Used here for the names that end in (z), so they stand apart from the plain ones beside
    // them.
    const COLORREF kPurple = RGB(110, 40, 150);
    // The sweeps: the family of traces over what is swept.
    std::vector<Button> b = {
        {32787, Named("G", kBodeTrace)},    {32788, Named("K", kBodeTrace)},     {32823, Named("A", kBodeTrace)},
        {32879, Named("K*R", kBodeTrace)},  {32789, Named("R", kBodeTrace)},     {32965, Named("R(z)", kBodeTrace, kPurple)},
        {32820, Named("T", kBodeTrace)},    {32966, Named("T(z)", kBodeTrace, kPurple)}, {32821, Named("CL", kBodeTrace)},
        {32967, Named("CL(z)", kBodeTrace, kPurple)}, {33158, Named("imp", kBodeTrace, kGreen)},
        {32833, Named("ref", kStepTrace)},  {32832, Named("io", kStepTrace)},    {32831, Named("vi", kStepTrace)},
        {33211, Named("wav", kSwitching)},  {32873, Named("in", kInnerLoop)},    {32872, Named("out", kOuterLoop)},
        {33207, Named("MB2", kMethodPanel)}, {32829, Named("MB", kMethodPanel)}, {32864, Named("vi", kSweep)},
        {32884, Named("RC", kSweep)},       {32971, Named("z", kSweep)},         {33192, Named("{ }", kSweep)},
    };
    // Names and numbers below are matched by index. The numbers aren't in rising order, so sorting
    // either list alone would put names on the wrong buttons.
    const char* extra[] = {"Gvv", "Gvi", "GiLvi", "GiLio", "GiDvi", "Gi2vi", "Zi ol", "Gtvvi", "Gtvio", "Gtivi", "Gtiio", "Gi2cl", "Zi"};
    const unsigned ids[] = {33041, 33053, 33054, 33055, 33056, 33283, 33210, 33057, 33058, 33059, 33060, 33284, 33194};
    // The bound 13 is the length of both lists and has to change with them. Indexes 7 to 10, from
    // Gtvvi to Gtiio, are written in red, the rest in ink.
    for (int i = 0; i < 13; ++i) b.push_back({ids[i], Named(extra[i], kBodeTrace, i >= 7 && i <= 10 ? kRed : kInk)});
    return b;
}

// The transfer-functions window's curve buttons in its toolbar's order: a Bode trace over the
// curve's symbol (open-loop plant functions in ink, closed-loop ones in red, three-phase ones in
// green), the two loop buttons, and three step-response buttons.
std::vector<Button> GraphWindowButtons()
{
    // A row needs only what differs between these buttons. All of them get the same Bode trace,
    // which is added when the list is built below.
    struct Row {
        unsigned id;
        const char* name;
        COLORREF colour;
    };
    // A further colour beside ink, red and green, used by the rows from Gvvd to Acm. Some names
    // occur more than once, such as Zo in ink, red and purple, and then the colour is all that
    // tells the buttons apart.
    const COLORREF kPurple = RGB(110, 40, 150);
    const Row rows[] = {
        {33215, "G", kInk},       {33216, "K", kInk},       {33217, "A", kInk},      {33218, "K*R", kInk},
        {33219, "R", kInk},       {33220, "T", kInk},       {33221, "CL", kInk},     {33222, "Gvv", kInk},
        {33223, "Zo", kInk},      {33224, "GiLvi", kInk},   {33225, "GiLio", kInk},  {33226, "GiDvi", kInk},
        {33227, "Gi2vi", kInk},   {33228, "Zi", kInk},      {33229, "Gvv", kRed},    {33230, "Zo", kRed},
        {33231, "GiLvi", kRed},   {33232, "GiLio", kRed},   {33233, "Gi2vi", kRed},  {33234, "Zi", kRed},
        {33268, "Gpll", kGreen},  {33269, "Tpll", kGreen},  {33270, "PLLcl", kGreen}, {33273, "Gi", kGreen},
        {33274, "Hi", kGreen},    {33275, "He", kGreen},    {33276, "Hv", kGreen},   {33278, "GHi", kGreen},
        {33279, "Ci", kGreen},    {33287, "Ti", kGreen},    {33288, "GiCL", kGreen}, {33289, "Gv", kGreen},
        {33290, "GHv", kGreen},   {33291, "Cv", kGreen},    {33292, "Tv", kGreen},   {33293, "GvCL", kGreen},
        {33296, "Gvvd", kPurple}, {33297, "Gvvq", kPurple}, {33298, "Zidd", kPurple}, {33301, "Ziqq", kPurple},
        {33302, "Zo", kPurple},   {33323, "ZoF", kPurple},  {33325, "Adm", kPurple}, {33326, "Acm", kPurple},
    };
    std::vector<Button> b;
    for (const Row& r : rows) b.push_back({r.id, Named(r.name, kBodeTrace, r.colour)});
    // The loop and step buttons have other motifs, so they are appended after the rows. They must
    // stay in this order, as it sets their place at the end of the strip.
    b.push_back({33235, Named("in", kInnerLoop)});
    b.push_back({33236, Named("out", kOuterLoop)});
    // The numbers decide the letters: 33238 gives "i", 33239 gives "v" and 33240 falls through to
    // "d".
    for (unsigned id : {33238u, 33239u, 33240u}) b.push_back({id, Named(id == 33238 ? "i" : id == 33239 ? "v" : "d", kStepTrace)});
    return b;
}

std::vector<Button> BlockButtons()
{
    // Makes the tiles that are only a framed text. In a tile of 30 x 18 the frame runs from (2, 2)
    // to (27, 15) and the text is centred at (15, 9). Text and fill are copied into the tile,
    // which is drawn after this function has returned.
    auto mini = [](const std::string& text, COLORREF fill) {
        return [text, fill](Sketch& s, double w, double h) {
            s.Rect({2, 2}, {w - 3, h - 3}, kInk, fill);
            s.Text({w / 2, h / 2}, text, Align::Centre, kInk, 0.9);
        };
    };
    return {
        {33242, [](Sketch& s, double w, double h) { Sine(s, 1, h / 2, 7, 3, 0, kRed); s.Polyline({{8, h / 2}, {w - 2, h / 2}}, kInk); s.Rect({12, 5}, {19, 12}, kInk, kFillBlock); s.Rect({22, 6}, {26, 11}, kInk, kPaper); }},
        {33245, [](Sketch& s, double w, double h) { s.Circle({5, h / 2}, 2.5, kInk); s.Rect({10, 4}, {18, 13}, kInk, kFillDigital); s.Arrow({18, h / 2}, {w - 2, h / 2}, kInk); s.Polyline({{w - 5, h / 2}, {w - 5, h - 2}, {5, h - 2}, {5, h / 2 + 3}}, kGreen); }},
        {33243, [](Sketch& s, double, double) { for (int k = 0; k < 3; ++k) { s.Polyline({{8.0 + 6 * k, 2}, {8.0 + 6 * k, 16}}, kInk); s.Rect({6.0 + 6 * k, 4}, {10.0 + 6 * k, 7}, kInk, kFillBlock); s.Rect({6.0 + 6 * k, 11}, {10.0 + 6 * k, 14}, kInk, kFillBlock); } s.Polyline({{1, 9}, {6, 9}}, kRed); }},
        {33324, [](Sketch& s, double, double) { s.Polyline({{1, 6}, {6, 6}, {7, 4}, {9, 8}, {11, 4}, {13, 8}, {14, 6}, {28, 6}}, kInk); s.Polyline({{18, 6}, {18, 10}}, kInk); s.Polyline({{15, 10}, {21, 10}}, kInk); s.Polyline({{15, 12}, {21, 12}}, kInk); s.Polyline({{18, 12}, {18, 15}}, kInk); }},
        {33246, mini("PLL", kFillBlock)},
        {33282, [](Sketch& s, double w, double h) { s.Polyline({{1, 6}, {w - 2, 6}}, kInk); s.Circle({10, 6}, 3.5, kRed); s.Polyline({{10, 10}, {10, 13}, {w - 2, 13}}, kGreen); s.Text({21, 11}, "i", Align::Centre, kInk, 0.9); (void)h; }},
        {33280, [](Sketch& s, double, double) { Sine(s, 1, 7, 12, 4, 0, kRed); s.Arrow({14, 7}, {20, 7}, kInk); s.Text({25, 7}, "e", Align::Centre, kInk, 1.0); }},
        {33281, [](Sketch& s, double, double) { s.Polyline({{2, 3}, {2, 15}}, kInk); s.Polyline({{0, 5}, {4, 5}}, kInk); s.Polyline({{0, 13}, {4, 13}}, kInk); s.Arrow({6, 9}, {14, 9}, kInk); s.Text({21, 9}, "vdc", Align::Centre, kRed, 0.8); }},
        {33271, [](Sketch& s, double, double) { s.Polyline({{1, 14}, {5, 4}, {9, 14}, {13, 4}, {17, 14}, {21, 4}, {25, 14}}, kMuted); Sine(s, 1, 9, 26, 4, 0, kRed); }},
        {33277, mini("R_i", RGB(255, 240, 230))},
        {33309, mini("R_v", RGB(230, 250, 235))},
        {33327, [](Sketch& s, double w, double) { Bode(s, 2, 2, w - 4, 12); s.Polyline({{2, 5}, {w - 3, 5}}, kMuted); }},
        {33303, [](Sketch& s, double, double) { for (int i = 0; i < 4; ++i) for (int j = 0; j < 3; ++j) s.Rect({3.0 + 6 * i, 2.0 + 5 * j}, {7.0 + 6 * i, 5.0 + 5 * j}, kInk, (i + j) % 2 ? kFillBlock : RGB(120, 200, 120)); }},
        {33272, [](Sketch& s, double, double) { s.Polyline({{2, 9}, {27, 9}}, kMuted); s.Polyline({{14, 1}, {14, 17}}, kMuted); s.Circle({16, 9}, 6, kRed); s.Polyline({{6, 9}, {7, 8}}, kInk); s.Text({6, 12}, "x", Align::Centre, kInk, 0.8); }},
        {33306, [](Sketch& s, double w, double) { Step(s, 2, 5, w - 4, 8, kRed); }},
        {33248, [](Sketch& s, double w, double) { s.Polyline({{2, 14}, {8, 4}, {8, 14}, {14, 4}, {14, 14}, {20, 4}, {20, 14}, {26, 4}}, kRed); (void)w; }},
        {33307, [](Sketch& s, double, double) { for (int i = 0; i < 4; ++i) s.Rect({3.0 + 6 * i, 3}, {7.0 + 6 * i, 14}, kInk, i % 2 ? RGB(255, 240, 230) : RGB(120, 200, 120)); s.Text({15, 9}, "i", Align::Centre, kInk, 0.9); }},
        {33310, [](Sketch& s, double, double) { for (int i = 0; i < 4; ++i) s.Rect({3.0 + 6 * i, 3}, {7.0 + 6 * i, 14}, kInk, i % 2 ? RGB(230, 250, 235) : RGB(120, 200, 120)); s.Text({15, 9}, "v", Align::Centre, kInk, 0.9); }},
        {33244, [](Sketch& s, double w, double h) { Bode(s, 2, 2, w - 4, 8); s.Polyline({{2, 12}, {w * 0.5, 12}, {w - 2, h - 2}}, kInk); }},
        {33330, [](Sketch& s, double, double) { Schematic(s, 2, 7); Schematic(s, 14, 7); s.Polyline({{2, 14}, {26, 14}}, kInk); }},
    };
}

// The simulator-export drop-down's item pictures (bitmap resource ids), on the face grey.
std::vector<Button> ExportMenuMarks()
{
    // Each of these becomes a file named after its number, so unlike the toolbar lists their order
    // has no effect.
    return {
        // The circuit-simulator schematic and its submenu: a schematic going out.
        {421, [](Sketch& s, double, double) { Schematic(s, 1, 5); s.Arrow({6, 12}, {15, 12}, kGreen); }},
        // Its parameters file: a sheet of values.
        {422, [](Sketch& s, double, double) { Sheet(s, 3, 1, 10, 13); Lines(s, 5, 5, 6, 4); }},
        // Updating the parameters file: the sheet with a turning arrow.
        {423, [](Sketch& s, double, double) {
             // One pixel narrower than the sheet above and moved to the left edge, to make room
             // for the arrow at the right.
             Sheet(s, 1, 1, 9, 12);
             Lines(s, 3, 5, 5, 3);
             s.Polyline({{15, 9}, {15, 14}, {9, 14}}, kGreen, 2);
             // The arrow head points left, with its tip at (12, 7), and lies over the sheet's
             // right part because it is drawn last.
             s.Polygon({{12, 7}, {15, 4}, {15, 10}}, kGreen, kGreen);
         }},
        // The other simulator's project: a folder holding a switching waveform.
        {418, [](Sketch& s, double, double) {
             Folder(s, 1, 3, 14, 11);
             // Two full pulses between 8 and 12, kept within the folder, which spans 1 to 15
             // across and 3 to 14 down.
             s.Polyline({{3, 12}, {3, 8}, {6, 8}, {6, 12}, {9, 12}, {9, 8}, {12, 8}, {12, 12}}, kRed);
         }},
    };
}

QImage Strip(const std::vector<Button>& buttons, int w, int h, double font)
{
    // All tiles have the same width, so the button at index i starts at i times w: index 2 of the
    // main strip begins at pixel 34.
    QImage strip(w * static_cast<int>(buttons.size()), h, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    QPainter p(&strip);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Capturing by reference is fine here, because DrawBitmap runs the drawing before it
        // returns and doesn't keep it.
        QImage tile = DrawBitmap(w, h, [&](Sketch& s, double tw, double th) {
            // DrawBitmap starts from a white ground, so the face grey has to be laid over it
            // before the tile draws anything. It uses the pixel sizes w and h, not the sketch's
            // design units.
            s.Dc().FillSolidRect(0, 0, w, h, kFace);
            s.UseIconLetters();
            buttons[i].tile(s, tw, th);
        }, font, true);
        // The tile is copied in whole with its own ground, so nothing a tile draws can run into
        // its neighbour.
        p.drawImage(static_cast<int>(i) * w, 0, tile);
    }
    return strip;
}

void DrawIcon(Sketch& s)
{
    // Design grid of 48: a dark square, the 0 dB line, a magnitude curve falling through it, and
    // a switching waveform underneath.
    s.Rect({1, 1}, {46, 46}, RGB(20, 45, 110), RGB(25, 55, 130));
    // The level line at 22. The curve drawn later falls from (16, 10) to (30, 24) and so crosses
    // it at 28.
    s.Polyline({{6, 22}, {42, 22}}, RGB(170, 190, 230));
    s.Polyline({{6, 8}, {6, 42}}, RGB(170, 190, 230));
    // Three units thick and drawn over both axes, so the curve remains the clearest part of the
    // icon when it is scaled down.
    s.Polyline({{6, 10}, {16, 10}, {30, 24}, {42, 36}}, RGB(250, 190, 40), 3);
    s.Polyline({{8, 42}, {8, 36}, {14, 36}, {14, 42}, {20, 42}, {20, 36}, {26, 36}, {26, 42}, {32, 42}, {32, 36}, {38, 36}, {38, 42}},
               RGB(120, 220, 160), 2);
}

bool Save(const QImage& image, const std::string& path)
{
    // Creates the folder with its parents first, so the icon folders needn't exist beforehand. An
    // existing folder is left as it is.
    QDir().mkpath(QFileInfo(QString::fromUtf8(path.c_str())).absolutePath());
    return image.save(QString::fromUtf8(path.c_str()), "PNG");
}

QImage IconAt(int size)
{
    return DrawBitmap(size, size, [](Sketch& s, double, double) {
        s.UseIconLetters();
        DrawIcon(s);
    }, 8, true, size / 48.0);
}

// Used twice: WriteShellPictures writes one file for each size and WriteShellSheet looks for the
// same files, so both follow a change here.
const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

} // namespace

// Each step puts its own call before ok, so one failure doesn't stop the later files from being
// written, yet the result still turns false.
bool WriteShellPictures(const std::string& data)
{
    // The tile size has to agree with the coordinates in the button list. Saving this strip also
    // creates the bitmaps folder that later steps write into.
    bool ok = Save(Strip(MainButtons(), 17, 15, 8), data + "/bitmaps/toolbar128.png");
    // The file names are repeated in WriteShellSheet, which reads the strips back, so a renamed
    // strip has to be changed there too.
    ok = Save(Strip(TransferButtons(), 22, 18, 7), data + "/bitmaps/toolbar135.png") && ok;
    ok = Save(Strip(BlockButtons(), 30, 18, 7), data + "/bitmaps/toolbar291.png") && ok;
    ok = Save(Strip(GraphWindowButtons(), 22, 18, 7), data + "/bitmaps/toolbar290.png") && ok;
    ok = Save(IconAt(48), data + "/bitmaps/dravoline.png") && ok;
    ok = WriteStartPictures(data) && ok;
    // Each mark is made as a strip of one tile, which gives it the same grey ground and icon
    // letters as the toolbars.
    for (const Button& mark : ExportMenuMarks()) {
        const std::string path = data + "/bitmaps/" + std::to_string(mark.command) + ".png";
        ok = Save(Strip({mark}, 16, 16, 7), path) && ok;
    }
    // Must come after the strips: its own save doesn't create folders and relies on the bitmaps
    // folder being there.
    ok = WriteMethodButtonPictures(data) && ok;
    for (int size : kIconSizes) {
        char path[96];
        // The longest of these paths has 41 characters. The data folder is joined on afterwards as
        // a string, so its length doesn't count against the buffer.
        std::snprintf(path, sizeof(path), "/icons/hicolor/%dx%d/apps/dravoline.png", size, size);
        ok = Save(IconAt(size), data + path) && ok;
    }
    const std::string svg = data + "/icons/hicolor/scalable/apps/dravoline.svg";
    // The SVG doesn't go through Save, so its folder has to be created here.
    QDir().mkpath(QString::fromUtf8((data + "/icons/hicolor/scalable/apps").c_str()));
    {
        dv::SvgDC dc(CString(svg.c_str()), 256, 256, CString("Dravoline"));
        // The same 48-unit drawing at 256 / 48 = 5.33, with a base line thickness of 2 where the
        // bitmap of that size uses 5.
        Sketch s(dc, 256 / 48.0, 2, 8);
        DrawIcon(s);
        // Closed before the block ends, and the check that the file exists comes only after the
        // context is gone.
        dc.Close();
    }
    return ok && QFile::exists(QString::fromUtf8(svg.c_str()));
}

// Works from the files and draws no buttons itself, so WriteShellPictures has to have run with the
// same data folder. The folder dir must exist as well; WriteContactSheets creates it before it
// calls this.
bool WriteShellSheet(const std::string& data, const std::string& dir)
{
    QImage sheet(900, 420, QImage::Format_RGB32);
    sheet.fill(QColor(245, 245, 245));
    QPainter p(&sheet);
    p.drawText(10, 20, "toolbar strips (x4) and the program icon");
    int y = 35;
    for (const char* name : {"toolbar128", "toolbar135", "toolbar291", "toolbar290"}) {
        QImage strip(QString::fromUtf8((data + "/bitmaps/" + name + ".png").c_str()));
        // A strip that can't be read ends the function without a sheet, whereas an icon that can't
        // be read is only passed over further down.
        if (strip.isNull()) return false;
        // Four times the size, but at most 880 wide so that it fits the 900 pixel sheet. The ratio
        // is kept: the main strip of 510 x 15 would need 2040, so it becomes 880 wide and about 26
        // high.
        QImage big = strip.scaled(strip.width() * 4 > 880 ? 880 : strip.width() * 4, strip.height() * 4, Qt::KeepAspectRatio);
        p.drawImage(10, y, big);
        p.drawText(10, y + big.height() + 14, name);
        // Moves on by the height actually drawn and 24 more, which covers the name written 14
        // below the strip.
        y += big.height() + 24;
    }
    int x = 10;
    for (int size : kIconSizes) {
        char path[96];
        std::snprintf(path, sizeof(path), "/icons/hicolor/%dx%d/apps/dravoline.png", size, size);
        QImage icon(QString::fromUtf8((data + path).c_str()));
        // The 256 pixel icon is left out, as it would take too much of the sheet. A skipped icon
        // doesn't move x, so it leaves no gap in the row.
        if (icon.isNull() || size > 128) continue;
        p.drawImage(x, y, icon);
        x += size + 12;
    }
    // The painter is ended before saving, so that all its drawing is in the sheet.
    p.end();
    return sheet.save(QString::fromUtf8((dir + "/shell.png").c_str()), "PNG");
}

} // namespace pictures
