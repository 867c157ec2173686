// Window icons: a class registered with an icon and a frame loaded with the icon of its id show
// that picture as their window icon.
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <string>
#include <utility>

namespace {

constexpr UINT kClassIcon = 7301, kFrameIcon = 7302, kNoIcon = 7303, kNotAPicture = 7304, kIconDialog = 7305;

const dv::DialogTemplate kIconDialogTemplate = {
    kIconDialog, "Tool window", 0, 0, 120, 60, DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Sans Serif", 8, {}};
DV_REGISTER_DIALOG_TEMPLATE(kIconDialogTemplate)

// A 32 x 32 picture: its left half one colour, its right half another.
CString WritePicture(const char* name, QColor left, QColor right)
{
    QImage picture(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) picture.setPixel(x, y, (x < 16 ? left : right).rgb());
    CString path = dv::uitest::OutputPath(name);
    EXPECT_TRUE(picture.save(QString::fromUtf8(path.ToUtf8().c_str()), "PNG"));
    return path;
}

// The two halves of the icon a window shows, {invalid, invalid} when it shows none.
std::pair<QColor, QColor> ShownHalves(CWnd* wnd)
{
    QIcon icon = dv::QtWidget(wnd)->windowIcon();
    if (icon.isNull()) return {};
    QImage shown = icon.pixmap(QSize(32, 32)).toImage();
    return {QColor(shown.pixel(4, 16)), QColor(shown.pixel(27, 16))};
}

class CClassFrame : public CFrameWnd {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.lpszClass = "DvIconTestFrame";
        return CFrameWnd::PreCreateWindow(cs);
    }
};

TEST(WindowIcon, TheClassIconAndTheFrameIconShowAsTheWindowIcon)
{
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 160, 0), yellow(255, 255, 0);
    dv::RegisterModuleResource(nullptr, RT_GROUP_ICON, kClassIcon, WritePicture("class-icon.png", red, blue));
    const CString notAPicture = dv::uitest::OutputPath("not-a-picture.png");
    dv::RegisterModuleResource(nullptr, RT_GROUP_ICON, kNotAPicture, notAPicture);

    HICON classIcon = LoadIcon(nullptr, MAKEINTRESOURCE(kClassIcon));
    ASSERT_NE(classIcon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(kClassIcon)), classIcon) << "icons are shared";
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(kNoIcon)), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(kNotAPicture)), nullptr);

    WNDCLASS wc;
    wc.hIcon = classIcon;
    wc.lpszClassName = "DvIconTestFrame";
    ASSERT_NE(RegisterClass(&wc), 0);

    // A frame of that class shows the class's picture, also when loaded with an id of its own.
    // (The table keeps the record it is given: it lives as long as the program.)
    static const std::string framePath = WritePicture("frame-icon.png", green, yellow).ToUtf8();
    static const dv::FrameResources frameResources = {kFrameIcon, "Icons", framePath.c_str(), {}};
    dv::RegisterFrameResources(&frameResources);

    auto* classFrame = new CClassFrame; // frames delete themselves with their window
    ASSERT_TRUE(classFrame->LoadFrame(kFrameIcon));
    EXPECT_EQ(ShownHalves(classFrame), std::make_pair(red, blue));
    EXPECT_EQ(classFrame->GetIcon(TRUE), nullptr) << "the class's icon is not the window's own";

    // A frame of the usual class shows the icon of its id.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(kFrameIcon));
    EXPECT_EQ(ShownHalves(frame), std::make_pair(green, yellow));
    EXPECT_EQ(frame->GetIcon(TRUE), LoadIcon(nullptr, MAKEINTRESOURCE(kFrameIcon)));

    // SetIcon puts another picture up and answers the one before; taking it away again shows the
    // class's picture.
    EXPECT_EQ(classFrame->SetIcon(LoadIcon(nullptr, MAKEINTRESOURCE(kFrameIcon)), TRUE), nullptr);
    EXPECT_EQ(ShownHalves(classFrame), std::make_pair(green, yellow));
    EXPECT_EQ(classFrame->SetIcon(nullptr, TRUE), LoadIcon(nullptr, MAKEINTRESOURCE(kFrameIcon)));
    EXPECT_EQ(ShownHalves(classFrame), std::make_pair(red, blue));

    // The first frame's own icon is the program's: a dialog without one shows it, also when it is
    // closed and made again (as a tool window opened a second time is).
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CDialog dialog(kIconDialog);
        ASSERT_TRUE(dialog.Create(kIconDialog));
        EXPECT_EQ(ShownHalves(&dialog), std::make_pair(green, yellow));
        dialog.DestroyWindow();
        dv::test::ProcessEvents();
    }

    classFrame->DestroyWindow();
    frame->DestroyWindow();
    dv::test::ProcessEvents();
}

} // namespace
