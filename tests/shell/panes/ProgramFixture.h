#pragma once
// The program itself in a test: the application object with its own template and main window,
// started with the arguments given and ended again with every document closed.
#include "core/AppState.h"
#include "shell/app/CtrolApp.h"
#include "tests/shell/panes/FrameTestSupport.h"

#include "platform/base/CommandLineInfo.h"
#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dv::frametest {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureGui(); }
    void TearDown() override
    {
        if (app) {
            app->CloseAllDocuments(TRUE);
            if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
            dv::test::ProcessEvents();
            app.reset();
        }
        dv::SetProgramArguments(1, std::vector<const char*>{"dravoline"}.data());
        SetCmdLineFileName(CString());
    }
    // Runs InitInstance with these arguments after the program name.
    BOOL Start(const std::vector<std::string>& args)
    {
        std::vector<const char*> argv{"dravoline"};
        for (const std::string& a : args) argv.push_back(a.c_str());
        dv::SetProgramArguments(static_cast<int>(argv.size()), argv.data());
        app = std::make_unique<CCtrolApp>();
        return app->InitInstance();
    }

    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    std::unique_ptr<CCtrolApp> app;
};

} // namespace dv::frametest
