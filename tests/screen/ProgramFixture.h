#pragma once
// A test of the program on the screen: a fresh home folder of its own under the screen tests'
// output, and the program's session, ended with the test.
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace dv::screentest {

class ProgramScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Screen().Ready()) << Screen().Error();
        home = dv::testing::TestOutputFolder("screen") + "/home-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
    }
    void TearDown() override { session.reset(); }

    std::string home;
    std::unique_ptr<Session> session;
};

} // namespace dv::screentest
