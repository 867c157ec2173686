#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/UiApplication.h"

#include <benchmark/benchmark.h>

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
