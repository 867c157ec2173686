// The busy cursor: shown for the life of the object, nested, and put back afterwards.
#include "platform/ui/WaitCursor.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

namespace {

TEST(WaitCursor, ShownWhileAliveAndNested)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        CWaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(CWaitCursor::Depth(), 1);
        {
            CWaitCursor inner;
            EXPECT_EQ(CWaitCursor::Depth(), 2);
            // Something else changes the cursor (a box shows an arrow); Restore brings the busy one back.
            QGuiApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
            inner.Restore();
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CWaitCursor::Depth(), 0);
}

} // namespace
