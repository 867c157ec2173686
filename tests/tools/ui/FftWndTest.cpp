// The line-current spectrum window: its graph and the logarithmic-scale switch.
#include "tools/ui/FftWnd.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/TestDriver.h"
#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>

namespace {

TEST(FftWnd, BarsOfOneLinePeriodOnALogarithmicThenLinearAxis)
{
    dv::dialogkittest::EnsureGui();
    const int n = 1024;
    // The samples span 0.02 s, one period of a 50 Hz line, so the sine of theta falls on component
    // 1 and that of 3 theta on component 3.
    const double dt = 0.02 / n;
    std::vector<double> samples(n);
    for (int i = 0; i < n; ++i) {
        const double theta = 2 * M_PI * i / n;
        samples[static_cast<size_t>(i)] = 0.25 + 2 * std::sin(theta) + 0.5 * std::sin(3 * theta + 0.3);
    }
    dv::ModalScripts scripts;
    CFftWnd wnd(samples, dt, true);
    scripts.Expect(CFftWnd::IDD, [&](CDialog& d) {
        EXPECT_TRUE(wnd.Computed());
        const CGrafi& g = wnd.Graph();
        EXPECT_EQ(g.getTitle(), CString("Line current FFT"));
        EXPECT_EQ(g.getPtrEjeX()->getTitle(), CString("Fourier components"));
        EXPECT_EQ(g.getPtrEjeY()->IsLog(), 1);
        ASSERT_EQ(g.getnNumFuncis(), 1);
        const CFunci* bars = g.getPtrFunci(0);
        ASSERT_EQ(bars->getnNumPoints(), 64);
        EXPECT_EQ(bars->getColor(), 0xC80000u);
        EXPECT_EQ(bars->getTipoGraf(), 20);
        // Point 1 carries the mean, 0.25, and point 5 the RMS of the fundamental: its amplitude 2
        // divided by the square root of 2 gives 1.41421356. The two lie four points apart, and 64
        // points at that step cover 16 components.
        EXPECT_NEAR(bars->getYptr()[1], 0.25, 1e-9);
        EXPECT_NEAR(bars->getYptr()[5], 1.41421356237, 1e-9);
        QWidget* w = dv::QtWidget(&d);
        w->repaint();
        w->grab().save(QString::fromStdString(dv::testing::TestOutputFolder() + "/fft-window.png"));
        // Clearing the box changes the axis while the window is open; the true passed to the
        // constructor had started it logarithmic.
        EXPECT_TRUE(dv::test::Tick(d, CFftWnd::IDC_LOGARITHMIC, false));
        EXPECT_EQ(wnd.Graph().getPtrEjeY()->IsLog(), 0);
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(wnd.DoModal(), IDCANCEL);
}

} // namespace
