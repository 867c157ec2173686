#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/Wnd.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Fonts and pixmaps need a running Qt application; the benchmarks start one on first use.
void EnsureUi()
{
    static int argc = 1;
    static char name[] = "bench_platform_ui";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static auto* app = new dv::UiApplication(argc, argv, dv::UiApplication::Services::Headless);
    (void)app;
}

struct Canvas {
    Canvas(int w, int h)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(nullptr, w, h);
        old = dc.SelectObject(&bitmap);
    }
    ~Canvas() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old;
};

} // namespace

// One Bode magnitude curve of 300 points through a one-pixel pen on an 800 x 600 bitmap.
static void BM_PolylineBodeCurve(benchmark::State& state)
{
    EnsureUi();
    Canvas c(800, 600);
    std::vector<POINT> pts(300);
    for (int i = 0; i < 300; ++i)
        pts[static_cast<size_t>(i)] = {40 + i * 720 / 299, 300 + static_cast<LONG>(200 * std::sin(i * 0.05))};
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* old = c.dc.SelectObject(&pen);
    for (auto _ : state) c.dc.Polyline(pts.data(), 300);
    c.dc.SelectObject(old);
}
BENCHMARK(BM_PolylineBodeCurve);

// A diagonal line and a zigzag of about 900 pixels on a 300 x 200 bitmap, solid, dashed and
// inside an elliptic clip: a line must reach the pixel buffer once per operation, not pixel by pixel.
static void BM_LinesSolidDashedClipped(benchmark::State& state)
{
    EnsureUi();
    Canvas c(300, 200);
    CRgn region;
    region.CreateEllipticRgn(20, 10, 280, 190);
    const int styles[] = {PS_SOLID, PS_DASH, PS_SOLID};
    const int kind = static_cast<int>(state.range(0));
    c.dc.SelectClipRgn(kind == 2 ? &region : nullptr);
    CPen pen(styles[kind], 1, RGB(0, 0, 0));
    CPen* old = c.dc.SelectObject(&pen);
    const POINT zigzag[] = {{0, 100}, {150, 20}, {299, 100}, {150, 180}, {0, 100}};
    for (auto _ : state) {
        c.dc.MoveTo(0, 0);
        c.dc.LineTo(299, 199);
        c.dc.Polyline(zigzag, 5);
    }
    c.dc.SelectObject(old);
    c.dc.SelectClipRgn(nullptr);
}
BENCHMARK(BM_LinesSolidDashedClipped)->Arg(0)->Arg(1)->Arg(2);

// A graph's grid: 40 dotted lines across 800 x 600 with opaque gaps.
static void BM_DottedGrid(benchmark::State& state)
{
    EnsureUi();
    Canvas c(800, 600);
    CPen pen(PS_DOT, 1, RGB(190, 190, 190));
    CPen* old = c.dc.SelectObject(&pen);
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            c.dc.MoveTo(40 + i * 36, 20);
            c.dc.LineTo(40 + i * 36, 580);
            c.dc.MoveTo(40, 20 + i * 28);
            c.dc.LineTo(760, 20 + i * 28);
        }
    }
    c.dc.SelectObject(old);
}
BENCHMARK(BM_DottedGrid);

// Twenty tick labels with the stock variable-pitch font.
static void BM_TickLabels(benchmark::State& state)
{
    EnsureUi();
    Canvas c(800, 600);
    CGdiObject* old = c.dc.SelectStockObject(ANSI_VAR_FONT);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SetTextAlign(TA_TOP | TA_CENTER);
    for (auto _ : state)
        for (int i = 0; i < 20; ++i) c.dc.TextOut(40 + i * 36, 585, "10.0k");
    c.dc.SelectObject(old);
}
BENCHMARK(BM_TickLabels);

// Shading under a curve: outline, flood fill of about half of an 800 x 600 plot.
static void BM_FloodFillShading(benchmark::State& state)
{
    EnsureUi();
    Canvas c(800, 600);
    CBrush brush(RGB(210, 210, 255));
    CPen border(PS_SOLID, 1, 0x11CA80);
    for (auto _ : state) {
        c.dc.FillSolidRect(0, 0, 800, 600, RGB(255, 255, 255));
        CPen* oldPen = c.dc.SelectObject(&border);
        c.dc.MoveTo(0, 300);
        c.dc.LineTo(800, 300);
        c.dc.SelectObject(oldPen);
        CBrush* oldBrush = c.dc.SelectObject(&brush);
        c.dc.FloodFill(10, 10, 0x11CA80);
        c.dc.SelectObject(oldBrush);
    }
}
BENCHMARK(BM_FloodFillShading);

namespace {
const dv::DialogTemplate kBenchDialog = {
    990, "Bench", 0, 0, 200, 120, DS_MODALFRAME | WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8,
    {dv::rc::LTEXT("Value", 1, 7, 7, 40, 8), dv::rc::EDITTEXT(2, 50, 7, 100, 14),
     dv::rc::COMBOBOX(3, 50, 25, 100, 60, CBS_DROPDOWNLIST), dv::rc::AUTOCHECKBOX("Check", 4, 7, 43, 60, 10),
     dv::rc::DEFPUSHBUTTON("OK", IDOK, 143, 99, 50, 14), dv::rc::PUSHBUTTON("Cancel", IDCANCEL, 90, 99, 50, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kBenchDialog)
} // namespace

// Opening and closing a small dialog (template to widgets, data exchange, destruction).
static void BM_DialogOpenAndClose(benchmark::State& state)
{
    EnsureUi();
    dv::ModalScripts scripts;
    for (auto _ : state) {
        CDialog dlg(990);
        scripts.Add([](CDialog& d) { dv::test::Click(d, IDOK); });
        benchmark::DoNotOptimize(dlg.DoModal());
    }
    dv::test::ProcessEvents();
}
BENCHMARK(BM_DialogOpenAndClose);

namespace {

// A 1000 x 600 pane showing a Bode magnitude graph (dotted grid, decade labels, a 300-point
// curve) that follows the mouse with an inverted read-out cross drawn through a client context,
// as the graph panes do on every mouse move.
class CBodePane : public CWnd {
public:
    CPoint cross{-1, -1};
    int paints = 0;

    void DrawCross(CPoint at)
    {
        CClientDC dc(this);
        int old = dc.SetROP2(R2_NOT);
        dc.MoveTo(at.x, 20);
        dc.LineTo(at.x, 560);
        dc.MoveTo(60, at.y);
        dc.LineTo(980, at.y);
        dc.SetROP2(old);
    }

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        ++paints;
        dc.FillSolidRect(0, 0, 1000, 600, RGB(255, 255, 255));
        CPen grid(PS_DOT, 1, RGB(190, 190, 190));
        CPen* old = dc.SelectObject(&grid);
        for (int i = 0; i <= 20; ++i) {
            dc.MoveTo(60 + i * 46, 20);
            dc.LineTo(60 + i * 46, 560);
            dc.MoveTo(60, 20 + i * 27);
            dc.LineTo(980, 20 + i * 27);
        }
        CPen curve(PS_SOLID, 1, RGB(0, 0, 255));
        dc.SelectObject(&curve);
        std::vector<POINT> pts(300);
        for (int i = 0; i < 300; ++i) {
            double decades = 5.0 * i / 299; // 10 Hz to 1 MHz
            double db = 60 - 20 * decades + 10 * std::exp(-std::pow((decades - 2.7) * 6, 2));
            pts[static_cast<size_t>(i)] = {60 + i * 920 / 299, 290 - static_cast<LONG>(db * 4)};
        }
        dc.Polyline(pts.data(), 300);
        dc.SelectObject(old);
        CGdiObject* oldFont = dc.SelectStockObject(ANSI_VAR_FONT);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_TOP | TA_CENTER);
        const char* decades[] = {"10", "100", "1k", "10k", "100k", "1M"};
        for (int i = 0; i < 6; ++i) dc.TextOut(60 + i * 184, 565, decades[i]);
        dc.SelectObject(oldFont);
    }
    afx_msg void OnMouseMove(UINT, CPoint point)
    {
        if (cross.x >= 0) DrawCross(cross);
        DrawCross(point);
        cross = point;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBodePane, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

} // namespace

// 100 read-out crosses following the mouse over the pane. Argument 0: the event loop runs once
// after the hundred moves (the cost of the crosses themselves and of showing them); 1: it runs
// after every move, as between real mouse moves, which adds what Qt's offscreen platform spends
// on each flush to its screen image.
static void BM_ReadOutCrosses(benchmark::State& state)
{
    const bool eachMove = state.range(0) != 0;
    EnsureUi();
    CBodePane pane;
    pane.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 600), nullptr, 0);
    QWidget* w = dv::QtWidget(&pane);
    dv::test::ProcessEvents();
    (void)w->grab();
    int paints = pane.paints;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            QPoint at(80 + (i * 9) % 880, 40 + (i * 7) % 500);
            QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
            if (eachMove) QCoreApplication::processEvents();
        }
        if (!eachMove) QCoreApplication::processEvents();
    }
    state.counters["paints"] = pane.paints - paints;
    pane.DestroyWindow();
    dv::test::ProcessEvents();
}
BENCHMARK(BM_ReadOutCrosses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
