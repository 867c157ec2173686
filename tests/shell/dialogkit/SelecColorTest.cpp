// The colour palette: which swatch a point hits, what a double click answers, and the frame
// drawn around the selected swatch.
#include "shell/dialogkit/SelecColor.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/ui/Render.h"
#include "platform/ui/WinDefs.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using dv::dialogkittest::EnsureGui;

// Probes a palette dialog in three ways. Plain hit tests need no window, while the modal tests
// queue a script before DoModal, because DoModal returns only once the script has closed the
// dialog. The scripts send mouse messages and then OK or Cancel, and the answer, the colour or a
// rendered picture is compared afterwards.
TEST(SelecColor, HitTestExcludesBordersAndGaps)
{
    CSelecColor dlg;
    struct Case {
        CPoint p;
        int swatch;
    } cases[] = {
        {{15, 15}, 0}, {{5, 5}, -1}, {{25, 15}, -1}, {{24, 24}, 0}, {{190, 15}, 7},
        {{35, 40}, 9}, {{165, 40}, 14}, {{15, 27}, -1}, {{205, 15}, -1},
    };
    // Eight swatches make a row, so (35, 40) in the second row gives 8 + 1 = 9.
    for (const Case& c : cases) EXPECT_EQ(dlg.HitTest(c.p), c.swatch) << c.p.x << "," << c.p.y;
}

TEST(SelecColor, DoubleClickClosesWithTheSwatchAndAClickSelects)
{
    EnsureGui();
    struct Case {
        CPoint click;
        bool doubleClick;
        INT_PTR answer;
        COLORREF colour;
    } cases[] = {
        {{190, 15}, true, IDOK, 0x808080},
        {{5, 5}, true, IDOK, 0x0000FF},     // on a border: nothing chosen, OK keeps swatch 0
        {{110, 40}, false, IDOK, 0x800000}, // a click selects (navy, 12); OK then answers it
    };
    for (const Case& c : cases) {
        CSelecColor dlg;
        dv::ModalScripts scripts;
        scripts.Expect(CSelecColor::IDD, [&](CDialog& d) {
            const UINT message = c.doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONUP;
            d.SendMessage(message, 0, MAKELPARAM(c.click.x, c.click.y));
            // A double click on a swatch has already closed the dialog, so OK goes only to a
            // window that is still up.
            if (d.GetSafeHwnd()) d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(dlg.DoModal(), c.answer) << c.click.x;
        EXPECT_EQ(dlg.GetColor(), c.colour) << c.click.x;
    }
}

TEST(SelecColor, SelectedSwatchSitsInAWhiteFrame)
{
    EnsureGui();
    CSelecColor dlg;
    dv::ModalScripts scripts;
    QImage image;
    CRect client;
    scripts.Add([&](CDialog& d) {
        image = dv::RenderWindow(&d);
        d.GetClientRect(&client);
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_FALSE(image.isNull());
    // The picture includes the window frame: all extra height is taken as lying above the client
    // area, and the extra width is split evenly.
    const int dy = image.height() - client.Height(), dx = (image.width() - client.Width()) / 2;
    auto at = [&](int x, int y) { return image.pixel(dx + x, dy + y) & 0xFFFFFF; };
    EXPECT_EQ(at(3, 3), 0x000000u) << "the frame's border";
    EXPECT_EQ(at(4, 4), 0xFFFFFFu) << "inside the frame";
    EXPECT_EQ(at(5, 5), 0x000000u) << "the swatch's outline";
    // QImage pixels are 0xRRGGBB, so the COLORREF 0x0000FF of swatch 0 reads as 0xFF0000 here.
    EXPECT_EQ(at(15, 15), 0xFF0000u) << "swatch 0 is red";
    EXPECT_EQ(at(40, 15), 0xFFFF00u) << "swatch 1 is yellow";
}

} // namespace
