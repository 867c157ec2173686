#pragma once
// A screen test of the program's application object run in this process on the test's X server:
// its windows are X windows that the window manager manages, keys and the mouse reach them through
// the X server (xdotool), and the test reads the design behind what they show. Grabs of the whole
// screen go to $DRAVOLINE_TEST_OUTPUT/screen/.
#include "tests/screen/XSession.h"

#include "core/AppState.h"
#include "shell/app/CtrolApp.h"
#include "tests/TestOutput.h"

#include "platform/base/CommandLineInfo.h"
#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Wnd.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace dv::screentest {

inline std::string OutputFolder() { return dv::testing::TestOutputFolder("screen"); }

// Lets the program run (X events, timers, idle updates) until `done` holds, for at most
// `timeoutMs` (generous: a loaded machine gets to it late); answers whether it came to hold.
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Clicks the middle of the widget through the X server until `done` holds, the program running
// meanwhile: the point is taken anew at each try, as the window manager may still be placing the
// window, and a click that reached the window before it took input is given again. Each try waits
// three seconds; false after `timeoutMs`.
inline bool ClickUntil(QWidget* widget, const std::function<bool()>& done, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    do {
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        RunTool("xdotool", {"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
        RunTool("xdotool", {"mousemove", "0", "0"});
        if (RunUntil(done, 3000)) return true;
    } while (clock.elapsed() < timeoutMs);
    return done();
}

// Makes the top-level window active through the window manager until it is, the program running
// meanwhile; false after `timeoutMs`.
inline bool ActivateUntilActive(QWidget* window, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    do {
        RunTool("xdotool", {"windowactivate", "--sync", std::to_string(window->winId())});
        if (RunUntil([&] { return window->isActiveWindow(); }, 3000)) return true;
    } while (clock.elapsed() < timeoutMs);
    return window->isActiveWindow();
}

class InProcessScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Screen().Ready()) << Screen().Error(); }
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

    // The program started on a design file, as the command line starts it, or on a new design.
    bool Start(const std::string& path = {})
    {
        std::vector<const char*> argv{"dravoline"};
        if (!path.empty()) argv.push_back(path.c_str());
        dv::SetProgramArguments(static_cast<int>(argv.size()), argv.data());
        app = std::make_unique<CCtrolApp>();
        return app->InitInstance() != FALSE;
    }

    void Grab(const std::string& name)
    {
        const std::string png = OutputFolder() + "/" + name + ".png";
        Screen().Grab().save(QString::fromStdString(png));
        std::cout << "screenshot " << name << ": " << png << "\n";
    }

    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    std::unique_ptr<CCtrolApp> app;
};

} // namespace dv::screentest
