// Cursors: the standard shapes, the program's own pictures drawn in text, and the cursor shown.
#include "platform/ui/Cursor.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPixmap>

namespace {

// A 3 x 2 picture aiming at its middle: black, white, clear / clear, black, white.
const char* const kSmall[] = {"X. ", " X."};
// Construction during static initialisation registers the picture, so number 7401 is known before
// a test asks for it. The 2 counts the rows of kSmall; 1, 0 is the hot spot that the test reads
// back.
const dv::CursorResourceRegistrar kSmallCursor(7401, kSmall, 2, 1, 0);

TEST(Cursor, StandardAndRegisteredCursorsAreShared)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(reinterpret_cast<QCursor*>(arrow)->shape(), Qt::ArrowCursor);
    EXPECT_EQ(reinterpret_cast<QCursor*>(LoadCursor(nullptr, IDC_CROSS))->shape(), Qt::CrossCursor);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(7402)), nullptr);
    // A text name is a different kind of request from a number made with MAKEINTRESOURCE; like the
    // unregistered 7402, it must give null rather than a default shape.
    EXPECT_EQ(LoadCursor(nullptr, "named"), nullptr);

    HCURSOR own = LoadCursor(nullptr, MAKEINTRESOURCE(7401));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(7401)), own);
    const QCursor& cursor = *reinterpret_cast<QCursor*>(own);
    EXPECT_EQ(cursor.hotSpot(), QPoint(1, 0));
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(3, 2));
    const struct {
        int x, y;
        QRgb rgba;
    } pixels[] = {{0, 0, 0xFF000000u}, {1, 0, 0xFFFFFFFFu}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0xFF000000u}, {2, 1, 0xFFFFFFFFu}};
    // Clear pixels must be exactly 0, so their colour bits have to be zero as well as their alpha.
    for (const auto& p : pixels) EXPECT_EQ(image.pixel(p.x, p.y), p.rgba) << p.x << "," << p.y;
}

TEST(Cursor, SetCursorAnswersThePreviousOne)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    // The cursor is shared by the whole process, so this first call sets a known start and its
    // answer is not checked.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(cross), arrow);
    EXPECT_EQ(GetCursor(), cross);
    EXPECT_EQ(SetCursor(arrow), cross);
}

} // namespace
