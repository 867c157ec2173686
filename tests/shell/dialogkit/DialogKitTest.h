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
    // Kept to the end of the process, never destroyed: at exit Qt's own statics (the input
    // devices a key event creates) may already be gone when a static application would go.
    static auto* app = new dv::UiApplication(argc, argv, dv::UiApplication::Services::Headless);
    (void)app;
}

} // namespace dv::dialogkittest
