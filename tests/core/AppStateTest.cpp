#include "core/AppState.h"

#include <gtest/gtest.h>

namespace {

TEST(AppState, VersionTexts)
{
    EXPECT_STREQ(GetVersionText().c_str(), "2024.1.0");
    EXPECT_STREQ(GetVersionShort().c_str(), "2024.1");
    EXPECT_STREQ(GetProductVersionText().c_str(), "Dravoline 2024.1.0 (Win32)");
    EXPECT_STREQ(GetVersionFileName().c_str(), "DravolineVersion.txt");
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

TEST(AppState, ValuesStartAtTheirLoadValuesAndKeepWhatIsSet)
{
    // Nothing in this test program writes them before this test.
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

    SetOrganizeOnLoad(1);
    SetOrganizeOnChange(1);
    SetStatusFc(kStatusNoValue);
    SetStatusPhM(45.5);
    SetStatusGM(-3);
    SetStatusAtt(12);
    SetInteractiveStart(1);
    SetZeltTfKind(2);
    SetZeltRequestCount(3);
    SetZeltRequestPending(1);
    SetZeltFsw(1e5);
    SetZeltOutputValue(12.5);
    SetZeltDataFile("/tmp/a.txt");
    SetCmdLineFileName("design.tro");
    SetZeltMessageIds(0xC001, 0xC002);
    EXPECT_EQ(GetOrganizeOnLoad(), 1);
    EXPECT_EQ(GetOrganizeOnChange(), 1);
    EXPECT_EQ(GetStatusFc(), -51235.895);
    EXPECT_EQ(GetStatusPhM(), 45.5);
    EXPECT_EQ(GetStatusGM(), -3.0);
    EXPECT_EQ(GetStatusAtt(), 12.0);
    EXPECT_EQ(GetInteractiveStart(), 1);
    EXPECT_EQ(GetZeltTfKind(), 2);
    EXPECT_EQ(GetZeltRequestCount(), 3);
    EXPECT_EQ(GetZeltRequestPending(), 1);
    EXPECT_EQ(GetZeltFsw(), 1e5);
    EXPECT_EQ(GetZeltOutputValue(), 12.5);
    EXPECT_STREQ(GetZeltDataFile().c_str(), "/tmp/a.txt");
    EXPECT_STREQ(GetCmdLineFileName().c_str(), "design.tro");
    EXPECT_EQ(GetZeltDravolineMsg(), 0xC001u);
    EXPECT_EQ(GetDravolineZeltMsg(), 0xC002u);

    // A second request overwrites the first.
    SetZeltTfKind(1);
    SetZeltDataFile("/tmp/b.txt");
    EXPECT_EQ(GetZeltTfKind(), 1);
    EXPECT_STREQ(GetZeltDataFile().c_str(), "/tmp/b.txt");
}

TEST(AppState, FileVersionIsWhatTheReaderSet)
{
    const int saved = GetFileVersion();
    for (int v : {-1, 1, 26, 49, 50}) {
        SetFileVersion(v);
        EXPECT_EQ(GetFileVersion(), v);
    }
    SetFileVersion(saved);
}

} // namespace
