#pragma once
// A test of the program on the screen: a fresh home folder of its own under the screen tests'
// output, and the program's session, ended with the test.
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"

#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace dv::screentest {

// A grab of the whole screen once what was just asked for has painted: the screen stood still for
// `stillMs` (0: at once), kept in the screen tests' output; answers its path.
inline std::string Shot(const std::string& name, int stillMs = 300)
{
    const std::string png = dv::testing::TestOutputFolder("screen") + "/" + name + ".png";
    (stillMs > 0 ? Screen().SettledGrab(stillMs) : Screen().Grab()).save(QString::fromStdString(png));
    std::cout << "screenshot " << name << ": " << png << "\n";
    return png;
}

// A shipped sample design's path (empty without the data folder).
inline std::string Sample(const char* name)
{
    const char* data = std::getenv("DRAVOLINE_DATA_DIR");
    return data && *data ? std::string(data) + "/examples/" + name : std::string();
}

// A click of the left button at the point of the screen; the pointer then leaves the windows.
inline void ClickAt(int x, int y)
{
    RunTool("xdotool", {"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    RunTool("xdotool", {"mousemove", "0", "0"});
}

class ProgramScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Screen().Ready()) << Screen().Error();
        home = FreshHome(dv::testing::TestOutputFolder("screen"),
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { session.reset(); }

    // The program started on a shipped sample, its design window and method panel shown.
    bool StartOn(const char* sample)
    {
        const std::string file = Sample(sample);
        if (!std::filesystem::exists(file)) {
            ADD_FAILURE() << "no sample " << file;
            return false;
        }
        session = std::make_unique<Session>(home, std::vector<std::string>{file});
        return session->WaitForMainWindow() && session->WaitForWindowTitled("^Method$");
    }

    std::string home;
    std::unique_ptr<Session> session;
};

} // namespace dv::screentest
