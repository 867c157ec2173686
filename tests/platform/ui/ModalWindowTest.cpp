// Where a modeless window goes to leave a modal dialog free, on screens with and without room
// beside the dialog.
#include "platform/ui/ModalWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceClearOf, BesideTheDialogOrWhereItCoversLeast)
{
    struct Case {
        const char* name;
        QRect window, dialog, work;
        QPoint expected;
    };
    const Case cases[] = {
        // The solution map at the panel's left (frame 1061,0 400x400) under Modify Data centred on
        // a 1600x1000 screen (frame 403,175 794x649): left of the dialog, 403 - 400 = 3.
        {"room on the left", {1061, 0, 400, 400}, {403, 175, 794, 649}, {0, 0, 1600, 1000}, {3, 0}},
        // Left would need x = 100 - 400 < 0; right starts at 100 + 794 = 894 and ends at 1294 <= 1600.
        {"room on the right only", {700, 0, 400, 400}, {100, 175, 794, 649}, {0, 0, 1600, 1000}, {894, 0}},
        // Clear of the dialog already: stays.
        {"already clear", {1250, 0, 300, 300}, {403, 175, 794, 649}, {0, 0, 1600, 1000}, {1250, 0}},
        // 1280x800, Modify Data centred at 243,75 (to 1036,723), map at 821,0 covers 216 x 325 = 70200.
        // Left, pushed to x = 0, covers 157 x 325 = 51025; right (pushed to 880) the same; above is
        // where it is; below (pushed to y = 400) covers 216 x 324 = 69984. Left is first of the least.
        {"no room anywhere", {821, 0, 400, 400}, {243, 75, 794, 649}, {0, 0, 1280, 800}, {0, 0}},
        // Below the dialog when neither side has room but the bottom has: 640x480 dialog at 0,0
        // of 660x1000, map 400x300 at 260,0 goes to y = 480.
        {"room below", {260, 0, 400, 300}, {0, 0, 640, 480}, {0, 0, 660, 1000}, {260, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint p = dv::PlaceClearOf(c.window, c.dialog, c.work);
        EXPECT_EQ(p, c.expected) << p.x() << "," << p.y();
        EXPECT_TRUE(c.work.contains(QRect(p, c.window.size())));
    }
}

// Modify Data as wide as it is now (frame 382,148 836x703, centred on 1600x1000) leaves 382 px on
// either side, too little for the 400 px map; the screen holds both side by side (1236 px): the pair
// is centred, the map at (1600 - 1236) / 2 = 182, the dialog right after it at 582, each keeping its
// height. On a 1200 px screen the pair does not fit.
TEST(PlaceSideBySide, BothMoveWhenNeitherSideOfTheDialogHasRoom)
{
    const QRect map(1061, 0, 400, 400), dialog(382, 148, 836, 703);
    EXPECT_TRUE(dv::PlaceClearOf(map, dialog, {0, 0, 1600, 1000}) != QPoint(1061, 0));
    QPoint mapAt, dialogAt;
    ASSERT_TRUE(dv::PlaceSideBySide(map, dialog, {0, 0, 1600, 1000}, mapAt, dialogAt));
    EXPECT_EQ(mapAt, QPoint(182, 0));
    EXPECT_EQ(dialogAt, QPoint(582, 148));
    EXPECT_FALSE(QRect(mapAt, map.size()).intersects(QRect(dialogAt, dialog.size())));
    EXPECT_FALSE(dv::PlaceSideBySide(map, dialog, {0, 0, 1200, 800}, mapAt, dialogAt));
}

} // namespace
