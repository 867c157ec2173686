#pragma once
// The application object the dialogs of this folder's tests need, made once with headless
// services.
#include "platform/ui/UiApplication.h"

#include <QApplication>

#include <memory>

namespace dv::testing {

inline void EnsureGui()
{
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_document_ui";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<dv::UiApplication> app =
        std::make_unique<dv::UiApplication>(argc, argv, dv::UiApplication::Services::Headless);
}

} // namespace dv::testing
