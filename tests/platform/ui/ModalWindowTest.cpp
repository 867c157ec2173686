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

// Modify Data (frame 836 x 703, centred) moves off the solution map, which stays at its place in
// the design window's layout, from the top of the work area to its bottom left of the method
// panel: on 1600 x 1000 (map 1029..1428) to its left, 1029 - 836 = 193, clear of it; on 1366 x 768
// (map 795..1193, left of it only 795 wide) against the left edge, where it covers least of the
// map (41 columns).
TEST(PlaceClearOf, ModifyDataGoesBesideTheMapStandingInItsLayout)
{
    struct Case {
        const char* name;
        QRect dialog, map, work;
        QPoint expected;
        int overlap; // columns of the map the dialog still covers
    };
    const Case cases[] = {
        {"1600 x 1000", {382, 148, 836, 703}, {1029, 0, 399, 1000}, {0, 0, 1600, 1000}, {193, 148}, 0},
        {"1366 x 768", {265, 32, 836, 703}, {795, 0, 398, 768}, {0, 0, 1366, 768}, {0, 32}, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint p = dv::PlaceClearOf(c.dialog, c.map, c.work);
        EXPECT_EQ(p, c.expected) << p.x() << "," << p.y();
        EXPECT_EQ(QRect(p, c.dialog.size()).intersected(c.map).width(), c.overlap);
        EXPECT_TRUE(c.work.contains(QRect(p, c.dialog.size())));
    }
}

} // namespace
