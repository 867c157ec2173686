// The texts of a Cartesian graph besides its tick values: the coloured general title, the
// vertical Y-axis title (plain or coloured with line samples), the labels of marker lines and of
// the cursor, and a text label at a data point.
#include "libs/orvand/ElectroString.h"
#include "libs/orvand/Grafi.h"
#include "libs/orvand/GrafiDrawSupport.h"
#include "libs/orvand/GrafiGeometry.h"

#include <algorithm>
#include <vector>

using namespace orvand_draw;

namespace {

// Labels of marker lines and cursors: dark grey on their own background.
constexpr COLORREF kLabelText = 0x505050;
// The memory bitmap of a vertical title is first filled with this colour, which no text uses;
// every other pixel is part of the title.
constexpr COLORREF kKeyColor = 0x19FFFF;

// The pixels of a text drawn into a memory bitmap, read back for drawing rotated.
struct TitlePixel {
    int c;          // column from the left of the text's box
    int i;          // row counted upward from the bottom of the box
    COLORREF color;
};

// Copies the pixels onto dc turned by 90 degrees counter-clockwise (the text reads from bottom
// to top), centred on (x, y): column c of the box becomes a row counted upward, row i a column.
void PutRotated(CDC* dc, int x, int y, int w, int h, const std::vector<TitlePixel>& pixels)
{
    for (const TitlePixel& p : pixels) dc->SetPixel(x + h / 2 - p.i, y - w / 2 + w - p.c, p.color);
}

// A memory context with a bitmap that holds the scan window (x0, y0)-(x1, y1) of a virtual
// cx x cy picture, cut to that picture. Drawing at a point of the picture goes to
// (point - origin) of the bitmap; the rest of the picture is never looked at, so it is not made.
class TitleCanvas {
public:
    TitleCanvas(CDC* dc, int cx, int cy, int x0, int y0, int x1, int y1)
    {
        m_ox = std::max(0, x0);
        m_oy = std::max(0, y0);
        m_w = std::min(cx - 1, x1) - m_ox + 1;
        m_h = std::min(cy - 1, y1) - m_oy + 1;
        if (m_w <= 0 || m_h <= 0) return;
        m_mem.CreateCompatibleDC(dc);
        m_bitmap.CreateCompatibleBitmap(dc, m_w, m_h);
        m_oldBitmap = m_mem.SelectObject(&m_bitmap);
        m_oldFont = m_mem.SelectStockObject(ANSI_VAR_FONT);
        {
            ScopedPen pen(&m_mem, PS_SOLID, 1, kKeyColor);
            ScopedBrush brush(&m_mem, kKeyColor);
            m_mem.Rectangle(0, 0, m_w, m_h);
        }
        m_mem.SetBkMode(TRANSPARENT);
        m_ok = true;
    }
    ~TitleCanvas()
    {
        if (!m_ok) return;
        m_mem.SelectObject(m_oldFont);
        m_mem.SelectObject(m_oldBitmap);
    }
    TitleCanvas(const TitleCanvas&) = delete;
    TitleCanvas& operator=(const TitleCanvas&) = delete;

    bool ok() const { return m_ok; }
    CDC* dc() { return &m_mem; }
    int ox() const { return m_ox; }
    int oy() const { return m_oy; }
    // The pixel at a point of the picture; CLR_INVALID outside the bitmap.
    COLORREF pixel(int x, int y) const
    {
        const int bx = x - m_ox, by = y - m_oy;
        if (bx < 0 || by < 0 || bx >= m_w || by >= m_h) return CLR_INVALID;
        return m_mem.GetPixel(bx, by);
    }

private:
    CDC m_mem;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CGdiObject* m_oldFont = nullptr;
    int m_ox = 0, m_oy = 0, m_w = 0, m_h = 0;
    bool m_ok = false;
};

// Scans the window (x0..x1, y0..y1) of the canvas for the pixels that `wanted` accepts and
// returns them in the box they span, with its width and height.
template <class Wanted>
std::vector<TitlePixel> CollectTitle(const TitleCanvas& canvas, int x0, int y0, int x1, int y1, Wanted wanted,
                                     int* width, int* height)
{
    int minX = x1 + 1, maxX = x0 - 1, minY = y1 + 1, maxY = y0 - 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!wanted(canvas.pixel(x, y))) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    std::vector<TitlePixel> pixels;
    if (maxX < minX) return pixels;
    *width = maxX - minX + 1;
    *height = maxY - minY + 1;
    for (int c = 0; c < *width; ++c)
        for (int i = 0; i < *height; ++i) {
            const COLORREF color = canvas.pixel(minX + c, maxY - i);
            if (wanted(color)) pixels.push_back(TitlePixel{c, i, color});
        }
    return pixels;
}

} // namespace

void CGrafi::PonTituloGeneralColoreado(CDC* dc, CString, int x, int y)
{
    const COLORREF oldColor = dc->GetTextColor();
    x += 5;
    y -= 4;
    ScopedStock font(dc, DEFAULT_GUI_FONT);
    dc->SetTextAlign(TA_BOTTOM | TA_LEFT);
    dc->SetBkMode(TRANSPARENT);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int w = tm.tmAveCharWidth;
    for (int i = 0; i < getnNumFuncis(); ++i) {
        const CFunci& f = m_funcis[static_cast<size_t>(i)];
        const CString name = f.getName();
        dc->SetTextColor(f.getColor());
        if (i == 0) {
            dc->TextOut(x, y, name);
            x += (name.GetLength() + 1) * w;
        } else {
            dc->TextOut(x, y, ", " + name);
            x += (name.GetLength() + 3) * w;
        }
    }
    dc->SetTextColor(oldColor);
}

void orvand_draw::PrintVerticalText(CDC* dc, int x, int y, const CString& text, COLORREF color)
{
    if (text.IsEmpty()) return;
    // The turned font has the height the context's font has on this page (a printer's default
    // font is sized for the page, not by its logical description).
    LOGFONT lf{};
    if (CFont* current = dc->GetCurrentFont()) current->GetLogFont(&lf);
    TEXTMETRIC upright;
    dc->GetTextMetrics(&upright);
    lf.lfHeight = upright.tmHeight;
    lf.lfWidth = 0;
    lf.lfEscapement = 900;
    lf.lfOrientation = 900;
    CFont turned;
    if (!turned.CreateFontIndirect(&lf)) return;
    CFont* old = dc->SelectObject(&turned);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    dc->SetTextColor(color);
    dc->SetTextAlign(TA_TOP | TA_CENTER);
    dc->TextOut(x - tm.tmHeight / 2, y, text);
    dc->SelectObject(old);
}

void CGrafi::TextOutVertical(int x, int y, int cx, int cy, CDC* dc, CString text)
{
    if (m_colouredYTitle) {
        TextOutVerticalColoured(x, y, cx, cy, dc);
        return;
    }
    if (text.IsEmpty()) return;
    // The text is drawn at the centre of a cx x cy picture, where it is searched for in a window
    // of its estimated width (plus two widest characters) and one line high.
    TEXTMETRIC tm;
    {
        ScopedStock font(dc, ANSI_VAR_FONT);
        dc->GetTextMetrics(&tm);
    }
    const int half = (text.GetLength() * tm.tmAveCharWidth + 2 * tm.tmMaxCharWidth) / 2;
    const int x0 = cx / 2 - half, x1 = cx / 2 + half, y0 = cy / 2, y1 = cy / 2 + tm.tmHeight - 1;
    TitleCanvas canvas(dc, cx, cy, x0, y0, x1, y1);
    if (!canvas.ok()) return;
    CDC* mem = canvas.dc();
    mem->SetTextAlign(TA_TOP | TA_CENTER);
    mem->SetTextColor(m_textGColor);
    mem->TextOut(cx / 2 - canvas.ox(), cy / 2 - canvas.oy(), text);

    const COLORREF textColor = m_textGColor;
    int w = 0, h = 0;
    const std::vector<TitlePixel> pixels =
        CollectTitle(canvas, x0, y0, x1, y1, [textColor](COLORREF c) { return c == textColor; }, &w, &h);
    PutRotated(dc, x, y, w, h, pixels);
}

void CGrafi::TextOutVerticalColoured(int x, int y, int cx, int cy, CDC* dc)
{
    // Unnamed series (the drawn input step beside a step response) have no entry: the legend would
    // otherwise end in a separator with nothing after it.
    std::vector<const CFunci*> named;
    CString text;
    for (int i = 0; i < getnNumFuncis(); ++i) {
        const CFunci& f = m_funcis[static_cast<size_t>(i)];
        if (f.getName().IsEmpty()) continue;
        if (!named.empty()) text += ", ";
        text += f.getName();
        named.push_back(&f);
    }
    TEXTMETRIC tm;
    {
        ScopedStock font(dc, ANSI_VAR_FONT);
        dc->GetTextMetrics(&tm);
    }
    const int w = tm.tmAveCharWidth;
    const int h0 = tm.tmHeight;
    const int half = (text.GetLength() * w + 2 * tm.tmMaxCharWidth) / 2;
    const int x0 = cx / 2 - half, x1 = cx / 2 + half, y0 = cy / 2, y1 = cy / 2 + 2 * h0 - 1;
    TitleCanvas canvas(dc, cx, cy, x0, y0, x1, y1);
    if (!canvas.ok()) return;
    CDC* mem = canvas.dc();
    const int ox = canvas.ox(), oy = canvas.oy();
    mem->SetTextAlign(TA_TOP | TA_CENTER);
    mem->SetTextColor(m_textGColor);
    mem->TextOut(cx / 2 - ox, cy / 2 - oy, text);

    // Below the names, a sample of each series' line under its name.
    const int sampleY = cy / 2 + h0 + h0 / 3 - oy;
    const int n = static_cast<int>(named.size());
    int start = cx / 2 - text.GetLength() * w / 2;
    for (int i = 0; i < n; ++i) {
        const CFunci& f = *named[static_cast<size_t>(i)];
        int end = start + f.getName().GetLength() * w;
        if (n > 1 && i == n - 1) end = cx / 2 + text.GetLength() * w / 2;
        int style = PS_SOLID, width = 2;
        if (f.getTipoGraf() == CFunci::kLine) width = 1;
        else if (f.getTipoGraf() == CFunci::kLineDotted) style = PS_DASH, width = 1;
        {
            ScopedPen pen(mem, style, width, f.getColor());
            mem->MoveTo(start - ox, sampleY);
            mem->LineTo(end - ox, sampleY);
        }
        start = end + w;
    }

    int bw = 0, bh = 0;
    const std::vector<TitlePixel> pixels =
        CollectTitle(canvas, x0, y0, x1, y1, [](COLORREF c) { return c != kKeyColor && c != CLR_INVALID; }, &bw, &bh);
    PutRotated(dc, x, y, bw, bh, pixels);
}

bool CGrafi::MarkerLabelPlace(CDC* dc, const CLinea* line, int left, int top, int right, int bottom,
                              PlacedText* out) const
{
    const int option = line->m_labelOption;
    CString text;
    const CString value = getElectroStringFromNum(line->m_pos);
    switch (option) {
    case CLinea::kLabelTextValue:
    case CLinea::kLabelTextValueEnd: text = line->m_text + "=" + value; break;
    case CLinea::kLabelText:
    case CLinea::kLabelTextEnd: text = line->m_text; break;
    case CLinea::kLabelValue:
    case CLinea::kLabelValueEnd: text = value; break;
    default: return false;
    }
    const bool atEnd = option >= CLinea::kLabelTextValueEnd;

    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int w = tm.tmAveCharWidth, h0 = tm.tmHeight, n = text.GetLength();
    int x = 0, y = 0;
    UINT align = 0;
    if (line->m_orient == 1) {
        if (m_ejeX.IsLog() && line->m_pos <= 0) return false;
        const int lx = getXLunits(AxisValue(line->m_pos, m_ejeX.IsLog()));
        if (lx + 3 > right - 6 * w * n / 5 - 3) {
            x = lx - 3;
            align = TA_RIGHT;
        } else {
            x = lx + 3;
            align = TA_LEFT;
        }
        if (atEnd) {
            y = top + 3;
            align |= TA_TOP;
        } else {
            y = bottom - 3;
            align |= TA_BOTTOM;
        }
    } else if (line->m_orient == 0) {
        if (m_ejeY.IsLog() && line->m_pos <= 0) return false;
        const int ly = getYLunits(AxisValue(line->m_pos, m_ejeY.IsLog()));
        if (atEnd) {
            x = right - 3;
            align = TA_RIGHT;
        } else {
            x = left + 3;
            align = TA_LEFT;
        }
        if (ly < top + 2 * h0 + 3) {
            y = ly + 3;
            align |= TA_TOP;
        } else {
            y = ly - 3;
            align |= TA_BOTTOM;
        }
    } else {
        return false;
    }
    *out = PlacedText{x, y, align, text};
    return true;
}

void CGrafi::DibujaEtiqueta(CDC* dc, CLinea* line, int left, int top, int right, int bottom)
{
    ScopedStock font(dc, ANSI_VAR_FONT);
    PlacedText label;
    if (!MarkerLabelPlace(dc, line, left, top, right, bottom, &label)) return;
    // The label stands on a patch of the plot's own colour: the grid under it is covered, and the
    // series, drawn later, are kept off it (Dibuja leaves its box out of their clipping), so a
    // curve crossing the label's place never strikes it through.
    const int oldMode = dc->SetBkMode(OPAQUE);
    const COLORREF oldBk = dc->SetBkColor(m_plotFill);
    dc->SetTextColor(kLabelText);
    dc->SetTextAlign(label.align);
    dc->TextOut(label.x, label.y, label.text);
    dc->SetBkColor(oldBk);
    dc->SetBkMode(oldMode);
}

std::vector<CRect> CGrafi::MarkerLabelBoxes(CDC* dc, int left, int top, int right, int bottom)
{
    std::vector<CRect> boxes;
    ScopedStock font(dc, ANSI_VAR_FONT);
    for (const CLinea& line : m_LineaLst.m_items) {
        PlacedText label;
        if (MarkerLabelPlace(dc, &line, left, top, right, bottom, &label)) boxes.push_back(TextBox(dc, label));
    }
    return boxes;
}

void CGrafi::DibujoLabels(CDC* dc, int which)
{
    if (dc->IsPrinting()) return;
    if (which != 0 && which != 1) return;
    const GrafiCursor& cur = which == 0 ? m_cursor1 : m_cursor2;
    const CRect plot = DrawnPlotArea();
    ScopedStock font(dc, ANSI_VAR_FONT);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int w = tm.tmAveCharWidth, h0 = tm.tmHeight;
    const int oldMode = dc->SetBkMode(OPAQUE);
    const COLORREF oldBk = dc->SetBkColor(cur.labelBkColor);
    dc->SetTextColor(kLabelText);
    if (!cur.label1.IsEmpty()) {
        const int n = cur.label1.GetLength();
        const bool right = cur.x + 3 > plot.right - 6 * w * n / 5 - 3;
        const int x = right ? cur.x - 3 : cur.x + 3;
        const int y = cur.y > plot.bottom - 2 * h0 - 3 ? plot.top + 3 + h0 : plot.bottom - 3;
        dc->SetTextAlign(TA_BOTTOM | (right ? TA_RIGHT : TA_LEFT));
        dc->TextOut(x, y, cur.label1);
    }
    if (!cur.label2.IsEmpty()) {
        const int n = cur.label2.GetLength();
        const bool right = cur.x < plot.left + 2 * w * n + 3;
        const int x = right ? plot.right - 3 : plot.left + 3;
        const bool below = cur.y < plot.top + 2 * h0 + 3;
        dc->SetTextAlign((below ? TA_TOP : TA_BOTTOM) | (right ? TA_RIGHT : TA_LEFT));
        dc->TextOut(x, below ? cur.y + 3 : cur.y - 3, cur.label2);
    }
    dc->SetBkColor(oldBk);
    dc->SetBkMode(oldMode);
}

void CGrafi::PintoTextoHorizColoreado(CDC* dc, int cx, int cy)
{
    ScopedStock font(dc, ANSI_VAR_FONT);
    dc->SetTextColor(0x0000FF);
    dc->SetTextAlign(TA_TOP | TA_CENTER);
    dc->TextOut(cx / 2, cy / 2, "coloreado");
}

void CGrafi::setLabel(CDC* dc, CString text, double x, double y, int shift, int pin, COLORREF textColor, int bkMode,
                      COLORREF bkColor)
{
    const CRect plot = DrawnPlotArea();
    const int L = plot.left, R = plot.right, T = plot.top, B = plot.bottom;
    // The label is measured in the font it is drawn with.
    ScopedStock font(dc, ANSI_VAR_FONT);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int h = tm.tmHeight;
    const int w = tm.tmAveCharWidth * text.GetLength();

    int px = getXLunits(x);
    int py = getYLunits(y);
    // A point outside the plot is labelled only when the label is pinned to the edge it crossed.
    if ((py < T || py > B) && pin != 1 && pin != 2) return;
    if ((px < L || px > R) && pin != 3 && pin != 4) return;

    switch (shift) {
    case 1: py -= h / 2 + 3; break;
    case 2: py += h / 2 + 3; break;
    case 3: px -= w / 2 + 2 * tm.tmAveCharWidth; break;
    case 4: px += w / 2 + 2 * tm.tmAveCharWidth; break;
    default: break;
    }
    switch (pin) {
    case 1: py = T; break;
    case 2: py = B; break;
    case 3: px = L; break;
    case 4: px = R; break;
    default: break;
    }

    // Centred on the point: horizontally centred, bottom at half a line below it.
    py += h / 2;
    UINT horz = TA_CENTER, vert = TA_BOTTOM;
    if (px - L < w / 2 + 5) {
        px = L + 4;
        horz = TA_LEFT;
    }
    if (R - px < w / 2 + 5) {
        px = R - 4;
        horz = TA_RIGHT;
    }
    if (py - T < h / 2 + 4) {
        py = T + 4;
        vert = TA_TOP;
    }
    if (B - py < h / 2 + 4) {
        py = B - 4;
        vert = TA_BOTTOM;
    }
    if (vert == TA_BOTTOM && py - T < h + 4) return;
    if (vert == TA_TOP && B - py < h + 4) return;
    if (horz == TA_RIGHT && px - L < w + 4) return;
    if (horz == TA_LEFT && R - px < w + 4) return;

    dc->SetBkMode(bkMode);
    dc->SetTextColor(textColor);
    dc->SetBkColor(bkColor);
    if (!text.IsEmpty()) dc->SetTextAlign(horz | vert);
    dc->TextOut(px, py, text);
}

void CGrafi::DrawPrintLegend(CDC* dc, const CRect& whole, const CRect& plot, int mono)
{
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int k = DotSize(dc, true);
    const int row = tm.tmHeight + tm.tmHeight / 3;
    const int sample = 4 * tm.tmAveCharWidth;
    // Below the X-axis title, which stands halfway between the plot and the bottom of the area.
    int y = whole.bottom + row / 2;
    const int x = plot.left;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->SetTextColor(m_textGColor);
    for (const CFunci& f : m_funcis) {
        if (f.getName().IsEmpty() || f.getnNumPoints() < 1) continue;
        const COLORREF colour = mono == 2 ? GrayFromColor(f.getColor()) : f.getColor();
        const int width = std::max(2, orvand_geometry::PlotTypePenWidth(f.getTipoGraf())) * k;
        {
            ScopedPen pen(dc, PS_SOLID, width, colour);
            dc->MoveTo(x, y + tm.tmHeight / 2);
            dc->LineTo(x + sample, y + tm.tmHeight / 2);
        }
        dc->TextOut(x + sample + tm.tmAveCharWidth, y, f.getName());
        y += row;
    }
}
