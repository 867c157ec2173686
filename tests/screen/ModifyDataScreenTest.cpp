// The "Modify Data" dialog on the X server with its window manager, looked at in a grab of the
// whole screen: on each tab and in both layouts the dialog's frame is on screen and the tab shows
// its own colours (the loss bars of the efficiency tab, the blue voltages of the schematic, the
// rich edit's blue headings).
#include "tests/screen/XSession.h"

#include "powerstage/ui/ModifyData.h"
#include "tests/TestOutput.h"
#include "tests/powerstage/ui/ModifyDataFixture.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <string>

namespace {

using dv::screentest::Screen;
using D = CModifyData;

// Pixels of a colour inside a rectangle of the grab.
int CountColour(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// The screen after the window system has had time to show what the dialog painted.
QImage Settled()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 700) {
        dv::test::ProcessEvents();
        QThread::msleep(20);
    }
    return Screen().Grab();
}

TEST(ModifyDataScreen, EachTabAndBothLayoutsOnScreen)
{
    ASSERT_TRUE(Screen().Ready()) << Screen().Error();
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    // The screen service answers this X screen, as the program's own does.
    dv::HeadlessScreen metrics;
    const QRect x = Screen().Rect();
    metrics.screen = CRect(x.left(), x.top(), x.right() + 1, x.bottom() + 1);
    metrics.workArea = metrics.screen;
    dv::ScreenScope screenScope(&metrics);
    auto doc = dv::testing::ReferenceDoc();
    // The longest part names of the zurorezor, which the part edits show whole.
    doc->m_completeDesignResults.mosfetName = "NMOS_600V_20.7A_190mR";
    doc->m_completeDesignResults.diodeName = "Ultrafast_600V_30A_60ns";
    doc->m_completeDesignResults.thirdPartName = "Polymer_330u_16V";
    D dlg(doc.get());
    const std::string folder = dv::testing::TestOutputFolder("screen");
    struct Look {
        std::string name;
        QRect client;
        int red = 0, blue = 0, headingBlue = 0;
    };
    std::vector<Look> looks;
    scripts.Expect(D::IDD, [&](CDialog& d) {
        auto look = [&](const std::string& name) {
            const QImage screen = Settled();
            screen.save(QString::fromStdString(folder + "/modify-data-" + name + ".png"));
            CRect client;
            d.GetClientRect(&client);
            d.ClientToScreen(&client);
            const QRect area(client.left, client.top, client.Width(), client.Height());
            looks.push_back({name, area, CountColour(screen, area, qRgb(237, 28, 36)),
                             CountColour(screen, area, qRgb(0, 0, 200)), CountColour(screen, area, qRgb(0, 0, 255))});
        };
        look("schematic");
        dv::test::SelectTab(d, modify_data::IDC_TAB, D::kEfficiency);
        look("efficiency");
        dv::test::SelectTab(d, modify_data::IDC_TAB, D::kDigitalCompensator);
        look("digital-compensator");
        dv::test::SelectTab(d, modify_data::IDC_TAB, D::kPartList);
        look("part-list");
        static_cast<D&>(d).OnToggleLayout();
        look("narrow");
        dv::test::Click(d, IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(looks.size(), 5u);
    const QRect screen = Screen().Rect();
    for (const Look& l : looks) {
        EXPECT_TRUE(screen.contains(l.client)) << l.name;
    }
    EXPECT_GT(looks[0].blue, 50) << "the schematic's voltages";
    EXPECT_EQ(looks[0].red, 0);
    EXPECT_GT(looks[1].red, 300) << "the MOSFET's bars and pie sector";
    EXPECT_GT(looks[2].headingBlue, 20) << "the coefficients' heading";
    EXPECT_GT(looks[3].headingBlue, looks[2].headingBlue) << "the part list's headings";
    EXPECT_LE(looks[4].client.width(), 182);
    EXPECT_GE(looks[4].client.right(), screen.right() - 8) << "at the right edge";
}

} // namespace
