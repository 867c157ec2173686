#pragma once
// The symbol set every drawing is composed of: parts, wiring, blocks and labels drawn on a CDC
// in a design grid that a scale maps to the target's pixels. Bitmaps are drawn at scale 1 with
// 1-pixel wiring; metafile frames at their own size with thicker lines.
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/Pen.h"
#include "platform/ui/Brush.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pictures {

// The palette: white ground, black wiring, parts in one dark colour, the sensed or controlled
// quantity in one accent colour. None of them is one of the three greys that the button
// pictures turn into face colours.
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kWire = RGB(0, 0, 0);
inline constexpr COLORREF kPart = RGB(20, 50, 130);
inline constexpr COLORREF kAccent = RGB(210, 30, 30);
inline constexpr COLORREF kMuted = RGB(110, 110, 120);
inline constexpr COLORREF kFillBlock = RGB(232, 238, 250);
inline constexpr COLORREF kFillDigital = RGB(236, 228, 248);

struct P {
    double x = 0, y = 0;
};

enum class Align { Left, Centre, Right };

// A label as a sketch wrote it, for the generator's report on the pictures' texts: its ink in the
// picture's pixels, the pixel heights of its letters, and the earlier label its ink comes within
// a pixel of, if any.
struct LabelInk {
    std::string label;
    CRect ink;                          // left, top inclusive; right, bottom exclusive
    int mainPixels = 0, subPixels = 0;  // letter heights; subPixels 0 without a lowered part
    int touches = -1;                   // index of the earlier label it runs into
};

class Sketch {
public:
    // scale: design units to pixels; pen: line width in pixels; font: label height in design units.
    Sketch(CDC& dc, double scale, int pen, double font);
    ~Sketch();
    Sketch(const Sketch&) = delete;
    Sketch& operator=(const Sketch&) = delete;

    CDC& Dc() { return m_dc; }
    double Scale() const { return m_scale; }
    CPoint Px(P p) const;
    int Len(double v) const;

    // Wiring.
    void Wire(std::initializer_list<P> points, COLORREF colour = kWire);
    void Dashed(std::initializer_list<P> points, COLORREF colour = kMuted);
    void Dot(P p, COLORREF colour = kWire);
    void Arrow(P from, P to, COLORREF colour = kWire);
    void Ground(P p);

    // Two-terminal parts between a and b (horizontal or vertical); the label goes beside the part.
    void Resistor(P a, P b, const std::string& label = {}, COLORREF colour = kPart);
    void Capacitor(P a, P b, const std::string& label = {}, COLORREF colour = kPart);
    void Inductor(P a, P b, const std::string& label = {}, COLORREF colour = kPart);
    // Conducts from a to b.
    void Diode(P a, P b, const std::string& label = {}, COLORREF colour = kPart);
    void Switch(P a, P b, const std::string& label = {}, COLORREF colour = kPart);
    // A DC source from a (minus) to b (plus) and an AC source.
    void Source(P minus, P plus, const std::string& label = {});
    void AcSource(P a, P b, const std::string& label = {});
    // Two coupled windings side by side, each between its two points, with dots at the tops.
    void Transformer(P a1, P a2, P b1, P b2, const std::string& label = {});
    // A diode bridge as a diamond between the four points (left, top, right, bottom).
    void Bridge(P centre, double r);
    // A generic load, a current probe (accent ring on a wire) and a voltage mark (accent + - arrow).
    void Load(P a, P b, const std::string& label = {});
    void CurrentProbe(P at, bool horizontal, const std::string& label);
    void VoltageMark(P plus, P minus, const std::string& label, double dx = 0);

    // An op-amp or comparator, its point to the right; answers its pins.
    struct Amp {
        P minus, plus, out;
    };
    Amp OpAmp(P centre, double size, const std::string& label = {}, COLORREF colour = kPart);

    // A block with centred text (several lines split at '\n'); a summing node.
    void Block(P topLeft, P bottomRight, const std::string& text, COLORREF fill = kFillBlock, COLORREF colour = kPart);
    void DashedBlock(P topLeft, P bottomRight, const std::string& text);
    void Sum(P centre, double r, const std::string& signs = "+-");
    void Rect(P topLeft, P bottomRight, COLORREF colour, COLORREF fill);
    void Circle(P centre, double r, COLORREF colour, bool filled = false);
    void Polyline(const std::vector<P>& points, COLORREF colour, int penScale = 1);
    void Polygon(const std::vector<P>& points, COLORREF colour, COLORREF fill);

    // A label: "R_L" writes R with a lowered L; "V_ref" Vref with "ref" lowered; a Greek letter is
    // written in UTF-8 ("ω_0"). at is the baseline's reference point; size is relative to the
    // sketch's label height.
    void Text(P at, const std::string& label, Align align = Align::Left, COLORREF colour = kWire, double size = 1.0,
              bool bold = false);
    double TextWidth(const std::string& label, double size = 1.0);
    double FontHeight() const { return m_font; }
    // A toolbar button's picture of 16 pixels has no room for readable letters: its glyphs may be
    // as small as 7 pixels. Every other picture's letters are at least kReadableLetters high, their
    // lowered parts at least kReadableLowered.
    void UseIconLetters() { m_smallestLetters = m_smallestLowered = 7; }
    static constexpr int kReadableLetters = 10, kReadableLowered = 9;
    // From now on each label's ink is measured and kept (Labels()).
    void RecordLabels() { m_record = true; }
    const std::vector<LabelInk>& Labels() const { return m_labels; }

private:
    // The name of a two-terminal part from a to b: side units right of a vertical part, gap
    // units above (or below) a horizontal one.
    void PartLabel(P a, P b, const std::string& label, double side, double gap, bool above);
    // The ring of a source between a and b with its two leads; answers its radius.
    double SourceRing(P a, P b);
    CPen* PenOf(COLORREF colour, int width, int style = PS_SOLID);
    CBrush* BrushOf(COLORREF colour);
    CFont* FontOf(int pixels, bool bold, bool symbol = false);
    // The width of a text of Latin and Greek runs (see Text), and the runs drawn from (x, y);
    // answers the x after them.
    int RunsWidth(const std::string& text, int pixels, bool bold);
    int DrawRuns(CDC& dc, int x, int y, const std::string& text, int pixels, bool bold);
    // Draws the label's pieces with their top-left at (x, y) on dc.
    void DrawPieces(CDC& dc, int x, int y, const std::string& label, int main, int sub, bool bold);
    // Measures the ink of a label drawn at (x, y) and keeps it with what it runs into.
    void RecordLabel(int x, int y, const std::string& label, int main, int sub, bool bold);

    CDC& m_dc;
    double m_scale;
    int m_pen;
    double m_font;
    std::vector<std::unique_ptr<CPen>> m_pens;
    std::vector<std::unique_ptr<CBrush>> m_brushes;
    std::vector<std::unique_ptr<CFont>> m_fonts;
    std::vector<std::pair<std::pair<COLORREF, int>, CPen*>> m_penIndex;
    std::vector<std::pair<COLORREF, CBrush*>> m_brushIndex;
    std::vector<std::pair<int, CFont*>> m_fontIndex;
    int m_smallestLetters = kReadableLetters, m_smallestLowered = kReadableLowered;
    bool m_record = false;
    std::vector<LabelInk> m_labels;
    std::map<std::pair<int, int>, int> m_inkOwner; // a recorded pixel and the label it is of
};

} // namespace pictures
