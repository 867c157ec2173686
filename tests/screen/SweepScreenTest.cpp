// The input-parameter sweep of the program, on the X server with its window manager, driven with
// keys typed through the X server as a person types them on the slider: Up raises the swept value
// and Down lowers it, each key by a hundredth of the row's range, none is lost, and after every
// step (and after a drag) the design the panes draw and the status bar's "fc(Hz) =" show the value
// the field shows. Grabs of the whole screen go to $DRAVOLINE_TEST_OUTPUT/screen/.
#include "tests/screen/InProcessFixture.h"
#include "tests/screen/XSession.h"

#include "core/AppState.h"
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "shell/app/AppResources.h"
#include "shell/app/CtrolApp.h"
#include "shell/app/DesignHost.h"
#include "shell/app/MainFrame.h"
#include "shell/panes/ChildFrame.h"
#include "tests/TestOutput.h"
#include "tests/document/GraphFixture.h"
#include "tests/loopdesign/LoopDesignFixture.h"
#include "tools/ui/AdjusPar.h"

#include "platform/base/CommandLineInfo.h"
#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using dv::screentest::RunTool;
using dv::screentest::Screen;

using dv::screentest::RunUntil;

class SweepScreen : public dv::screentest::InProcessScreenTest {
protected:
    // The program on the design file, its input-parameter sweep open on the cross frequency and
    // the sweep's slider holding the keys, as after a person's click into it.
    void OpenSweep(const std::string& path, const std::function<void(CCtrolDoc&)>& before = {})
    {
        ASSERT_TRUE(Start(path));
        main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(main, nullptr);
        dv::test::ProcessEvents();
        auto* frame = dynamic_cast<CChildFrame*>(main->MDIGetActive());
        ASSERT_NE(frame, nullptr);
        doc = frame->GetCtrolDoc();
        if (before) before(*doc);
        main->SendMessage(WM_COMMAND, MAKEWPARAM(doc_cmd::kCmdSweepInputParameters, 0), 0);
        dv::test::ProcessEvents();
        auto* host = dynamic_cast<CDesignHost*>(&doc->Host());
        ASSERT_NE(host, nullptr);
        sweep = host->GetParamSweepWindow();
        ASSERT_NE(sweep, nullptr);
        slider = dv::test::Control(*sweep, CAdjusPar::IDC_SLIDER);
        ASSERT_NE(slider, nullptr);
        RunTool("xdotool", {"windowactivate", "--sync", std::to_string(slider->window()->winId())});
        ASSERT_TRUE(RunUntil([&] { return slider->window()->isActiveWindow(); }));
        slider->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(RunUntil([&] { return slider->hasFocus(); }));
    }
    CString FcPane() { return main->StatusBar().GetPaneText(main->StatusBar().CommandToIndex(ID_INDICATOR_FC)); }

    static constexpr int kValueId = CAdjusPar::kRowIds[0][1];
    CMainFrame* main = nullptr;
    CCtrolDoc* doc = nullptr;
    CAdjusPar* sweep = nullptr;
    QWidget* slider = nullptr;
};

TEST_F(SweepScreen, KeysAndDragsSweepTheCrossFrequencyAndThePanesFollowTheField)
{
    // The buck designed by the K factor for 20 kHz and 60 degrees: the cross-frequency row opens
    // at 20k with the range 10 k .. 30 k (50 % either side), the thumb half way (position 5000
    // of 10000, the top being the maximum); opening runs no step.
    const std::string path = dv::testing::WriteBuckDesignFile(dv::screentest::OutputFolder() + "/sweep-buck.tro");
    OpenSweep(path);
    ASSERT_NE(slider, nullptr);
    const int valueId = kValueId;
    ASSERT_EQ(dv::test::Text(*sweep, valueId), CString("20k"));

    const auto fcPane = [&] { return FcPane(); };
    // After each step: the field as worked by hand, the design point the panes draw at the same
    // value, a loop designed for it (|T| = 1 there), and the status bar saying so.
    const auto expectShown = [&](const std::string& step, double expected) {
        SCOPED_TRACE(step);
        const CString field = NumbToElect(expected);
        EXPECT_TRUE(RunUntil([&] { return dv::test::Text(*sweep, valueId) == field; }))
            << "the field reads " << dv::test::Text(*sweep, valueId).c_str() << ", not " << field.c_str();
        const CDocDat& r = doc->m_outerRecord;
        EXPECT_NEAR(r.m_dat.getFc(), expected, expected * 1e-9);
        EXPECT_NEAR(std::abs(dv::testing::LoopGainAt(r, expected)), 1.0, 1e-6);
        const CString status = CString("fc(Hz) = ") + NumbToElect(expected);
        EXPECT_TRUE(RunUntil([&] { return fcPane() == status; })) << "the status bar shows " << fcPane().c_str();
        Grab("sweep-" + step);
    };

    // A key moves the thumb by 100 of its 10000 positions: 200 Hz over 10 k .. 30 k.
    RunTool("xdotool", {"key", "Up"});
    expectShown("up", 20200);
    RunTool("xdotool", {"key", "Up", "Up", "Up"});
    expectShown("up-up-up", 20800);
    RunTool("xdotool", {"key", "Down"});
    expectShown("down", 20600);
    // A page is a tenth of the range, 2 kHz.
    RunTool("xdotool", {"key", "Page_Up"});
    expectShown("page-up", 22600);
    // A drag of the thumb with the mouse, up by about a quarter of its track; the value follows
    // from where the thumb ends: 30 k - 20 k x position / 10000.
    {
        auto* s = static_cast<QSlider*>(slider);
        QStyleOptionSlider opt;
        opt.initFrom(s);
        opt.subControls = QStyle::SC_All;
        opt.orientation = Qt::Vertical;
        opt.minimum = s->minimum();
        opt.maximum = s->maximum();
        opt.sliderPosition = s->sliderPosition();
        opt.sliderValue = s->value();
        opt.upsideDown = !s->invertedAppearance();
        const QRect handle = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
        const QRect groove = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, s);
        const QPoint from = s->mapToGlobal(handle.center());
        const int up = (groove.height() - handle.height()) / 4;
        const int before = s->value();
        RunTool("xdotool", {"mousemove", std::to_string(from.x()), std::to_string(from.y()), "mousedown", "1"});
        RunTool("xdotool", {"mousemove", std::to_string(from.x()), std::to_string(from.y() - up / 2)});
        RunTool("xdotool", {"mousemove", std::to_string(from.x()), std::to_string(from.y() - up), "mouseup", "1"});
        ASSERT_TRUE(RunUntil([&] { return s->value() < before - 1000 && !s->isSliderDown(); }));
        RunTool("xdotool", {"mousemove", "0", "0"});
        expectShown("drag", 30000 - 20000.0 * s->value() / 10000);
    }
    EXPECT_TRUE(boxes.log.empty());

    dv::test::Click(*sweep, IDCANCEL);
    dv::test::ProcessEvents();
}

// The same keys on a design whose compensator is placed by hand (the Manual method): its zeros and
// poles stay, and the panes and the status bar follow the field as on a design by the K factor.
TEST_F(SweepScreen, AManualDesignFollowsTheSweptCrossFrequency)
{
    const std::string path =
        dv::testing::WriteBuckDesignFile(dv::screentest::OutputFolder() + "/sweep-buck-manual.tro");
    std::array<double, 5> placed{};
    OpenSweep(path, [&](CCtrolDoc& d) {
        d.SetDesignMethod(2);
        ASSERT_TRUE(d.CalcSingleLoop(0, 1));
        placed = d.m_outerRecord.m_values.manualFreqs;
    });
    ASSERT_NE(slider, nullptr);
    const int valueId = kValueId;
    const auto fcPane = [&] { return FcPane(); };
    const CString opened = dv::test::Text(*sweep, valueId);
    for (const char* key : {"Page_Up", "Down"}) {
        SCOPED_TRACE(key);
        const CString before = dv::test::Text(*sweep, valueId);
        RunTool("xdotool", {"key", key});
        ASSERT_TRUE(RunUntil([&] { return dv::test::Text(*sweep, valueId) != before; }));
        double shown = 0;
        ASSERT_TRUE(ElectToNumb(dv::test::Text(*sweep, valueId), shown));
        const CString status = CString("fc(Hz) = ") + NumbToElect(shown);
        EXPECT_TRUE(RunUntil([&] { return fcPane() == status; }))
            << "the field reads " << dv::test::Text(*sweep, valueId).c_str() << ", the status bar "
            << fcPane().c_str();
        const CDocDat& r = doc->m_outerRecord;
        EXPECT_NEAR(std::abs(dv::testing::LoopGainAt(r, shown)), 1.0, 1e-6);
        for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(r.m_values.manualFreqs[k], placed[k]) << k;
        Grab(std::string("sweep-manual-") + key);
    }
    EXPECT_NE(dv::test::Text(*sweep, valueId), opened);
    dv::test::Click(*sweep, IDCANCEL);
    dv::test::ProcessEvents();
}

} // namespace
