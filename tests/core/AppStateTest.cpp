#include "core/AppState.h"

#include <gtest/gtest.h>

namespace {

TEST(AppState, VersionTexts)
{
    EXPECT_STREQ(GetVersionText().c_str(), "2024.1.0");
    EXPECT_STREQ(GetVersionShort().c_str(), "2024.1");
    EXPECT_STREQ(GetVersionFileName().c_str(), "DravolineVersion.txt");
}

// The product line names the system the program runs on, never a Windows one: here the kernel of
// the build's own target, as the compiler knows it.
TEST(AppState, TheProductLineNamesThePlatformItRunsOn)
{
#if defined(__linux__) && defined(__x86_64__)
    const char* expected = "Dravoline 2024.1.0 (Linux x86_64)";
#elif defined(__linux__) && defined(__aarch64__)
    const char* expected = "Dravoline 2024.1.0 (Linux aarch64)";
#else
    const char* expected = nullptr;
#endif
    const CString product = GetProductVersionText();
    if (expected) {
        EXPECT_STREQ(product.c_str(), expected);
    }
    EXPECT_EQ(product.Left(20), CString("Dravoline 2024.1.0 ("));
    EXPECT_EQ(product.Find("Win"), -1) << product.c_str();
}

TEST(AppState, DownloadUrlIsTheHostUnderHttpsWithTheFixedPath)
{
    const CString saved = GetDownloadHost();
    SetDownloadHost("files.example.org");
    EXPECT_STREQ(GetDownloadUrl().c_str(), "https://files.example.org/downloads/Dravoline_installer/");
    SetDownloadHost(saved);
    const CString url = GetDownloadUrl();
    EXPECT_EQ(url.Left(8), CString("https://"));
    EXPECT_EQ(url.Right(31), CString("/downloads/Dravoline_installer/"));
}

TEST(AppState, ValuesStartAtTheirLoadValues)
{
    // What a freshly started program shows and hands over: no request, empty status panes. No
    // test of this program writes these values.
    // No update server until the settings name one: the reserved name that never resolves.
    EXPECT_EQ(GetDownloadHost(), CString("dravoline.example"));
    EXPECT_EQ(GetOrganizeOnLoad(), 0);
    EXPECT_EQ(GetOrganizeOnChange(), 0);
    EXPECT_EQ(GetStatusFc(), 0.0);
    EXPECT_EQ(GetStatusPhM(), 0.0);
    EXPECT_EQ(GetStatusGM(), 0.0);
    EXPECT_EQ(GetStatusAtt(), 0.0);
    EXPECT_EQ(GetInteractiveStart(), 0);
    EXPECT_EQ(GetZeltTfKind(), 0);
    EXPECT_EQ(GetZeltRequestCount(), 0);
    EXPECT_EQ(GetZeltRequestPending(), 0);
    EXPECT_EQ(GetZeltFsw(), 0.0);
    EXPECT_EQ(GetZeltOutputValue(), 0.0);
    EXPECT_TRUE(GetZeltDataFile().IsEmpty());
    EXPECT_TRUE(GetCmdLineFileName().IsEmpty());
    EXPECT_EQ(GetZeltDravolineMsg(), 0u);
    EXPECT_EQ(GetDravolineZeltMsg(), 0u);

}

} // namespace
