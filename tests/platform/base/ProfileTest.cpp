/*
 * Checks the profile calls, the recent file list kept through them, and the shortening of file
 * names for menus. The fixture gives the process-wide profile known names on top of a fresh
 * settings folder, so values written by a test land under one predictable key path. Some tests
 * then read the same values back through the registry calls or through a second list object, which
 * shows that they reached the store and not just the object in memory.
 */
#include "platform/base/Profile.h"
#include "platform/base/RecentFileList.h"
#include "platform/base/Registry.h"
#include "SettingsFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ProfileTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        // The base must run first: it moves the store to the fresh folder, so nothing written
        // later touches real settings.
        SettingsFolderTest::SetUp();
        // The profile object is shared by the whole process. This copy is what TearDown puts back,
        // so it has to be taken before the two names below are changed.
        m_saved = dv::AppProfile();
        dv::AppProfile().SetRegistryKey("Local AppWizard-Generated Applications");
        dv::AppProfile().SetApplicationName("Dravoline");
    }
    void TearDown() override
    {
        dv::AppProfile() = m_saved;
        SettingsFolderTest::TearDown();
    }
    dv::Profile m_saved;
};

TEST_F(ProfileTest, ValuesLiveUnderSoftwareCompanyApplicationSection)
{
    dv::Profile& p = dv::AppProfile();
    ASSERT_TRUE(p.WriteProfileInt("Settings", "Count", -2));
    ASSERT_TRUE(p.WriteProfileString("Settings", "Unit", "90\xBA"));
    // Contains a zero first and 0xFF last: the length must come from the size argument, and no
    // byte may be taken for an end mark or a sign.
    const BYTE block[] = {0, 1, 2, 0xFF};
    ASSERT_TRUE(p.WriteProfileBinary("Settings", "Placement", block, sizeof block));

    // The number comes back unsigned, so -2 reads as 4294967294. Section and entry are spelt in
    // another case than when written, and still match.
    EXPECT_EQ(p.GetProfileInt("settings", "COUNT", 5), static_cast<UINT>(-2));
    EXPECT_EQ(p.GetProfileString("Settings", "Unit").str(), "90\xBA");
    std::vector<BYTE> read;
    ASSERT_TRUE(p.GetProfileBinary("Settings", "Placement", read));
    EXPECT_EQ(read, std::vector<BYTE>(block, block + sizeof block));
    BYTE* raw = nullptr;
    UINT size = 0;
    ASSERT_TRUE(p.GetProfileBinary("Settings", "Placement", &raw, &size));
    // The pointer form hands over an array that the caller must release with delete[]. It is owned
    // from here on, so a failing ASSERT below does not leak it.
    const std::unique_ptr<BYTE[]> owned(raw);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(raw[3], 0xFF);

    // The same values through the store's own calls: a text keeps its closing zero.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Local AppWizard-Generated Applications\\Dravoline\\Settings", 0,
                           KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0;
    BYTE text[8] = {};
    // Goes in as the buffer's capacity, 8, and comes back as the number of bytes stored, 4: three
    // characters and the closing zero.
    DWORD textSize = sizeof text;
    ASSERT_EQ(RegQueryValueEx(key, "Unit", nullptr, &type, text, &textSize), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::vector<BYTE>(text, text + textSize), std::vector<BYTE>({'9', '0', 0xBA, 0}));
    RegCloseKey(key);
}

TEST_F(ProfileTest, MissingOrMistypedEntriesGiveTheDefault)
{
    dv::Profile& p = dv::AppProfile();
    EXPECT_EQ(p.GetProfileInt("Nowhere", "X", 7), 7u);
    EXPECT_EQ(p.GetProfileString("Nowhere", "X", "dflt"), "dflt");
    EXPECT_EQ(p.GetProfileString("Nowhere", "X"), "");
    // Starts with one byte so that the empty result below proves that a failed read clears the
    // vector.
    std::vector<BYTE> read{1};
    EXPECT_FALSE(p.GetProfileBinary("Nowhere", "X", read));
    EXPECT_TRUE(read.empty());

    ASSERT_TRUE(p.WriteProfileString("S", "Text", "12"));
    ASSERT_TRUE(p.WriteProfileInt("S", "Number", 12));
    EXPECT_EQ(p.GetProfileInt("S", "Text", 3), 3u);        // a text is not a number
    EXPECT_EQ(p.GetProfileString("S", "Number", "d"), "d"); // nor a number a text
    EXPECT_FALSE(p.GetProfileBinary("S", "Text", read));

    // A null text removes the entry; removing it again is no failure.
    EXPECT_TRUE(p.WriteProfileString("S", "Text", nullptr));
    EXPECT_EQ(p.GetProfileString("S", "Text", "gone"), "gone");
    EXPECT_TRUE(p.WriteProfileString("S", "Text", nullptr));
    EXPECT_TRUE(p.WriteProfileString("NoSection", "Text", nullptr));
}

TEST_F(ProfileTest, WithoutACompanyTheApplicationKeyIsDirectlyUnderSoftware)
{
    // A separate object, since the shared profile already has a company name from SetUp.
    dv::Profile p;
    p.SetApplicationName("Tool");
    EXPECT_EQ(p.AppKeyPath(), "Software\\Tool");
    ASSERT_TRUE(p.WriteProfileInt("S", "N", 1));
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Tool\\S", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

// ---- Recent files -------------------------------------------------------------------------

CRecentFileList MakeList() { return CRecentFileList(ID_FILE_MRU_FIRST, "Recent File List", "File%d", 10); }

// A second list object stands for the restarted program: it shares nothing with the first but the
// profile, so its entries can come only from WriteList.
TEST_F(ProfileTest, ElevenAddsKeepTheTenNewestAlsoAfterARestart)
{
    CRecentFileList list = MakeList();
    // Adding puts the newest in front, so after eleven adds index i holds design(11 - i): index 0
    // is design11, index 9 is design2, and design1 has dropped out.
    for (int i = 1; i <= 11; ++i) list.Add(CString(("/data/design" + std::to_string(i) + ".tro").c_str()));
    ASSERT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list[0], "/data/design11.tro");
    EXPECT_EQ(list[9], "/data/design2.tro");
    list.WriteList();

    // The profile holds them as File1 (newest) to File10.
    EXPECT_EQ(dv::AppProfile().GetProfileString("Recent File List", "File1"), "/data/design11.tro");
    EXPECT_EQ(dv::AppProfile().GetProfileString("Recent File List", "File10"), "/data/design2.tro");

    CRecentFileList restarted = MakeList();
    restarted.ReadList();
    ASSERT_EQ(restarted.GetCount(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(restarted[i], list[i]) << i;

    // Fewer entries written later leave no stale ones behind.
    restarted.Remove(0);
    // Two removals leave design9 to design2, eight entries. WriteList must then also clear File9
    // and File10 from the earlier write, or the third list would read ten again.
    restarted.Remove(0);
    restarted.WriteList();
    EXPECT_EQ(dv::AppProfile().GetProfileString("Recent File List", "File9", "none"), "none");
    CRecentFileList third = MakeList();
    third.ReadList();
    EXPECT_EQ(third.GetCount(), 8);
    EXPECT_EQ(third[0], "/data/design9.tro");
}

TEST_F(ProfileTest, AddMovesAnExistingEntryToTheFrontComparingBytes)
{
    CRecentFileList list = MakeList();
    list.Add("/d/a.tro");
    list.Add("/d/b.tro");
    list.Add("/d/A.tro"); // another file on this system
    // Before this call the order is A, b, a. The repeated name moves to the front instead of being
    // added twice, which gives a, A, b and a count of 3.
    list.Add("/d/a.tro");
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list[0], "/d/a.tro");
    EXPECT_EQ(list[1], "/d/A.tro");
    EXPECT_EQ(list[2], "/d/b.tro");
    list.Remove(1);
    EXPECT_EQ(list[1], "/d/b.tro");
    list.Remove(5); // no such entry: nothing happens
    EXPECT_EQ(list.GetCount(), 2);
}

// File2 is never written, so the gap must not end the reading: File5 is still found. File3 repeats
// File1, File4 is too long and File11 lies past the ten entries, which leaves two names, closed up
// to indexes 0 and 1.
TEST_F(ProfileTest, ReadListDropsEmptyRepeatedAndOverlongEntries)
{
    dv::Profile& p = dv::AppProfile();
    p.WriteProfileString("Recent File List", "File1", "/x/one.tro");
    p.WriteProfileString("Recent File List", "File3", "/x/one.tro");
    p.WriteProfileString("Recent File List", "File4", std::string(5000, 'a').c_str());
    p.WriteProfileString("Recent File List", "File5", "/x/two.tro");
    p.WriteProfileString("Recent File List", "File11", "/x/beyond.tro"); // past the list's size
    CRecentFileList list = MakeList();
    list.ReadList();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list[0], "/x/one.tro");
    EXPECT_EQ(list[1], "/x/two.tro");
}

TEST(RecentFileNames, MenuTextsAndShortenedNames)
{
    struct Case {
        const char* path;
        int maxLength;
        const char* expected;
    };
    // Shortened by hand: the first folder stays, "..." stands for as few folders as it takes.
    const Case cases[] = {
        {"/home/ana/a.tro", 30, "/home/ana/a.tro"},
        {"/home/ana/projects/buck/v2/final.tro", 30, "/home/.../buck/v2/final.tro"},    // 27 characters
        {"/home/ana/projects/buck/v2/final.tro", 20, "/home/.../final.tro"},            // 19
        {"/home/ana/projects/buck/v2/final.tro", 15, "/.../final.tro"},                 // 14
        {"/home/ana/projects/buck/v2/final.tro", 10, "final.tro"},
        {"/a/verylongfilenameindeed.tro", 10, "verylongfilenameindeed.tro"},
    };
    // Folders nearest the file name are kept first. At 20, "/home/.../v2/final.tro" would need 22
    // characters, so v2 goes too. At 15 the first folder is given up as well, and at 10 just the
    // name is left.
    for (const Case& c : cases)
        EXPECT_EQ(dv::AbbreviateFileName(c.path, c.maxLength), c.expected) << c.path << " " << c.maxLength;
    // The name has 26 characters and cannot fit in 10. With false as the last argument the result
    // is empty; the default returns the name although it is too long.
    EXPECT_EQ(dv::AbbreviateFileName("/a/verylongfilenameindeed.tro", 10, false), "");

    CRecentFileList list(ID_FILE_MRU_FIRST, "Recent File List", "File%d", 12);
    // Added from 12 down to 1, so f1 ends up in front. R&D.tro then takes index 0 and pushes f12
    // out of the twelve places, leaving f9 at index 9 and f10 at index 10.
    for (int i = 12; i >= 1; --i) list.Add(CString(("/w/f" + std::to_string(i) + ".tro").c_str()));
    list.Add("/w/R&D.tro");
    // A single & marks the access key in a menu text, so the one in the name is doubled to be
    // shown as itself.
    EXPECT_EQ(list.GetMenuText(0, "/elsewhere"), "&1 /w/R&&D.tro");
    EXPECT_EQ(list.GetMenuText(1, "/w"), "&2 f1.tro"); // in the current folder: the name alone
    // The label is the index plus one. Labels 1 to 9 have their digit as access key, 10 uses its
    // 0, and 11 has none.
    EXPECT_EQ(list.GetMenuText(9, "/w"), "1&0 f9.tro");
    EXPECT_EQ(list.GetMenuText(10, "/w"), "11 f10.tro");
    EXPECT_EQ(list.GetMenuText(12, "/w"), "");
}

} // namespace
