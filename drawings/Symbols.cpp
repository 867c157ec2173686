/*
 * Draws circuit and control-diagram symbols, wires and labels on a device context, from
 * coordinates given in drawing units that are scaled to pixels only at the last step. A part's
 * method splits the line between its two ends into leads and a body with Along, then draws through
 * Polyline, Polygon, Circle and Text, which select the pen, brush or font they need. Those GDI
 * objects are cached by the sketch and shared by its calls. Later shapes paint over earlier ones,
 * so the order of calls decides what stays visible. A label is cut into pieces with subscripts,
 * then into runs by font, and is measured and drawn through the same steps; with recording on, it
 * is drawn once more off screen to find its ink.
 */
#include "drawings/Symbols.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

double Dist(P a, P b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// A point along a -> b at fraction t, and offset n units to the left of the direction.
P Along(P a, P b, double t, double n = 0)
{
    // Coinciding points have no direction, so the unit vector falls back to (1, 0) instead of
    // dividing by zero. With y growing downwards, a rightward line and n = 3 give a point 3 units
    // higher on the screen.
    const double d = Dist(a, b);
    const double ux = d > 0 ? (b.x - a.x) / d : 1, uy = d > 0 ? (b.y - a.y) / d : 0;
    return {a.x + (b.x - a.x) * t + uy * n, a.y + (b.y - a.y) * t - ux * n};
}

// Ordinary letters and the subscript that follows them; sub stays empty when there is none.
struct Piece {
    std::string main, sub;
};

// "V_ref" -> {"V", "ref"}: a subscript runs from the '_' to the end of its word, or to a
// superscript two or three ("ω_0²" is ω with 0 lowered, then ²).
std::vector<Piece> Pieces(const std::string& label)
{
    std::vector<Piece> out;
    Piece current;
    bool inSub = false;
    for (char c : label) {
        // The character that ends a subscript is not dropped: it falls through and opens the next
        // piece, so "V_in x" gives {"V", "in"} and {" x", ""}.
        if ((c == ' ' || c == '\xB2' || c == '\xB3') && inSub) {
            out.push_back(current);
            current = Piece{};
            inSub = false;
        }
        // Only the first underscore of a word is taken as a mark; another one inside the subscript
        // is kept as a letter, so "a_b_c" gives {"a", "b_c"}.
        if (c == '_' && !inSub) {
            inSub = true;
            continue;
        }
        (inSub ? current.sub : current.main) += c;
    }
    if (!current.main.empty() || !current.sub.empty()) out.push_back(current);
    return out;
}

// A label's text in runs of the Windows-1252 font and of the symbol font: the Greek letters,
// written in UTF-8 ("ω"), are drawn as the Symbol font's Latin letters ('w').
struct Run {
    bool symbol;
    std::string text;
};

// Neighbouring characters of the same font are merged, so "ωt" gives a symbol run "w" and an
// ordinary run "t". Joining the runs' widths in order gives the width of the whole text.
std::vector<Run> Runs(const std::string& text)
{
    static const std::pair<const char*, char> greek[] = {{"\xCF\x89", 'w'}, {"\xCE\xA9", 'W'}, {"\xCE\xB8", 'q'},
                                                         {"\xCE\xB1", 'a'}, {"\xCE\xB2", 'b'}, {"\xCF\x80", 'p'}};
    std::vector<Run> runs;
    auto add = [&](bool symbol, char c) {
        if (runs.empty() || runs.back().symbol != symbol) runs.push_back({symbol, {}});
        runs.back().text += c;
    };
    for (size_t i = 0; i < text.size();) {
        bool matched = false;
        for (const auto& [utf8, letter] : greek) {
            // Each Greek letter in the table takes two bytes, so a match moves on by two. Near the
            // end of the text compare sees fewer bytes and simply does not match.
            if (text.compare(i, 2, utf8) == 0) {
                add(true, letter);
                i += 2;
                matched = true;
                break;
            }
        }
        if (!matched) add(false, text[i++]);
    }
    return runs;
}

} // namespace

Sketch::Sketch(CDC& dc, double scale, int pen, double font) : m_dc(dc), m_scale(scale), m_pen(pen), m_font(font)
{
    // Letters must not paint a background box over the lines beneath them, and the positions
    // passed to TextOut are top-left corners.
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SetTextAlign(TA_LEFT | TA_TOP);
}

Sketch::~Sketch()
{
    // The cached pens, brushes and fonts are destroyed after this body, and GDI does not delete an
    // object that is still selected. Stock objects take their place first.
    m_dc.SelectStockObject(BLACK_PEN);
    m_dc.SelectStockObject(WHITE_BRUSH);
    m_dc.SelectStockObject(SYSTEM_FONT);
}

CPoint Sketch::Px(P p) const
{
    // Each point is rounded by itself, so the same point always lands on the same pixel and parts
    // that share an end join without a gap.
    return CPoint(static_cast<int>(std::lround(p.x * m_scale)), static_cast<int>(std::lround(p.y * m_scale)));
}

int Sketch::Len(double v) const
{
    return static_cast<int>(std::lround(v * m_scale));
}

// The returned pen remains owned by the sketch. The index holds plain pointers, which stay valid
// when m_pens grows because each pen is allocated separately.
CPen* Sketch::PenOf(COLORREF colour, int width, int style)
{
    // Pen styles are below 8, so width and style cannot collide in one key: width 2 with style 0
    // gives 16, width 1 with style 2 gives 10.
    const int key = width * 8 + style;
    for (auto& [k, pen] : m_penIndex)
        if (k.first == colour && k.second == key) return pen;
    auto pen = std::make_unique<CPen>();
    pen->CreatePen(style, width, colour);
    m_penIndex.push_back({{colour, key}, pen.get()});
    m_pens.push_back(std::move(pen));
    return m_pens.back().get();
}

CBrush* Sketch::BrushOf(COLORREF colour)
{
    for (auto& [c, b] : m_brushIndex)
        if (c == colour) return b;
    auto brush = std::make_unique<CBrush>();
    brush->CreateSolidBrush(colour);
    m_brushIndex.push_back({colour, brush.get()});
    m_brushes.push_back(std::move(brush));
    return m_brushes.back().get();
}

CFont* Sketch::FontOf(int pixels, bool bold, bool symbol)
{
    // The two low bits hold weight and font: 11 pixels gives 44, bold 45 and symbol 46.
    const int key = pixels * 4 + (bold ? 1 : 0) + (symbol ? 2 : 0);
    for (auto& [k, f] : m_fontIndex)
        if (k == key) return f;
    auto font = std::make_unique<CFont>();
    // A negative height asks for the height of the letters rather than that of the whole line
    // cell, which would include internal leading.
    font->CreateFont(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, symbol ? SYMBOL_CHARSET : DEFAULT_CHARSET, 0, 0,
                     0, 0, symbol ? "Symbol" : "Arial");
    m_fontIndex.push_back({key, font.get()});
    m_fonts.push_back(std::move(font));
    return m_fonts.back().get();
}

void Sketch::Polyline(const std::vector<P>& points, COLORREF colour, int penScale)
{
    m_dc.SelectObject(PenOf(colour, m_pen * penScale));
    std::vector<POINT> px;
    for (P p : points) px.push_back(Px(p));
    m_dc.Polyline(px.data(), static_cast<int>(px.size()));
}

void Sketch::Polygon(const std::vector<P>& points, COLORREF colour, COLORREF fill)
{
    m_dc.SelectObject(PenOf(colour, m_pen));
    m_dc.SelectObject(BrushOf(fill));
    std::vector<POINT> px;
    for (P p : points) px.push_back(Px(p));
    m_dc.Polygon(px.data(), static_cast<int>(px.size()));
}

void Sketch::Wire(std::initializer_list<P> points, COLORREF colour)
{
    Polyline(std::vector<P>(points), colour);
}

void Sketch::Dashed(std::initializer_list<P> points, COLORREF colour)
{
    std::vector<P> v(points);
    // The dash pattern starts afresh at every corner. A segment of 8 units gets dashes at 0–3 and
    // 6–8, the last one cut at the end; a segment of no length gets none.
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const double d = Dist(v[i], v[i + 1]);
        const double step = 3.0;
        for (double s = 0; s < d; s += 2 * step)
            Polyline({Along(v[i], v[i + 1], s / d), Along(v[i], v[i + 1], std::min(d, s + step) / d)}, colour);
    }
}

void Sketch::Dot(P p, COLORREF colour)
{
    // The radius is 1.6 units, but at least 1.5 pixels, so that a dot is still seen at a small
    // scale: at 0.5 it becomes 3 units.
    const double r = std::max(1.5 / m_scale, 1.6);
    m_dc.SelectObject(PenOf(colour, 1));
    m_dc.SelectObject(BrushOf(colour));
    CPoint a = Px({p.x - r, p.y - r}), b = Px({p.x + r, p.y + r});
    // GDI leaves out the right and bottom edges of the bounding box, hence the added pixel, here
    // as in Rect and Circle.
    m_dc.Ellipse(a.x, a.y, b.x + 1, b.y + 1);
}

void Sketch::Arrow(P from, P to, COLORREF colour)
{
    Polyline({from, to}, colour);
    const double h = 4.0;
    // The head is measured back from the tip, 4 units long and 4.4 wide. The ends must differ, as
    // their distance is the divisor.
    Polygon({to, Along(to, from, h / Dist(from, to), 2.2), Along(to, from, h / Dist(from, to), -2.2)}, colour, colour);
}

void Sketch::Ground(P p)
{
    Polyline({p, {p.x, p.y + 3}}, kWire);
    Polyline({{p.x - 6, p.y + 3}, {p.x + 6, p.y + 3}}, kWire);
    Polyline({{p.x - 4, p.y + 5}, {p.x + 4, p.y + 5}}, kWire);
    Polyline({{p.x - 2, p.y + 7}, {p.x + 2, p.y + 7}}, kWire);
}

// Side moves the label of a vertical part, gap that of a horizontal one, where half a letter
// height is added because Text centres on the given height. A part at exactly 45 degrees counts as
// horizontal.
void Sketch::PartLabel(P a, P b, const std::string& label, double side, double gap, bool above)
{
    if (label.empty()) return;
    const P mid = Along(a, b, 0.5);
    // A vertical part is named on its right, a horizontal one above it (a switch below, where its
    // drive comes from).
    if (std::fabs(b.y - a.y) > std::fabs(b.x - a.x)) Text({mid.x + side, mid.y}, label, Align::Left, kWire);
    else if (above) Text({mid.x, mid.y - gap - m_font * 0.5}, label, Align::Centre, kWire);
    else Text({mid.x, mid.y + gap + m_font * 0.5}, label, Align::Centre, kWire);
}

void Sketch::Resistor(P a, P b, const std::string& label, COLORREF colour)
{
    // The body takes 70 percent of the length, up to 16 units, and the leads share the rest. For d
    // = 40 the body is 16, t0 = 12 / 40 = 0.3 and t1 = 0.7. The ends must not coincide, here and
    // in the other parts that divide by d.
    const double d = Dist(a, b), body = std::min(d * 0.7, 16.0);
    const double t0 = (d - body) / 2 / d, t1 = 1 - t0;
    Polyline({a, Along(a, b, t0)}, kWire);
    Polyline({Along(a, b, t1), b}, kWire);
    std::vector<P> zig{Along(a, b, t0)};
    const int teeth = 6;
    // The peaks sit at the middle of six equal steps and alternate sides, so the zigzag leaves and
    // meets the leads on the axis.
    for (int i = 0; i < teeth; ++i) zig.push_back(Along(a, b, t0 + (t1 - t0) * (i + 0.5) / teeth, (i % 2 ? -3.0 : 3.0)));
    zig.push_back(Along(a, b, t1));
    Polyline(zig, colour);
    PartLabel(a, b, label, 5, 4, true);
}

void Sketch::Capacitor(P a, P b, const std::string& label, COLORREF colour)
{
    const double d = Dist(a, b), gap = 3.0;
    // The plates stand 1.5 units either side of the middle whatever the length: for d = 10 they
    // are at 0.35 and 0.65.
    const double t0 = (d / 2 - gap / 2) / d, t1 = (d / 2 + gap / 2) / d;
    Polyline({a, Along(a, b, t0)}, kWire);
    Polyline({Along(a, b, t1), b}, kWire);
    Polyline({Along(a, b, t0, 6), Along(a, b, t0, -6)}, colour);
    Polyline({Along(a, b, t1, 6), Along(a, b, t1, -6)}, colour);
    PartLabel(a, b, label, 8, 8, true);
}

void Sketch::Inductor(P a, P b, const std::string& label, COLORREF colour)
{
    const double d = Dist(a, b), body = std::min(d * 0.8, 20.0);
    const double t0 = (d - body) / 2 / d, t1 = 1 - t0;
    Polyline({a, Along(a, b, t0)}, kWire);
    Polyline({Along(a, b, t1), b}, kWire);
    const int turns = 4;
    std::vector<P> coil;
    for (int i = 0; i <= turns * 8; ++i) {
        const double u = static_cast<double>(i) / (turns * 8);
        // The fraction within a turn becomes half a sine wave, so the turns all bulge to the same
        // side, the left of a -> b; swapping the ends flips the coil. At i = 4, u * turns = 0.5,
        // the phase is a quarter circle and the bump is the full 4 units.
        const double phase = (u * turns - std::floor(u * turns)) * M_PI;
        const double bump = i == turns * 8 ? 0 : std::sin(phase) * 4.0;
        coil.push_back(Along(a, b, t0 + (t1 - t0) * u, bump));
    }
    Polyline(coil, colour);
    PartLabel(a, b, label, 7, 6, true);
}

void Sketch::Diode(P a, P b, const std::string& label, COLORREF colour)
{
    const double d = Dist(a, b), body = 7.0;
    const double t0 = (d - body) / 2 / d, t1 = 1 - t0;
    Polyline({a, Along(a, b, t0)}, kWire);
    Polyline({Along(a, b, t1), b}, kWire);
    // The triangle's tip and the bar meet at t1, so the diode conducts from a to b and the order
    // of the ends matters.
    Polygon({Along(a, b, t0, 4), Along(a, b, t0, -4), Along(a, b, t1)}, colour, colour);
    Polyline({Along(a, b, t1, 4), Along(a, b, t1, -4)}, colour);
    PartLabel(a, b, label, 6, 6, true);
}

void Sketch::Switch(P a, P b, const std::string& label, COLORREF colour)
{
    // A short switch scales down: for ends 10 apart the body is 7 and t0 = 0.15.
    const double d = Dist(a, b), body = std::min(12.0, d * 0.7);
    const double t0 = (d - body) / 2 / d, t1 = 1 - t0;
    Polyline({a, Along(a, b, t0)}, kWire);
    Polyline({Along(a, b, t1), b}, kWire);
    Circle(Along(a, b, t0), 1.2, colour, true);
    // The lever ends 5 units to the side of the far contact, which shows the switch open.
    Polyline({Along(a, b, t0), Along(a, b, t1, 5)}, colour);
    Polyline({Along(a, b, t1, 1), Along(a, b, t1)}, colour);
    PartLabel(a, b, label, 6, 5, false);
}

// Draws the leads and the empty ring common to both sources, and returns the radius so that the
// caller can fit its marks inside and its label outside. Ends 20 or more apart give the full 7
// units, ends 10 apart give 3.5.
double Sketch::SourceRing(P a, P b)
{
    const double d = Dist(a, b), r = std::min(7.0, d * 0.35);
    Polyline({a, Along(a, b, (d / 2 - r) / d)}, kWire);
    Polyline({Along(a, b, (d / 2 + r) / d), b}, kWire);
    Circle(Along(a, b, 0.5), r, kPart);
    return r;
}

void Sketch::Source(P minus, P plus, const std::string& label)
{
    const double d = Dist(minus, plus), r = SourceRing(minus, plus);
    const P c = Along(minus, plus, 0.5);
    // The distance from c to an end is d / 2, so this fraction puts the sign 0.45 of the radius
    // from the centre, towards its own terminal. For r = 7 that is 3.15 units.
    P p = Along(c, plus, 0.45 * r / (d / 2));
    Polyline({{p.x - 2, p.y}, {p.x + 2, p.y}}, kPart);
    Polyline({{p.x, p.y - 2}, {p.x, p.y + 2}}, kPart);
    P m = Along(c, minus, 0.45 * r / (d / 2));
    Polyline({{m.x - 2, m.y}, {m.x + 2, m.y}}, kPart);
    if (!label.empty()) Text({c.x + r + 2, c.y}, label, Align::Left, kWire);
}

void Sketch::AcSource(P a, P b, const std::string& label)
{
    const double r = SourceRing(a, b);
    const P c = Along(a, b, 0.5);
    std::vector<P> wave;
    // The sine is subtracted because y grows downwards; the wave thus rises first.
    for (int i = 0; i <= 12; ++i) wave.push_back({c.x - r * 0.6 + r * 1.2 * i / 12, c.y - r * 0.35 * std::sin(2 * M_PI * i / 12)});
    Polyline(wave, kPart);
    if (!label.empty()) Text({c.x - r - 2, c.y}, label, Align::Right, kWire);
}

void Sketch::Transformer(P a1, P a2, P b1, P b2, const std::string& label)
{
    Inductor(a1, a2, {}, kPart);
    // The second winding runs from b2 to b1, against the first, so that with a on the left and the
    // "1" ends on top both coils bulge towards the core.
    Inductor(b2, b1, {}, kPart);
    const double mx = (a1.x + b1.x) / 2;
    const double top = std::min(a1.y, b1.y), bottom = std::max(a2.y, b2.y);
    Polyline({{mx - 1, top + 4}, {mx - 1, bottom - 4}}, kPart);
    Polyline({{mx + 1, top + 4}, {mx + 1, bottom - 4}}, kPart);
    Dot({a1.x - 6, a1.y + 5}, kPart);
    Dot({b1.x + 6, b1.y + 5}, kPart);
    if (!label.empty()) Text({mx, top - m_font * 0.6}, label, Align::Centre, kWire);
}

void Sketch::Bridge(P c, double r)
{
    // The white diamond goes first, since its fill would cover the diodes.
    Polygon({{c.x - r, c.y}, {c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}}, kPart, kWhite);
    // One diode on each side, all pointing to the top-right pole.
    auto side = [&](P a, P b) {
        P m = Along(a, b, 0.5);
        Polygon({Along(a, b, 0.35, 2.5), Along(a, b, 0.35, -2.5), Along(a, b, 0.6)}, kPart, kPart);
        // The bar lies a fifth of the way from the middle to b, that is at 0.5 + 0.5 * 0.2 = 0.6
        // of the side, just where the triangle's tip ends.
        Polyline({Along(m, b, 0.2, 2.5), Along(m, b, 0.2, -2.5)}, kPart);
    };
    // Two diodes leave the bottom corner and two arrive at the top one. The bottom is therefore
    // the negative output and the top the positive, with the alternating input at left and right.
    side({c.x - r, c.y}, {c.x, c.y - r});
    side({c.x, c.y + r}, {c.x + r, c.y});
    side({c.x, c.y + r}, {c.x - r, c.y});
    side({c.x + r, c.y}, {c.x, c.y - r});
}

void Sketch::Load(P a, P b, const std::string& label)
{
    const double d = Dist(a, b);
    P c = Along(a, b, 0.5);
    // The box keeps its 10 by 14 size and does not turn with a and b, so leads stopping 7 units
    // from the centre meet its edge only on a vertical line.
    Polyline({a, Along(a, b, (d / 2 - 7) / d)}, kWire);
    Polyline({Along(a, b, (d / 2 + 7) / d), b}, kWire);
    Rect({c.x - 5, c.y - 7}, {c.x + 5, c.y + 7}, kPart, kFillBlock);
    Polyline({{c.x - 3, c.y + 4}, {c.x + 3, c.y - 4}}, kPart);
    if (!label.empty()) Text({c.x + 8, c.y}, label, Align::Left, kWire);
}

void Sketch::CurrentProbe(P at, bool horizontal, const std::string& label)
{
    // The ring is unfilled, so the wire under it stays visible.
    Circle(at, 3.5, kAccent);
    if (horizontal) {
        Arrow({at.x + 5, at.y - 6}, {at.x + 14, at.y - 6}, kAccent);
        Text({at.x + 9, at.y - 6 - m_font * 0.75}, label, Align::Centre, kAccent);
    } else {
        Arrow({at.x + 6, at.y - 5}, {at.x + 6, at.y + 5}, kAccent);
        Text({at.x + 9, at.y}, label, Align::Left, kAccent);
    }
}

void Sketch::VoltageMark(P plus, P minus, const std::string& label, double dx)
{
    Text({plus.x + dx, plus.y + 3}, "+", Align::Centre, kAccent);
    Text({minus.x + dx, minus.y - 3}, "-", Align::Centre, kAccent);
    // The arrow points from minus to plus and leaves room for both signs. With plus at y = 0 and
    // minus at y = 40 it runs from 32 up to 9; the two must be more than 17 units apart for it to
    // point upwards.
    Arrow({plus.x + dx, minus.y - 8}, {plus.x + dx, plus.y + 9}, kAccent);
    Text({plus.x + dx + 3, (plus.y + minus.y) / 2}, label, Align::Left, kAccent);
}

Sketch::Amp Sketch::OpAmp(P c, double size, const std::string& label, COLORREF colour)
{
    const double h = size / 2;
    Polygon({{c.x - h, c.y - h}, {c.x - h, c.y + h}, {c.x + h, c.y}}, colour, kWhite);
    // The caller wires to these points: two inputs on the left edge, a quarter of the size above
    // and below the centre, and the output at the tip. For size 20 the inputs are 5 units off the
    // centre line.
    Amp amp{{c.x - h, c.y - h / 2}, {c.x - h, c.y + h / 2}, {c.x + h, c.y}};
    Text({c.x - h + 2.5, amp.minus.y}, "-", Align::Left, colour, 0.8);
    Text({c.x - h + 2, amp.plus.y}, "+", Align::Left, colour, 0.8);
    if (!label.empty()) Text({c.x - h * 0.15, c.y}, label, Align::Centre, colour, 0.75);
    return amp;
}

void Sketch::Rect(P a, P b, COLORREF colour, COLORREF fill)
{
    m_dc.SelectObject(PenOf(colour, m_pen));
    m_dc.SelectObject(BrushOf(fill));
    // The first corner must be the top left and the second the bottom right, or the added pixel
    // would fall on the wrong side.
    CPoint pa = Px(a), pb = Px(b);
    m_dc.Rectangle(pa.x, pa.y, pb.x + 1, pb.y + 1);
}

void Sketch::Circle(P c, double r, COLORREF colour, bool filled)
{
    m_dc.SelectObject(PenOf(colour, m_pen));
    if (filled) m_dc.SelectObject(BrushOf(colour));
    else m_dc.SelectStockObject(NULL_BRUSH);
    CPoint a = Px({c.x - r, c.y - r}), b = Px({c.x + r, c.y + r});
    m_dc.Ellipse(a.x, a.y, b.x + 1, b.y + 1);
}

void Sketch::Block(P a, P b, const std::string& text, COLORREF fill, COLORREF colour)
{
    Rect(a, b, colour, fill);
    std::vector<std::string> lines;
    size_t i = 0;
    while (true) {
        size_t n = text.find('\n', i);
        // Empty lines are kept and still take up height, so a doubled line break leaves a gap.
        lines.push_back(text.substr(i, n == std::string::npos ? std::string::npos : n - i));
        if (n == std::string::npos) break;
        i = n + 1;
    }
    // Lines shrink until the widest fits the block.
    double size = 1.0;
    // The size carries over from line to line, so all lines end up at the one size that suits the
    // widest. Shrinking stops at about 0.55, and longer text then runs past the block.
    for (const std::string& l : lines)
        while (size > 0.55 && TextWidth(l, size) > (b.x - a.x) - 3) size -= 0.05;
    const double lh = m_font * size * 1.15;
    // The lines are centred as a group: with two of them the first sits half a line height above
    // the middle and the second half a line below.
    const double y0 = (a.y + b.y) / 2 - lh * (static_cast<double>(lines.size()) - 1) / 2;
    for (size_t k = 0; k < lines.size(); ++k) Text({(a.x + b.x) / 2, y0 + lh * static_cast<double>(k)}, lines[k], Align::Centre, colour, size);
}

void Sketch::DashedBlock(P a, P b, const std::string& text)
{
    // The first corner is repeated at the end to close the outline.
    Dashed({a, {b.x, a.y}, b, {a.x, b.y}, a}, kMuted);
    Text({(a.x + b.x) / 2, (a.y + b.y) / 2}, text, Align::Centre, kMuted, 0.85);
}

void Sketch::Sum(P c, double r, const std::string& signs)
{
    Circle(c, r, kPart);
    Polyline({{c.x - r * 0.7, c.y - r * 0.7}, {c.x + r * 0.7, c.y + r * 0.7}}, kPart);
    Polyline({{c.x - r * 0.7, c.y + r * 0.7}, {c.x + r * 0.7, c.y - r * 0.7}}, kPart);
    // The first sign belongs to the left input and the second to the lower one; a shorter string
    // leaves signs out and further characters are ignored.
    if (signs.size() >= 1) Text({c.x - r - 3, c.y - r - 1}, std::string(1, signs[0]), Align::Centre, kWire, 0.8);
    if (signs.size() >= 2) Text({c.x - r + 1, c.y + r + 4}, std::string(1, signs[1]), Align::Right, kWire, 0.8);
}

double Sketch::TextWidth(const std::string& label, double size)
{
    // These pixel sizes must be worked out as in Text, or labels would be misaligned. With font 7
    // and scale 1.5, the letters get 11 pixels and the subscript 8, unless the minimum sizes are
    // larger.
    const int main = std::max(m_smallestLetters, Len(m_font * size)), sub = std::max(m_smallestLowered, Len(m_font * size * 0.72));
    double w = 0;
    for (const Piece& piece : Pieces(label)) {
        w += RunsWidth(piece.main, main, false);
        if (!piece.sub.empty()) w += RunsWidth(piece.sub, sub, false);
    }
    // The width is measured in pixels and turned back into units. Where a minimum letter size
    // applies, it takes up more units than the nominal size would.
    return w / m_scale;
}

int Sketch::RunsWidth(const std::string& text, int pixels, bool bold)
{
    int w = 0;
    for (const Run& run : Runs(text)) {
        m_dc.SelectObject(FontOf(pixels, bold, run.symbol));
        w += m_dc.GetTextExtent(CString(run.text.c_str())).cx;
    }
    return w;
}

// Returns the x where the text ends, from which DrawPieces continues. The target is a parameter so
// that the same code serves the picture and RecordLabel's scratch bitmap.
int Sketch::DrawRuns(CDC& dc, int x, int y, const std::string& text, int pixels, bool bold)
{
    for (const Run& run : Runs(text)) {
        dc.SelectObject(FontOf(pixels, bold, run.symbol));
        const CString s(run.text.c_str());
        dc.TextOut(x, y, s);
        x += dc.GetTextExtent(s).cx;
    }
    return x;
}

void Sketch::DrawPieces(CDC& dc, int x, int y, const std::string& label, int main, int sub, bool bold)
{
    for (const Piece& piece : Pieces(label)) {
        x = DrawRuns(dc, x, y, piece.main, main, bold);
        // The subscript's top is 45 percent of the main height lower, rounded down: 4 pixels for
        // letters of 11.
        if (!piece.sub.empty()) x = DrawRuns(dc, x, y + main * 45 / 100, piece.sub, sub, bold);
    }
}

void Sketch::RecordLabel(int x, int y, const std::string& label, int main, int sub, bool bold)
{
    // The label alone, black on white, on a scratch picture with room around it.
    const int margin = 4;
    int textWidth = 0;
    for (const Piece& piece : Pieces(label))
        textWidth += RunsWidth(piece.main, main, bold) + (piece.sub.empty() ? 0 : RunsWidth(piece.sub, sub, bold));
    const int w = textWidth + 2 * margin + main;
    const int h = main + sub + 2 * margin;
    CDC scratch;
    scratch.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(w, h, 1, 32, nullptr);
    CBitmap* old = scratch.SelectObject(&bitmap);
    scratch.FillSolidRect(0, 0, w, h, kWhite);
    scratch.SetBkMode(TRANSPARENT);
    scratch.SetTextAlign(TA_LEFT | TA_TOP);
    // One fixed colour is used whatever colour the label has, so that the brightness test below
    // judges all labels alike.
    scratch.SetTextColor(kWire);
    DrawPieces(scratch, margin, margin, label, main, sub, bold);
    // The font belongs to the sketch and the bitmap is destroyed before scratch, being declared
    // after it, so both must be deselected first.
    scratch.SelectStockObject(SYSTEM_FONT);
    scratch.SelectObject(old);
    std::vector<BYTE> bits(static_cast<size_t>(w) * h * 4);
    bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    LabelInk ink;
    ink.label = label;
    ink.mainPixels = main;
    bool lowered = false;
    for (const Piece& piece : Pieces(label)) lowered = lowered || !piece.sub.empty();
    ink.subPixels = lowered ? sub : 0;
    // The label is added to m_labels only at the end, so the present size is the index it will
    // have.
    const int index = static_cast<int>(m_labels.size());
    CRect box(0, 0, 0, 0);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const BYTE* p = bits.data() + (static_cast<size_t>(row) * w + col) * 4;
            if (p[0] > 160 && p[1] > 160 && p[2] > 160) continue; // paper, or the faint edge of a letter
            // Takes away the scratch margin to get the position in the real picture: column 4
            // corresponds to x itself.
            const int px = x + col - margin, py = y + row - margin;
            box = box.IsRectEmpty() ? CRect(px, py, px + 1, py + 1)
                                    : CRect(std::min<int>(box.left, px), std::min<int>(box.top, py),
                                            std::max<int>(box.right, px + 1), std::max<int>(box.bottom, py + 1));
            // Looks at the pixel and its eight neighbours, so labels that meet only at a corner
            // count as touching. Just the first other label found is noted.
            for (int dy = -1; dy <= 1 && ink.touches < 0; ++dy)
                for (int dx = -1; dx <= 1 && ink.touches < 0; ++dx) {
                    auto other = m_inkOwner.find({px + dx, py + dy});
                    if (other != m_inkOwner.end() && other->second != index) ink.touches = other->second;
                }
            // Ownership is taken after the search; done before, it would hide an earlier label's
            // ink on this very pixel.
            m_inkOwner[{px, py}] = index;
        }
    ink.ink = box;
    m_labels.push_back(ink);
}

void Sketch::Text(P at, const std::string& label, Align align, COLORREF colour, double size, bool bold)
{
    if (label.empty()) return;
    const int main = std::max(m_smallestLetters, Len(m_font * size)), sub = std::max(m_smallestLowered, Len(m_font * size * 0.72));
    const double w = TextWidth(label, size);
    double x = align == Align::Left ? at.x : align == Align::Centre ? at.x - w / 2 : at.x - w;
    CPoint c = Px({x, at.y});
    // The given height is roughly the middle of the letters, so the top lies six tenths of their
    // height above it: 6 pixels for letters of 11.
    const int top = c.y - main * 6 / 10;
    m_dc.SetTextColor(colour);
    DrawPieces(m_dc, c.x, top, label, main, sub, bold);
    if (m_record) RecordLabel(c.x, top, label, main, sub, bold);
}

} // namespace pictures
