#pragma once
// The core's window tests run without a QApplication of their own: a test that needs windows
// starts one (headless services, on the offscreen platform the test environment selects) unless
// another test of the program already has.
#include "platform/ui/UiApplication.h"

#include <QCoreApplication>

#include <memory>

namespace dv::coretest {

inline void EnsureQApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_core";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<dv::UiApplication> app =
        std::make_unique<dv::UiApplication>(argc, argv, dv::UiApplication::Services::Headless);
}

} // namespace dv::coretest
