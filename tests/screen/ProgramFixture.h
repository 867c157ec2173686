#pragma once
// A test of the program on the screen: a fresh home folder of its own under the screen tests'
// output, and the program's session, ended with the test.
#include "tests/screen/XSession.h"

#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace dv::screentest {

class ProgramScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Screen().Ready()) << Screen().Error();
        home = FreshHome(dv::testing::TestOutputFolder("screen"),
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { session.reset(); }

    std::string home;
    std::unique_ptr<Session> session;
};

} // namespace dv::screentest
