#include "libs/orvand/Grafi.h"
#include "platform/ui/DC.h"
#include "platform/ui/UiApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <vector>

namespace {

// A Bode magnitude pane: 4 series of 300 log-spaced points from 10 Hz to 1 MHz on a log X axis.
struct Curves {
    std::vector<double> f;
    std::vector<std::vector<double>> mag;
    Curves() : f(300), mag(4, std::vector<double>(300))
    {
        for (int i = 0; i < 300; ++i) {
            f[i] = 10 * std::pow(10.0, 5.0 * i / 299);
            for (int s = 0; s < 4; ++s) {
                const double fc = 1e3 * (s + 1);
                mag[s][i] = 20 * std::log10((s + 1) * 10 / std::sqrt(1 + (f[i] / fc) * (f[i] / fc)));
            }
        }
    }
};

void load(CGrafi& g, const Curves& c)
{
    g.ResetContent();
    g.AllocNumFuncis(4);
    for (int s = 0; s < 4; ++s) {
        CFunci* f = g.getPtrFunci(s);
        f->LoadFunci(300, c.f.data(), c.mag[s].data());
        f->setColor(RGB(50 * s, 0, 255 - 50 * s));
        f->setTipoGraf(CFunci::kLine);
    }
    g.getPtrEjeX()->SetLog(1);
    g.getPtrEjeX()->setSize(500);
    g.getPtrEjeY()->setSize(300);
}

} // namespace

// Loading the four series (log copies and bounds included) and auto-scaling both axes.
static void BM_LoadAndAutoScale4x300(benchmark::State& state)
{
    Curves c;
    CGrafi g;
    for (auto _ : state) {
        load(g, c);
        g.CalMinMaxDivMayMen();
        benchmark::DoNotOptimize(g.m_yMin);
    }
}
BENCHMARK(BM_LoadAndAutoScale4x300);

// The auto-scaling alone, on the loaded graph.
static void BM_AutoScale4x300(benchmark::State& state)
{
    Curves c;
    CGrafi g;
    load(g, c);
    for (auto _ : state) {
        g.CalMinMaxDivMayMen();
        benchmark::DoNotOptimize(g.m_yMin);
    }
}
BENCHMARK(BM_AutoScale4x300);

// About the slowest range the rounding accepts: 0.6 at 1e6 is widened to 1e-6 of its bound, and
// the grid is walked from 0 in steps of a tenth of that span (the longest walks).
static void BM_AutoScaleNarrowRangeFarFromZero(benchmark::State& state)
{
    for (auto _ : state) {
        double mn, mx, major, minor;
        CGrafi::CalculaEscala(1e6, 1e6 + 0.6, &mn, &mx, &major, &minor, 0);
        benchmark::DoNotOptimize(mn);
    }
}
BENCHMARK(BM_AutoScaleNarrowRangeFarFromZero)->Unit(benchmark::kMillisecond);

// Storing and loading the graph through an archive in memory.
static void BM_ArchiveRoundTrip4x300(benchmark::State& state)
{
    Curves c;
    CGrafi g;
    load(g, c);
    for (auto _ : state) {
        CMemFile f;
        {
            CArchive ar(&f, CArchive::store);
            g.Serialize(ar);
            ar.Close();
        }
        CMemFile in(f.Data());
        CArchive ar(&in, CArchive::load);
        CGrafi back;
        back.Serialize(ar);
        benchmark::DoNotOptimize(back.m_yMin);
    }
}
BENCHMARK(BM_ArchiveRoundTrip4x300);

// A Bode magnitude pane redrawn: the four series on a logarithmic X axis, with titles, a marker
// line and a shaded band, drawn into the 1000 x 600 memory bitmap of the pane. The child window
// shows six panes, which must all redraw within one 16 ms frame.
static void BM_DrawBode4x300Into1000x600(benchmark::State& state)
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "bench_orvand";
        static char* argv[] = {name, nullptr};
        static dv::UiApplication app(argc, argv, dv::UiApplication::Services::Headless);
    }
    Curves c;
    CGrafi g;
    load(g, c);
    g.setPaintInClientArea(1);
    g.setClientRectSize(1000, 600);
    g.setTitle("Bode magnitude");
    g.getPtrEjeX()->setTitle("Frequency (Hz)");
    g.getPtrEjeY()->setTitle("Magnitude (dB)");
    g.CalMinMaxDivMayMen();
    g.m_LineaLst.AddLinea(2e3, 1, 0xFF0000, PS_DASH, 1, "fc", 1, 0xF0FFF0);
    g.m_SombRectLst.AddSombRect(1e5, 1, 0, 0xB4F2FF, 0);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 1000, 600);
    CBitmap* old = dc.SelectObject(&bitmap);
    for (auto _ : state) g.Dibuja(&dc, 1000, 600, 0, 0, 21, 0, 0);
    dc.SelectObject(old);
}
BENCHMARK(BM_DrawBode4x300Into1000x600)->Unit(benchmark::kMillisecond);

// A graph whose axes an archive set to a length of 1e8 units, drawn into a 360 x 380 bitmap with
// a dotted horizontal and vertical line and a two-colour cursor: the dash loops walk only the part
// that shows. (The frame and the plot fill still cost their full length in the device layer.)
static void BM_DrawDashedLinesOfAHugePlot(benchmark::State& state)
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "bench_orvand";
        static char* argv[] = {name, nullptr};
        static dv::UiApplication app(argc, argv, dv::UiApplication::Services::Headless);
    }
    CGrafi g;
    g.getPtrEjeX()->setSize(static_cast<int>(state.range(0)));
    g.getPtrEjeY()->setSize(static_cast<int>(state.range(0)));
    g.setMinMaxDivmayDivmen(0, 100, 20, 2, 0, 100, 20, 2);
    g.m_draw = GrafiDrawSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0};
    g.m_horzLines.push_back(GrafiLine{100, ""});
    g.m_vertLines.push_back(GrafiLine{0, ""});
    g.m_cursor1.shown = 1;
    g.m_cursor1.x = 95;
    g.m_cursor1.y = 75;
    g.m_cursor1.lineColor = 0x0000FF;
    g.m_cursor1.gapColor = 0x00C000;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 360, 380);
    CBitmap* old = dc.SelectObject(&bitmap);
    for (auto _ : state) g.Dibuja(&dc, 360, 380, 0, 0, 21, 0, 0);
    dc.SelectObject(old);
}
BENCHMARK(BM_DrawDashedLinesOfAHugePlot)->Arg(300)->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMillisecond);
