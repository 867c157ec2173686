// The picture library's tests load PNGs and render SVGs through the UI layer: they run inside a
// QApplication on Qt's offscreen platform.
#include "platform/ui/UiApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("QT_FONT_DPI")) setenv("QT_FONT_DPI", "96", 1);
    dv::UiApplication app(argc, argv, dv::UiApplication::Services::Headless);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
