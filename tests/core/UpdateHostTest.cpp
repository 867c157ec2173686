// The update server setting: which hosts are taken, and the setting stored, read back and removed
// in the settings store of a fresh user folder.
#include "core/AppState.h"
#include "core/UpdateHost.h"
#include "tests/document/UserFolders.h"

#include "platform/base/Profile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UpdateHost, OnlyAHostNameOrAddressWithAnOptionalPortIsTaken)
{
    const struct {
        std::string host;
        bool valid;
    } cases[] = {
        {"updates.example.org", true},
        {"127.0.0.1:8443", true},
        {"host", true},
        {"a-b.example", true},
        {"h:65535", true},
        {std::string(63, 'a') + ".org", true},
        {std::string(64, 'a') + ".org", false},
        {"h:0", false},
        {"h:65536", false},
        {"h:", false},
        {"h:80:81", false},
        {"", false},
        {"a b.org", false},
        {"evil.org/x", false},
        {"user@host", false},
        {"https://host", false},
        {"-a.org", false},
        {"a-.org", false},
        {"a..org", false},
        {".org", false},
        {"org.", false},
        {"h\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUpdateHost(c.host.c_str()), c.valid) << c.host;
}

TEST(UpdateHost, TheSettingIsStoredReadBackRefusedAndRemoved)
{
    TempUserFolders folders;
    const CString previous = GetDownloadHost();
    dv::Profile profile;
    profile.SetRegistryKey("Company");
    profile.SetApplicationName("Program");

    // Nothing stored: the reserved name, and no server counts as set.
    LoadUpdateHostSetting(profile);
    EXPECT_EQ(GetDownloadHost(), CString("dravoline.example"));
    EXPECT_FALSE(IsUpdateHostSet());
    EXPECT_EQ(GetDownloadUrl(), CString("https://dravoline.example/downloads/Dravoline_installer/"));

    CString message;
    ASSERT_TRUE(StoreUpdateHostSetting(profile, "updates.example.org", message));
    EXPECT_EQ(profile.GetProfileString("Updates", "Host"), CString("updates.example.org"));
    SetDownloadHost("other");
    LoadUpdateHostSetting(profile);
    EXPECT_EQ(GetDownloadHost(), CString("updates.example.org"));
    EXPECT_TRUE(IsUpdateHostSet());

    // A refusal says why and keeps the stored server.
    EXPECT_FALSE(StoreUpdateHostSetting(profile, "x/y", message));
    EXPECT_EQ(message, CString("\"x/y\" is not a host name: give a name such as updates.example.org, or an address, "
                               "with an optional :port. The update server setting is unchanged."));
    EXPECT_EQ(profile.GetProfileString("Updates", "Host"), CString("updates.example.org"));
    EXPECT_EQ(GetDownloadHost(), CString("updates.example.org"));

    // A value put into the store by other means that is no host counts as none.
    ASSERT_TRUE(profile.WriteProfileString("Updates", "Host", "a b"));
    LoadUpdateHostSetting(profile);
    EXPECT_FALSE(IsUpdateHostSet());

    // The reserved name, in any case, and the empty text both remove the entry.
    for (const char* none : {"DRAVOLINE.example", ""}) {
        ASSERT_TRUE(StoreUpdateHostSetting(profile, "updates.example.org", message));
        ASSERT_TRUE(StoreUpdateHostSetting(profile, none, message));
        EXPECT_EQ(message, CString("No update server is set: Dravoline does not check for updates."));
        EXPECT_EQ(profile.GetProfileString("Updates", "Host", "missing"), CString("missing"));
        EXPECT_FALSE(IsUpdateHostSet());
    }
    SetDownloadHost(previous);
}

} // namespace
