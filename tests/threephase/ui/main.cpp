// The three-phase windows' test program: one application for all tests, on the offscreen platform
// with the headless services, gone before the program's exit handlers run (Qt's input devices do
// not survive being torn down from them once a key event was sent).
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
