// Reference graphs of a buck converter (the voltage loop's Bode magnitude graph with shaded bands
// and marker lines, its Bode phase graph, a step response and a Nyquist diagram; the inductor's
// ripple current and the output capacitor's impedance on a logarithmic Y axis), each
// written as PNG, SVG and PDF into $DRAVOLINE_TEST_OUTPUT/orvand/ for a person to look at. The
// tests check that the files are written and that each picture holds its parts where the layout
// puts them.
#include "tests/TestOutput.h"
#include "platform/ui/Render.h"
#include "tests/libs/orvand/DrawFixture.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <algorithm>
#include <complex>
#include <cstdlib>
#include <functional>
#include <string>

using namespace orvand_test;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPngW = 800, kPngH = 500;

// The voltage loop of a buck converter: the plant Gvd = Vin / (1 + s L/R + s^2 L C) (resonance
// near 5 kHz), a type-3 compensator with its double zero below the resonance and two poles at
// 100 kHz, and the loop gain T = Gc Gvd with its gain set for a 20 kHz crossover.
struct Loop {
    static std::complex<double> Gvd(double f)
    {
        const std::complex<double> s(0, 2 * kPi * f);
        const double vin = 12, l = 10e-6, c = 100e-6, r = 2.5;
        return vin / (1.0 + s * (l / r) + s * s * (l * c));
    }
    static std::complex<double> Shape(double f)
    {
        const std::complex<double> s(0, 2 * kPi * f);
        const double wz = 2 * kPi * 4e3, wp = 2 * kPi * 100e3;
        return (1.0 + s / wz) * (1.0 + s / wz) / (s * (1.0 + s / wp) * (1.0 + s / wp));
    }
    static std::complex<double> Gc(double f)
    {
        static const double k = 1 / std::abs(Shape(20e3) * Gvd(20e3));
        return k * Shape(f);
    }
    static std::complex<double> T(double f) { return Gc(f) * Gvd(f); }
};

std::vector<double> LogFrequencies(int n, double f0, double f1)
{
    std::vector<double> f(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) f[static_cast<size_t>(i)] = f0 * std::pow(f1 / f0, static_cast<double>(i) / (n - 1));
    return f;
}

double Db(std::complex<double> h) { return 20 * std::log10(std::abs(h)); }

// Phase in degrees, continuous along the sweep.
std::vector<double> UnwrappedPhase(const std::vector<std::complex<double>>& h)
{
    std::vector<double> p(h.size());
    double offset = 0;
    for (size_t i = 0; i < h.size(); ++i) {
        const double raw = std::arg(h[i]) * 180 / kPi;
        if (i > 0) {
            while (raw + offset - p[i - 1] > 180) offset -= 360;
            while (raw + offset - p[i - 1] < -180) offset += 360;
        }
        p[i] = raw + offset;
    }
    return p;
}

void CommonLook(CGrafi& g)
{
    g.setPeriBkColor(0xF0F0F0);
    g.setBkColor(0xFFFFFF);
    g.setPaintInClientArea(1);
    g.SetClientAreaMinSize(300, 200);
    g.setMargenes(35, 45, 70, 15);
    g.setClientRectSize(kPngW, kPngH);
}

void BodeMagnitude(CGrafi& g)
{
    const std::vector<double> f = LogFrequencies(300, 10, 1e6);
    std::vector<double> plant, comp, loop;
    for (double v : f) {
        plant.push_back(Db(Loop::Gvd(v)));
        comp.push_back(Db(Loop::Gc(v)));
        loop.push_back(Db(Loop::T(v)));
    }
    CommonLook(g);
    g.setTitle("Bode magnitude");
    g.getPtrEjeX()->SetLog(1);
    g.getPtrEjeX()->setTitle("Frequency (Hz)");
    g.getPtrEjeY()->setTitle("Magnitude (dB)");
    AddSeries(g, f, plant, 0x008000, CFunci::kLine)->setName("Gvd");
    AddSeries(g, f, comp, 0xC00000, CFunci::kLine)->setName("Gc");
    AddSeries(g, f, loop, 0x0000D0, CFunci::kLine2)->setName("T");
    g.CalMinMaxDivMayMen();
    // Beyond half the switching frequency (100 kHz) the averaged model no longer holds; below
    // -40 dB the loop has no gain worth showing.
    g.m_SombRectLst.AddSombRect(50e3, 1, 0, 0xB4F2FF, 0);
    g.m_SombRectLst.AddSombRect(-40, 0, 0, 0xF0E6E6, 0);
    g.m_LineaLst.AddLinea(20e3, 1, 0xFF0000, PS_DASH, 1, "fc", 1, 0xF0FFF0);
    g.m_LineaLst.AddLinea(0, 0, 0x404040, PS_SOLID, 1, "0 dB", 2, 0xF0FFF0);
}

void BodePhase(CGrafi& g)
{
    const std::vector<double> f = LogFrequencies(300, 10, 1e6);
    std::vector<std::complex<double>> hp, hc, ht;
    for (double v : f) {
        hp.push_back(Loop::Gvd(v));
        hc.push_back(Loop::Gc(v));
        ht.push_back(Loop::T(v));
    }
    CommonLook(g);
    g.setTitle("Bode phase");
    g.getPtrEjeX()->SetLog(1);
    g.getPtrEjeX()->setTitle("Frequency (Hz)");
    g.getPtrEjeY()->setTitle("Phase (deg)");
    AddSeries(g, f, UnwrappedPhase(hp), 0x008000, CFunci::kLine)->setName("Gvd");
    AddSeries(g, f, UnwrappedPhase(hc), 0xC00000, CFunci::kLine)->setName("Gc");
    AddSeries(g, f, UnwrappedPhase(ht), 0x0000D0, CFunci::kLine2)->setName("T");
    g.CalMinMaxDivMayMen();
    g.m_LineaLst.AddLinea(-180, 0, 0x0000FF, PS_DOT, 1, "", 0, 0xF0FFF0);
    g.m_LineaLst.AddLinea(20e3, 1, 0xFF0000, PS_DASH, 1, "fc", 11, 0xF0FFF0);
}

void StepResponse(CGrafi& g)
{
    // The closed loop's response to a 1 V reference step, as a second-order system with a 1.2 kHz
    // natural frequency and damping 0.35, settling at 1 V.
    const double wn = 2 * kPi * 1.2e3, zeta = 0.35, wd = wn * std::sqrt(1 - zeta * zeta);
    std::vector<double> t, v;
    for (int i = 0; i < 400; ++i) {
        const double ti = 2e-3 * i / 399;
        t.push_back(ti);
        v.push_back(1 - std::exp(-zeta * wn * ti) *
                            (std::cos(wd * ti) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(wd * ti)));
    }
    CommonLook(g);
    g.setTitle("Reference step");
    g.getPtrEjeX()->setTitle("Time (s)");
    g.getPtrEjeY()->setTitle("Vo (V)");
    AddSeries(g, t, v, 0xC00000, CFunci::kLine2)->setName("Vo");
    g.CalMinMaxDivMayMen();
    g.m_LineaLst.AddLinea(1, 0, 0x808080, PS_DOT, 1, "", 0, 0xF0FFF0);
}

void Nyquist(CGrafi& g, double* zoom)
{
    const std::vector<double> f = LogFrequencies(400, 10, 1e6);
    std::vector<std::complex<double>> h;
    for (double v : f) h.push_back(Loop::T(v));
    std::vector<double> mag;
    for (const auto& v : h) mag.push_back(std::abs(v));
    CommonLook(g);
    g.setMargenes(35, 45, 40, 40);
    g.setTitle("Nyquist");
    AddSeries(g, UnwrappedPhase(h), mag, 0x0000C0, CFunci::kLine2)->setName("T");
    g.CalMinMaxDivMayMen();
    // Magnitude 4 at the rim.
    *zoom = 3.0 * 999 / (g.getYmax() - 1) + 1;
}

// The inductor's ripple current with its average taken out: a triangle of +-0.25 A at 250 kHz
// with a duty cycle of 0.4, over 0 .. 20 us.
void RippleWaveform(CGrafi& g)
{
    const double period = 4e-6, duty = 0.4, peak = 0.25;
    std::vector<double> t, i;
    for (int k = 0; k <= 500; ++k) {
        const double tk = 20e-6 * k / 500;
        const double phase = std::fmod(tk, period) / period;
        t.push_back(tk);
        i.push_back(phase < duty ? -peak + 2 * peak * phase / duty : peak - 2 * peak * (phase - duty) / (1 - duty));
    }
    CommonLook(g);
    g.setTitle("Inductor ripple");
    g.getPtrEjeX()->setTitle("Time (s)");
    g.getPtrEjeY()->setTitle("iL (A)");
    AddSeries(g, t, i, 0x0000C0, CFunci::kLine2)->setName("iL");
    g.CalMinMaxDivMayMen();
}

// The output capacitor: 100 uF with 7 mOhm of series resistance and 5 nH of series inductance,
// |Z| from 159 Ohm at 10 Hz down to the 7 mOhm notch at its resonance (225 kHz) and up again.
struct Capacitor {
    static constexpr double c = 100e-6, esr = 7e-3, esl = 5e-9;
    static double Impedance(double f)
    {
        const double w = 2 * kPi * f;
        return std::abs(std::complex<double>(esr, w * esl - 1 / (w * c)));
    }
    static double Resonance() { return 1 / (2 * kPi * std::sqrt(esl * c)); }
};

void CapacitorImpedance(CGrafi& g)
{
    std::vector<double> f = LogFrequencies(300, 10, 1e6);
    f.push_back(Capacitor::Resonance()); // the notch itself
    std::sort(f.begin(), f.end());
    std::vector<double> z;
    for (double v : f) z.push_back(Capacitor::Impedance(v));
    CommonLook(g);
    g.setTitle("Output capacitor");
    g.getPtrEjeX()->SetLog(1);
    g.getPtrEjeY()->SetLog(1);
    g.getPtrEjeX()->setTitle("Frequency (Hz)");
    g.getPtrEjeY()->setTitle("|Z| (Ohm)");
    AddSeries(g, f, z, 0x008000, CFunci::kLine2)->setName("Zc");
    g.CalMinMaxDivMayMen();
}

std::string OutputFolder()
{
    return dv::testing::TestOutputFolder("orvand");
}

// Draws one graph on screen (PNG, SVG) and on a printed page (PDF), and returns the screen picture.
void WriteAll(const std::string& name, const std::function<void(CDC*, int print)>& draw, Canvas& canvas)
{
    const std::string base = OutputFolder() + "/" + name;
    {
        dv::SvgDC svg(CString(base + ".svg"), kPngW, kPngH, CString(name));
        draw(&svg, 0);
        svg.Close();
    }
    {
        dv::PdfPrinterDC pdf(CString(base + ".pdf"), 600);
        pdf.StartDoc(name.c_str());
        pdf.StartPage();
        draw(&pdf, 1);
        pdf.EndPage();
        pdf.EndDoc();
    }
    // The screen picture last, so that the graph keeps its screen layout for the checks.
    draw(&canvas.dc, 0);
    ASSERT_TRUE(dv::SavePng(canvas.bitmap(), CString(base + ".png")));
    for (const char* ext : {".png", ".svg", ".pdf"})
        EXPECT_GT(QFile(QString::fromStdString(base + ext)).size(), 1000) << base << ext;
}

// The print layout of the program: the graph 30 mm from the left and 20 mm from the top of the
// page, 170 mm x 110 mm, in device units of 600 dots per inch.
void SetPage(CGrafi& g)
{
    auto mm = [](double v) { return static_cast<int>(v * 600 / 25.4); };
    g.SetPrntInfo(mm(30), mm(170), 0, mm(20), mm(110), 0);
}

class ReferenceGraphs : public ::testing::Test {
protected:
    ReferenceGraphs() : canvas(kPngW, kPngH) {}
    Canvas canvas;
};

TEST_F(ReferenceGraphs, BodeMagnitudeWithBandsAndMarkerLines)
{
    CGrafi g;
    BodeMagnitude(g);
    SetPage(g);
    WriteAll("bode_magnitude", [&](CDC* dc, int print) { g.Dibuja(dc, kPngW, kPngH, print, 0, 21, 0, 0); }, canvas);
    // The band beyond 50 kHz runs to the right edge; the marker line of fc is blue.
    int l, r, t, b;
    g.getxgs(&l, &r, &t, &b);
    EXPECT_EQ(l, 70);
    EXPECT_EQ(r, kPngW - 15);
    const int x50k = g.getXLunits(std::log10(50e3));
    EXPECT_EQ(canvas.at(x50k + 3, t + 5), 0xB4F2FFu);
    const int xc = g.getXLunits(std::log10(20e3));
    EXPECT_GT(canvas.count(0xFF0000, xc, t, xc, b), (b - t) / 2) << "the dashed marker line";
}

TEST_F(ReferenceGraphs, BodePhaseOnALogarithmicAxis)
{
    CGrafi g;
    BodePhase(g);
    SetPage(g);
    WriteAll("bode_phase", [&](CDC* dc, int print) { g.Dibuja(dc, kPngW, kPngH, print, 0, 21, 0, 0); }, canvas);
    // The loop's phase at 10 Hz is near -90 degrees: its curve starts there.
    const double p10 = std::arg(Loop::T(10)) * 180 / kPi;
    int l, r, t, b;
    g.getxgs(&l, &r, &t, &b);
    const int y = g.getYLunits(p10);
    EXPECT_GT(canvas.count(0x0000D0, l, y - 2, l + 3, y + 2), 0);
}

TEST_F(ReferenceGraphs, StepResponse)
{
    CGrafi g;
    StepResponse(g);
    SetPage(g);
    WriteAll("step_response", [&](CDC* dc, int print) { g.Dibuja(dc, kPngW, kPngH, print, 0, 21, 0, 0); }, canvas);
    int l, r, t, b;
    g.getxgs(&l, &r, &t, &b);
    EXPECT_EQ(canvas.at(l + 1, g.getYLunits(0)), 0xC00000u) << "the response starts at 0";
}

TEST_F(ReferenceGraphs, RippleWaveform)
{
    CGrafi g;
    RippleWaveform(g);
    SetPage(g);
    WriteAll("ripple_waveform", [&](CDC* dc, int print) { g.Dibuja(dc, kPngW, kPngH, print, 0, 21, 0, 0); },
             canvas);
    // The time axis starts at 0, where the data start, and ends at 20 us; the current axis holds
    // the ripple with one tenth of an ampere to spare.
    EXPECT_EQ(g.m_xMin, 0);
    EXPECT_NEAR(g.m_xMax, 20e-6, 1e-18);
    EXPECT_NEAR(g.m_yMin, -0.3, 1e-15);
    EXPECT_NEAR(g.m_yMax, 0.3, 1e-15);
    int l, r, t, b;
    g.getxgs(&l, &r, &t, &b);
    EXPECT_GT(canvas.count(0x0000C0, l, g.getYLunits(-0.25) - 2, l + 3, g.getYLunits(-0.25) + 2), 0)
        << "the curve starts at the left edge at -0.25 A";
}

TEST_F(ReferenceGraphs, CapacitorImpedanceOnALogarithmicYAxis)
{
    CGrafi g;
    CapacitorImpedance(g);
    SetPage(g);
    WriteAll("capacitor_impedance", [&](CDC* dc, int print) { g.Dibuja(dc, kPngW, kPngH, print, 0, 21, 0, 0); },
             canvas);
    // Decades 1 mOhm .. 1 kOhm hold 7 mOhm .. 159 Ohm; the notch is drawn inside the plot.
    EXPECT_EQ(g.m_yMin, -3);
    EXPECT_EQ(g.m_yMax, 3);
    EXPECT_EQ(g.m_yDivMayor, 1);
    int l, r, t, b;
    g.getxgs(&l, &r, &t, &b);
    const int xNotch = g.getXLunits(std::log10(Capacitor::Resonance()));
    const int yNotch = g.getYLunits(std::log10(Capacitor::esr));
    EXPECT_LT(yNotch, b - 20);
    EXPECT_GT(canvas.count(0x008000, xNotch - 2, yNotch - 3, xNotch + 2, yNotch + 3), 0) << "the notch";
}

// Three graphs in the thirds of one window, as the program's waveform windows show them: the
// Y labels of the short plots must not run into each other.
TEST_F(ReferenceGraphs, ThreeGraphsInThirds)
{
    CGrafi top, middle, bottom;
    RippleWaveform(top);
    StepResponse(middle);
    CapacitorImpedance(bottom);
    const std::string base = OutputFolder() + "/three_thirds";
    canvas.fill(0xF0F0F0);
    top.Dibuja(&canvas.dc, kPngW, kPngH, 0, 0, 21, 0, 0, CGrafi::kModeUpperThird);
    middle.Dibuja(&canvas.dc, kPngW, kPngH, 0, 0, 21, 0, 0, CGrafi::kModeMiddleThird);
    bottom.Dibuja(&canvas.dc, kPngW, kPngH, 0, 0, 21, 0, 0, CGrafi::kModeLowerThird);
    ASSERT_TRUE(dv::SavePng(canvas.bitmap(), CString(base + ".png")));
    EXPECT_GT(QFile(QString::fromStdString(base + ".png")).size(), 1000);
    // Each third holds its own plot, one below the other.
    int l, r, t1, b1, t2, b2, t3, b3;
    top.getxgs(&l, &r, &t1, &b1);
    middle.getxgs(&l, &r, &t2, &b2);
    bottom.getxgs(&l, &r, &t3, &b3);
    EXPECT_LT(b1, t2);
    EXPECT_LT(b2, t3);
    EXPECT_LE(b3, kPngH);
}

TEST_F(ReferenceGraphs, NyquistDiagram)
{
    CGrafi g;
    double zoom = 1;
    Nyquist(g, &zoom);
    SetPage(g);
    CPoint mouse(0, 0);
    WriteAll("nyquist",
             [&](CDC* dc, int print) {
                 // The read-out at the crossover, where the curve passes through the unit circle.
                 if (!print) mouse = g.getPointInLogCoorFromCoordPolar(
                                 std::arg(Loop::T(20e3)) * 180 / kPi, std::abs(Loop::T(20e3)), zoom);
                 g.DibujaPolar(dc, kPngW, kPngH, print, 0, 0, &zoom, &mouse, !print, 0xF0F0F0, 0xFFFFFF, 2,
                               0xFF0000, 0x0000FF);
             },
             canvas);
    EXPECT_NEAR(g.m_unitRadius * 4, g.m_polarRight - (g.m_plotLeft + g.m_polarRight) / 2, 1);
}

} // namespace
