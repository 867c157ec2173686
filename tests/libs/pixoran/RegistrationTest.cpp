// The library's pictures as resources of the module "Pixoran", and the start-up check.
#include "libs/pixoran/Pixoran.h"

#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Registration, EveryHeldPictureIsAResourceOfTheModuleAndNothingElse)
{
    HMODULE module = GetModuleHandle("Pixoran");
    // Stops the test on a null handle, since all the searches below depend on it.
    ASSERT_NE(module, nullptr);
    for (UINT id : pixoran::HeldBitmapIds()) EXPECT_NE(FindResource(module, MAKEINTRESOURCE(id), RT_BITMAP), nullptr) << id;
    for (UINT id : pixoran::HeldMetafileIds()) EXPECT_NE(FindResource(module, MAKEINTRESOURCE(id), "emf"), nullptr) << id;
    // Gaps of both ranges, and each kind under the other's type.
    for (UINT id : {6006u, 6131u, 6175u, 6198u}) EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(id), RT_BITMAP), nullptr) << id;
    // The probes include the edges: 6198 lies between bitmap 6197 and metafile 6199, and 6426
    // follows metafile 6425.
    for (UINT id : {6251u, 6257u, 6271u, 6426u}) EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(id), "emf"), nullptr) << id;
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(6004), "emf"), nullptr);
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(6304), RT_BITMAP), nullptr);
}

TEST(Registration, StartUpCheckSaysAMissingPictureFolderOnce)
{
    EXPECT_TRUE(CheckPixoranPictures());

    const char* before = std::getenv("DRAVOLINE_DATA_DIR");
    // Copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string kept = before ? before : "";
    setenv("DRAVOLINE_DATA_DIR", "/nonexistent/dravoline-data", 1);
    // Captures both failing calls together, so the exact comparison below proves that the second
    // one returned false without repeating the message.
    testing::internal::CaptureStderr();
    const bool first = CheckPixoranPictures();
    const bool second = CheckPixoranPictures();
    const std::string said = testing::internal::GetCapturedStderr();
    // Puts the variable back, or removes it if it was unset, so that later tests find the real
    // folder again.
    if (before) setenv("DRAVOLINE_DATA_DIR", kept.c_str(), 1);
    else unsetenv("DRAVOLINE_DATA_DIR");

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(said, "dravoline: the picture folder /nonexistent/dravoline-data/pixoran is missing; dialogs show no pictures.\n");
}

} // namespace
