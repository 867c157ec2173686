#include "libs/orvand/Grafi.h"

IMPLEMENT_SERIAL(CGrafi, CObject, 1)

const char* const CGrafi::kVersionMarker = "kestro120703_00001";

void GrafiCursor::Reset(COLORREF defaultColor)
{
    shown = 0;
    x = 0;
    y = 0;
    color = defaultColor;
    lineColor = 0;
    gapColor = 0xFFFF;
    labelBkColor = 0xE1FFE1;
}

CGrafi::CGrafi()
    : m_paintInClientArea(0), m_clientAreaMinSize(300, 200), m_enablePaint(0), m_clientSize(0, 0),
      m_prntInfo{0, 0, 0, 0, 0, 0}, m_printing(0), m_plotLeft(0), m_plotRight(0), m_plotTop(0),
      m_plotBottom(0), m_polarRight(0), m_polarBottom(0), m_unitRadius(0), m_lightness(0), m_cursorSpare(0),
      m_shadeBoundaryColor(0x11CA80), m_drawMode(0), m_version(-1), m_offsetX(0), m_offsetY(0),
      m_colouredYTitle(0), m_colouredTitle(0)
{
    resetSettings();
    m_cursor1.Reset(0xFF0000);
    m_cursor2.Reset(0x0000FF);
}

CGrafi::CGrafi(const CGrafi& other) : CGrafi() { copyFrom(other); }

CGrafi& CGrafi::operator=(const CGrafi& other)
{
    if (this != &other) copyFrom(other);
    return *this;
}

CGrafi::~CGrafi() = default;

// The six colours, the scale, the margins and print margins.
void CGrafi::resetSettings()
{
    m_periBkColor = 0xFFFFFF;
    m_bkColor = 0xFFFFFF;
    m_axesColor = 0;
    m_divMayorColor = 0x3C3C3C;
    m_divMenorColor = 0xC8C8C8;
    m_textGColor = 0;
    m_xMin = 0;
    m_xMax = 100;
    m_xDivMayor = 20;
    m_xDivMenor = 2;
    m_yMin = 0;
    m_yDivMayor = 20;
    m_yDivMenor = 2;
    m_yMax = 100;
    m_margTop = 35;
    m_margBottom = 45;
    m_margLeft = 55;
    m_margRight = 5;
    m_margPrintX = 80;
    m_margPrintY = 60;
}

void CGrafi::copyFrom(const CGrafi& o)
{
    m_title = o.m_title;
    // Copy-constructed series: a copy's flat flag is -1 until its bounds are computed again.
    m_funcis = std::vector<CFunci>(o.m_funcis);
    m_vertLines = o.m_vertLines;
    m_vertLinesG = o.m_vertLinesG;
    m_horzLines = o.m_horzLines;
    m_puntos = o.m_puntos;
    m_periBkColor = o.m_periBkColor;
    m_bkColor = o.m_bkColor;
    m_axesColor = o.m_axesColor;
    m_divMayorColor = o.m_divMayorColor;
    m_divMenorColor = o.m_divMenorColor;
    m_textGColor = o.m_textGColor;
    m_xMin = o.m_xMin;
    m_xMax = o.m_xMax;
    m_xDivMayor = o.m_xDivMayor;
    m_xDivMenor = o.m_xDivMenor;
    m_yMin = o.m_yMin;
    m_yDivMayor = o.m_yDivMayor;
    m_yDivMenor = o.m_yDivMenor;
    m_yMax = o.m_yMax;
    m_margTop = o.m_margTop;
    m_margBottom = o.m_margBottom;
    m_margLeft = o.m_margLeft;
    m_margRight = o.m_margRight;
    m_margPrintX = o.m_margPrintX;
    m_margPrintY = o.m_margPrintY;
    m_paintInClientArea = o.m_paintInClientArea;
    m_clientAreaMinSize = o.m_clientAreaMinSize;
    m_enablePaint = o.m_enablePaint;
    m_ejeX = o.m_ejeX;
    m_ejeY = o.m_ejeY;
    m_lightness = o.m_lightness;
}

void CGrafi::ResetContent()
{
    m_title.Empty();
    m_funcis.clear();
    resetSettings();
    m_ejeX.ResetContent();
    m_ejeY.ResetContent();
    m_paintInClientArea = 0;
    m_clientAreaMinSize = CSize(300, 200);
    m_enablePaint = 0;
    m_lightness = 0;
    m_plotLeft = m_plotRight = m_plotTop = m_plotBottom = 0;
    m_polarRight = m_polarBottom = 0;
    m_cursor1.Reset(0xFF0000);
    m_cursor2.Reset(0x0000FF);
    m_cursorSpare = 0;
    m_vertLines.clear();
    m_vertLinesG.clear();
    m_horzLines.clear();
    m_puntos.clear();
    m_SombRectLst.ResetContent();
    m_LineaLst.ResetContent();
    m_DPointLst.ResetContent();
    m_RectanguloLst.ResetContent();
    m_drawMode = 0;
}

void CGrafi::AllocNumFuncis(int n)
{
    if (n < 1) return;
    m_funcis = std::vector<CFunci>(static_cast<size_t>(n));
}

CFunci* CGrafi::getPtrFunci(int i)
{
    return i >= 0 && i < getnNumFuncis() ? &m_funcis[static_cast<size_t>(i)] : nullptr;
}

const CFunci* CGrafi::getPtrFunci(int i) const
{
    return i >= 0 && i < getnNumFuncis() ? &m_funcis[static_cast<size_t>(i)] : nullptr;
}

void CGrafi::getMargenes(int* top, int* bottom, int* left, int* right) const
{
    *top = m_margTop;
    *bottom = m_margBottom;
    *left = m_margLeft;
    *right = m_margRight;
}

void CGrafi::setMargenes(int top, int bottom, int left, int right)
{
    m_margTop = top;
    m_margBottom = bottom;
    m_margLeft = left;
    m_margRight = right;
    // Summed in 64 bits and wrapped: no margins a caller passes may overflow.
    m_ejeX.m_marginSum = static_cast<int>(static_cast<long long>(left) + right);
    m_ejeY.m_marginSum = static_cast<int>(static_cast<long long>(top) + bottom);
}

void CGrafi::getMargPrint(int* x, int* y) const
{
    *x = m_margPrintX;
    *y = m_margPrintY;
}

void CGrafi::setMargPrint(int x, int y)
{
    m_margPrintX = x;
    m_margPrintY = y;
}

void CGrafi::setPaintInClientArea(int v)
{
    m_paintInClientArea = v;
    m_ejeX.m_autoSize = m_ejeY.m_autoSize = v == 1 ? 1 : 0;
}

void CGrafi::SetClientAreaMinSize(int cx, int cy)
{
    m_clientAreaMinSize = CSize(cx, cy);
    m_ejeX.m_minSize = cx;
    m_ejeY.m_minSize = cy;
}

void CGrafi::setClientRectSize(int cx, int cy)
{
    m_clientSize = CSize(cx, cy);
    m_ejeX.m_clientExtent = cx;
    m_ejeY.m_clientExtent = cy;
}

void CGrafi::SetPrntInfo(int p1, int p2, int p3, int p4, int p5, int p6)
{
    const int p[6] = {p1, p2, p3, p4, p5, p6};
    for (int i = 0; i < 6; ++i) m_prntInfo[i] = p[i];
}

int CGrafi::QueGraf() const
{
    if (m_ejeX.m_title == "grados") return 0;
    if (m_ejeY.m_title == "Cortes") return 1;
    return -1;
}

int CGrafi::ThereIsNoHorzLine() const
{
    for (const CFunci& f : m_funcis) {
        if (f.m_flat == 1) return 1;
    }
    return 0;
}

unsigned char CGrafi::CambiaColor(unsigned char c) const { return OrvandLightnessChannel(c, m_lightness); }

COLORREF CGrafi::ClaroOscuro(COLORREF color) const
{
    return RGB(CambiaColor(GetRValue(color)), CambiaColor(GetGValue(color)), CambiaColor(GetBValue(color)));
}

COLORREF CGrafi::GrayFromColor(COLORREF color)
{
    COLORREF v = (static_cast<COLORREF>(GetRValue(color)) + GetGValue(color) + GetBValue(color)) / 3;
    return v * 0x010101;
}
