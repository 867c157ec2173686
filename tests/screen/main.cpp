// The screen tests start an X server with a window manager, and Qt on it, before GoogleTest runs
// them; listing the tests needs neither.
#include "tests/screen/XSession.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (!listing) dv::screentest::Screen().Start(argc, argv);
    const int result = RUN_ALL_TESTS();
    dv::screentest::StopScreens();
    return result;
}
