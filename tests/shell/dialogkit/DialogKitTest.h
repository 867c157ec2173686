#pragma once
// What the dialog-kit tests share: the Qt application they need for windows (the shell's test
// program starts none of its own), on the offscreen platform with the headless services.
#include "platform/ui/UiApplication.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace dv::dialogkittest {

inline void EnsureGui()
{
    if (QApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("QT_FONT_DPI")) setenv("QT_FONT_DPI", "96", 1);
    static int argc = 1;
    static char name[] = "test_shell";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<dv::UiApplication> app =
        std::make_unique<dv::UiApplication>(argc, argv, dv::UiApplication::Services::Headless);
}

} // namespace dv::dialogkittest
