/*
 * Tests the settings store from two sides: through the registry calls, and through the bytes of
 * the file beneath them. Some tests write with the calls and inspect the file; others build a file
 * by hand, put it in the folder and see what the calls make of it. The fixture gives each test its
 * own folder, so a test starts without stored keys. Together they fix the file layout, the error
 * codes, the limits, and the handling of damaged or unknown content.
 */
#include "platform/base/Registry.h"
#include "platform/base/SettingsStore.h"
#include "SettingsFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Key "Soft", key "Soft\App" and in it the REG_DWORD "N\xBA" = 0x01020304, laid out by hand from
// the file format; the CRC-32 0x024073B8 was computed with Python's zlib.crc32 over the 69 bytes
// before it.
const Bytes kSmallStore = {
    0x44, 0x56, 0x53, 0x54, 0x4F, 0x52, 0x45, 0x31, 0x03, 0x00, 0x00, 0x00,              // magic, 3 entries
    0x01, 0x06, 0x00, 0x00, 0x00, 0x04, 0x00, 0x53, 0x6F, 0x66, 0x74,                    // key "Soft"
    0x01, 0x0A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x53, 0x6F, 0x66, 0x74, 0x5C, 0x41, 0x70, 0x70,  // key
    0x02, 0x1A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x53, 0x6F, 0x66, 0x74, 0x5C, 0x41, 0x70, 0x70,  // value in
    0x02, 0x00, 0x4E, 0xBA, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,              // name, type, size
    0x04, 0x03, 0x02, 0x01, 0xB8, 0x73, 0x40, 0x02};                                     // data, CRC

// Creates or opens a key and returns its handle, which the caller must close. A failure is
// recorded but does not stop the test, so the caller may go on with a null handle.
HKEY Create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

// Reads in two steps: a null buffer asks for the size, then a buffer of just that size takes the
// data. For an empty value data() may itself be null, which makes the second call one more size
// query, and that succeeds too.
Bytes Query(HKEY key, const char* name, DWORD& type)
{
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << name;
    Bytes data(size);
    EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &type, data.data(), &size), ERROR_SUCCESS) << name;
    return data;
}

TEST(SettingsFormat, Crc32OfTheCheckString)
{
    // 0xCBF43926 is the published check value of the common CRC-32 for these nine digits. Another
    // polynomial, start value or final inversion would give a different result.
    const char* check = "123456789";
    EXPECT_EQ(dv::Crc32(reinterpret_cast<const std::uint8_t*>(check), 9), 0xCBF43926u);
}

TEST_F(SettingsFolderTest, FileLayoutIsPinnedByBytes)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Soft\\App");
    // Four different bytes, so the order in the file shows: 04 03 02 01, lowest first.
    const DWORD n = 0x01020304;
    const BYTE name[] = {'N', 0xBA, 0};
    ASSERT_EQ(RegSetValueEx(key, reinterpret_cast<const char*>(name), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Creating one path yields two key entries, the parent before the child. With the value that
    // makes the 3 entries counted in the header.
    EXPECT_EQ(ReadBytes(UserFile()), kSmallStore);

    // And those bytes read back.
    dv::SettingsData data;
    ASSERT_TRUE(data.Parse(kSmallStore));
    // The lookup ignores case, while the stored path keeps the spelling it was created with.
    const dv::SettingsKey* app = data.FindKey("soft\\APP");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->path, "Soft\\App");
    ASSERT_EQ(app->values.size(), 1u);
    EXPECT_EQ(app->values.begin()->second.data, Bytes({0x04, 0x03, 0x02, 0x01}));
}

TEST_F(SettingsFolderTest, FourValueTypesRoundTripThroughTheFile)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Company\\Program\\Section");
    const char text[] = "90\xBA phase"; // Windows-1252 degree-like sign
    const char expand[] = "%HOME%\\x";
    // This is -2 as a signed number. All but the lowest byte are FF, so a loss of the upper bits
    // would show.
    const DWORD number = 0xFFFFFFFEu;
    const BYTE binary[] = {0x00, 0xFF, 0x00, 0x10};
    // sizeof counts the closing zero, so 10 bytes are stored for 9 characters. The store gives
    // back what it was handed, zero included.
    ASSERT_EQ(RegSetValueEx(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof expand),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "Binary", 0, REG_BINARY, binary, sizeof binary), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS); // default value, empty
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Opened again by another spelling of the path: names compare without regard to case.
    HKEY again = nullptr;
    // The doubled and the trailing backslash add no empty path parts, so this still names the key
    // created above.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\company\\\\Program\\section\\", 0, KEY_READ, &again),
              ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(Query(again, "text", type), Bytes(text, text + sizeof text));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(Query(again, "EXPAND", type), Bytes(expand, expand + sizeof expand));
    EXPECT_EQ(type, REG_EXPAND_SZ);
    EXPECT_EQ(Query(again, "Number", type), Bytes({0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(Query(again, "Binary", type), Bytes(binary, binary + sizeof binary));
    EXPECT_EQ(type, REG_BINARY);
    // A null name means the default value, the same one that was written under the empty name.
    EXPECT_EQ(Query(again, nullptr, type), Bytes());

    // Size queries: a null buffer gives the size, a short one ERROR_MORE_DATA and the size.
    BYTE small[4] = {};
    // The buffer offers 4 bytes and the text needs 10, so the call fails and sets size to 10, from
    // which a caller can allocate and try again.
    DWORD size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(again, "Text", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof text);
    // A buffer without a size is refused, since its capacity would be unknown.
    EXPECT_EQ(RegQueryValueEx(again, "Text", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(again, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);

    // Every write went through a temporary file renamed over the target: nothing else is left.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>({"user.settings"}));
}

TEST_F(SettingsFolderTest, ErrorsOfKeysAndValues)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // A failed open leaves no handle behind that a caller could take for a valid one.
    EXPECT_EQ(key, nullptr);

    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    HKEY sub = nullptr;
    // The path is relative to the open key, so this creates A\B\C. Read access does not prevent
    // the creation; it limits what the returned handle may do afterwards.
    ASSERT_EQ(RegCreateKeyEx(key, "C", 0, nullptr, 0, KEY_READ, nullptr, &sub, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The parent was created along the way.
    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "a", 0, KEY_READ, &parent), ERROR_SUCCESS);
    RegCloseKey(parent);
    // The same key in lower case: it is found and opened, not created a second time, as the
    // disposition shows.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "a\\b\\c", 0, nullptr, 0, KEY_READ, nullptr, &parent, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(parent);

    const DWORD one = 1;
    const BYTE three[3] = {1, 2, 3};
    // Opened for reading only.
    EXPECT_EQ(RegSetValueEx(sub, "X", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_ACCESS_DENIED);
    // No value X exists here, yet the answer is access denied and not file not found: the handle's
    // rights are checked before the lookup.
    EXPECT_EQ(RegDeleteValue(sub, "X"), ERROR_ACCESS_DENIED);
    // A number is four bytes; other types are not kept.
    EXPECT_EQ(RegSetValueEx(key, "X", 0, REG_DWORD, three, 3), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueEx(key, "X", 0, 7 /* REG_MULTI_SZ */, three, 3), ERROR_INVALID_PARAMETER);
    // Beyond the limits.
    const Bytes big(dv::kMaxSettingsValueSize + 1, 0x55);
    EXPECT_EQ(RegSetValueEx(key, "X", 0, REG_BINARY, big.data(), static_cast<DWORD>(big.size())),
              ERROR_INVALID_PARAMETER);
    const std::string longName(dv::kMaxSettingsName + 1, 'n');
    EXPECT_EQ(RegSetValueEx(key, longName.c_str(), 0, REG_BINARY, three, 3), ERROR_INVALID_PARAMETER);
    // A key name over the limit is an invalid argument, which is a different answer from a valid
    // name that is not there.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, longName.c_str(), 0, KEY_READ, &parent), ERROR_INVALID_PARAMETER);
    // Deleting.
    ASSERT_EQ(RegSetValueEx(key, "X", 0, REG_BINARY, three, 3), ERROR_SUCCESS);
    // Deletes the value stored as X, as names of values ignore case here too. The second deletion
    // then reports that nothing is left.
    EXPECT_EQ(RegDeleteValue(key, "x"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "X"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueEx(key, "X", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegCloseKey(sub), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle is refused, not followed.
    EXPECT_EQ(RegQueryValueEx(key, "X", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    // Closing takes the handle out of use, so a second close reports an error and does not touch
    // another key.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyEx(nullptr, "A", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
}

TEST_F(SettingsFolderTest, RootsAreSeparateFiles)
{
    HKEY machine = Create(HKEY_LOCAL_MACHINE, "Software\\Folders");
    const char folder[] = "/opt/zelt";
    ASSERT_EQ(RegSetValueEx(machine, "LAST", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder),
              ERROR_SUCCESS);
    RegCloseKey(machine);
    HKEY user = nullptr;
    // The same path under the other root is not found, and the failed open creates no
    // user.settings, as the folder listing below confirms.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Folders", 0, KEY_READ, &user), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>({"machine.settings"}));
}

TEST_F(SettingsFolderTest, CorruptOrTruncatedFileReadsAsEmptyAndIsKeptUntilAWrite)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes flipped = kSmallStore;
    flipped[60] ^= 0x01; // one bit of the value's data: the CRC no longer matches
    Bytes badMagic = kSmallStore;
    badMagic[0] = 'X';
    // The value entry starts at offset 38, so a cut after 40 bytes falls within its four-byte
    // length field. Dropping the last two bytes leaves half of the CRC.
    const Case cases[] = {
        {"truncated inside an entry", Bytes(kSmallStore.begin(), kSmallStore.begin() + 40)},
        {"truncated before the CRC", Bytes(kSmallStore.begin(), kSmallStore.end() - 2)},
        {"one bit flipped", flipped},
        {"wrong magic", badMagic},
        {"empty file", Bytes()},
        {"text", Bytes({'[', 'A', ']', '\n'})},
    };
    for (const Case& c : cases) {
        WriteBytes(UserFile(), c.bytes);
        dv::SettingsData data;
        // The bytes go to the parser directly as well as through the file: Parse reports the
        // damage, while the registry call below just sees a store without keys.
        EXPECT_FALSE(data.Parse(c.bytes)) << c.what;
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Soft\\App", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND) << c.what;
        // Reading left the damaged file as it was.
        EXPECT_EQ(ReadBytes(UserFile()), c.bytes) << c.what;
    }
    // The first write replaces it by a sound file holding just what was written.
    HKEY key = Create(HKEY_CURRENT_USER, "New");
    RegCloseKey(key);
    // The loop left its last case on disk, the four bytes of text, so that is the damaged file
    // this write had to replace.
    dv::SettingsData data;
    ASSERT_TRUE(data.Parse(ReadBytes(UserFile())));
    EXPECT_NE(data.FindKey("New"), nullptr);
    EXPECT_EQ(data.FindKey("Soft"), nullptr);
}

// Appends an entry of `kind` with `body` to a file being built, then fixes count and CRC.
Bytes WithEntries(const std::vector<std::pair<std::uint8_t, Bytes>>& entries)
{
    Bytes out = {'D', 'V', 'S', 'T', 'O', 'R', 'E', '1'};
    // Writes the lowest byte first by shifting, so the result does not depend on the byte order of
    // the machine: 0x01020304 becomes 04 03 02 01.
    auto u32 = [](Bytes& b, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    u32(out, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [kind, body] : entries) {
        out.push_back(kind);
        // The length in front of the body lets a reader step over an entry whose kind it does not
        // know.
        u32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    // The checksum is computed before u32 appends anything, so it covers the magic, the count and
    // the entries but not itself.
    u32(out, dv::Crc32(out.data(), out.size()));
    return out;
}

// Builds the body of a value entry: path, name, type, size, data. The size is passed separately
// from the data so that a test can declare more bytes than the entry holds.
Bytes ValueBody(const std::string& path, const std::string& name, std::uint32_t type, const Bytes& data,
                std::uint32_t declaredSize)
{
    Bytes b;
    // Text is stored as a two-byte length, low byte first, and then the characters without a
    // closing zero. A length of 300 is written as 44, 1.
    auto text = [&b](const std::string& s) {
        b.push_back(static_cast<std::uint8_t>(s.size() & 0xFF));
        b.push_back(static_cast<std::uint8_t>(s.size() >> 8));
        b.insert(b.end(), s.begin(), s.end());
    };
    text(path);
    text(name);
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(type >> (8 * k)));
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(declaredSize >> (8 * k)));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST_F(SettingsFolderTest, UnknownAndOversizedEntriesAreSkipped)
{
    const Bytes big(dv::kMaxSettingsValueSize + 1, 0x41);
    // Count and CRC are correct here, so the file as a whole is accepted and just single entries
    // are at fault. The good entry stands last: it is found only if the reader gets past each bad
    // one at the right offset.
    const Bytes file = WithEntries({
        {9, Bytes({1, 2, 3})},                                                    // a kind this reader does not know
        {2, ValueBody("S", "Big", REG_BINARY, big, static_cast<std::uint32_t>(big.size()))},
        {2, ValueBody("S", std::string(dv::kMaxSettingsName + 1, 'n'), REG_BINARY, Bytes({1}), 1)},
        {2, ValueBody("S", "Multi", 7, Bytes({0, 0}), 2)},                      // a type not kept
        {2, ValueBody("S", "Liar", REG_BINARY, Bytes({1, 2}), 1000)},           // size beyond its entry
        {2, ValueBody("S", "Kept", REG_DWORD, Bytes({7, 0, 0, 0}), 4)},
    });
    WriteBytes(UserFile(), file);
    HKEY key = nullptr;
    // No key entry names S in this file, so the key exists only through its value entries.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "S", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(Query(key, "Kept", type), Bytes({7, 0, 0, 0}));
    for (const char* skipped : {"Big", "Multi", "Liar"})
        EXPECT_EQ(RegQueryValueEx(key, skipped, nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND) << skipped;

    // The next write leaves them out.
    const DWORD eight = 8;
    ASSERT_EQ(RegSetValueEx(key, "Kept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&eight), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    dv::SettingsData data;
    ASSERT_TRUE(data.Parse(ReadBytes(UserFile())));
    // The rewritten file now has a key entry for S of its own, beside the one value that was kept.
    EXPECT_EQ(data.EntryCount(), 2u); // key "S" and "Kept"
}

TEST_F(SettingsFolderTest, EntryLimitRefusesMoreKeys)
{
    dv::SettingsData data;
    // These names have no backslash, so each call adds exactly one entry and the loop ends right
    // at the limit.
    for (std::size_t i = 0; i < dv::kMaxSettingsEntries; ++i)
        ASSERT_TRUE(data.CreateKey(CString(("K" + std::to_string(i)).c_str()))) << i;
    // Would need three new entries. The unchanged count below shows that a refused path leaves no
    // part of itself behind.
    EXPECT_FALSE(data.CreateKey("One\\Too\\Many"));
    EXPECT_EQ(data.EntryCount(), dv::kMaxSettingsEntries);
    // Saving the full table makes the registry call meet the same limit when it works on the
    // stored file. There it is reported as a quota error, and no handle is given out.
    ASSERT_TRUE(dv::SaveSettings(dv::SettingsRoot::CurrentUser, data));
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "More", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_NOT_ENOUGH_QUOTA);
    EXPECT_EQ(key, nullptr);
}

} // namespace
