#include "tests/TestData.h"
#include "document/CtrolDoc.h"

#include "UserFolders.h"
#include "core/AppState.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes SettingsFixture(const std::string& name)
{
    const std::string path = dv::testing::TestDataPath("document/" + std::string(name));
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutSettingsFile(const Bytes& bytes)
{
    std::filesystem::create_directories(CCtrolDoc::SettingsFilePath().Left(CCtrolDoc::SettingsFilePath().ReverseFind('/')).c_str());
    std::ofstream out(CCtrolDoc::SettingsFilePath().c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes SettingsFileBytes()
{
    std::ifstream in(CCtrolDoc::SettingsFilePath().c_str(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keeps the two process-wide organise options as a test found them.
struct OrganizeOptionsKept {
    OrganizeOptionsKept() : onLoad(GetOrganizeOnLoad()), onChange(GetOrganizeOnChange()) {}
    ~OrganizeOptionsKept()
    {
        SetOrganizeOnLoad(onLoad);
        SetOrganizeOnChange(onChange);
    }
    int onLoad, onChange;
};

void ExpectRange(CCtrolDoc& doc, double fmin, double fmax, const std::string& what)
{
    for (CDocDat* r : {&doc.m_outerRecord, &doc.m_innerRecord, &doc.m_savedOuterRecord, &doc.m_savedInnerRecord}) {
        EXPECT_EQ(r->m_dat.fmin, fmin) << what;
        EXPECT_EQ(r->m_dat.fmax, fmax) << what;
    }
}

} // namespace

// Each version's fields, read by a new document's constructor; the values are those the fixture
// script wrote.
TEST(SettingsFile, VersionsReadTheirFields)
{
    struct Case {
        const char* fixture;
        int a, c, d, e, f;
        double b;
        double fmin, fmax;   // the records' study range afterwards
        int onLoad, onChange; // -1: the option keeps its value
    };
    const Case cases[] = {
        {"settings_v0.bin", 640, 3, 7, 8, 9, 2.5, 1.0, 999000.0, -1, -1},
        {"settings_v1.bin", 900, 4, 1, 2, 3, 5.5, 10.0, 2.0e6, -1, -1},
        {"settings_v2.bin", 700, 1, 4, 5, 6, 3.25, 20.0, 5.0e5, 1, 0},
    };
    for (const Case& c : cases) {
        TempUserFolders user;
        OrganizeOptionsKept kept;
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        SetOrganizeOnLoad(7);
        SetOrganizeOnChange(7);
        PutSettingsFile(SettingsFixture(c.fixture));
        auto doc = std::make_unique<CCtrolDoc>();
        EXPECT_EQ(doc->m_settingA, c.a) << c.fixture;
        EXPECT_EQ(doc->m_settingB, c.b) << c.fixture;
        EXPECT_EQ(doc->m_settingC, c.c) << c.fixture;
        EXPECT_EQ(doc->m_settingD, c.d) << c.fixture;
        EXPECT_EQ(doc->m_settingE, c.e) << c.fixture;
        EXPECT_EQ(doc->m_settingF, c.f) << c.fixture;
        ExpectRange(*doc, c.fmin, c.fmax, c.fixture);
        EXPECT_EQ(GetOrganizeOnLoad(), c.onLoad < 0 ? 7 : c.onLoad) << c.fixture;
        EXPECT_EQ(GetOrganizeOnChange(), c.onChange < 0 ? 7 : c.onChange) << c.fixture;
        // The constructor puts the shown range back; reading again (as the Settings sheet does)
        // brings the file's range.
        EXPECT_EQ(doc->m_defaultFmin, 1.0);
        doc->ReadSettings();
        EXPECT_EQ(doc->m_defaultFmin, c.fmin) << c.fixture;
        EXPECT_EQ(doc->m_defaultFmax, c.fmax) << c.fixture;
        EXPECT_TRUE(boxes.log.empty()) << c.fixture;
    }
}

// A missing file is silent; a wrong identifier and a file that ends early show the corrupted-file
// message, and a truncated file keeps what it had read.
TEST(SettingsFile, BadFilesKeepDefaultsOrWhatWasRead)
{
    struct Case {
        const char* fixture; // nullptr: no file
        int messages;
        int a;
        double fmin;
        double defaultFmin; // after a second read
    };
    const Case cases[] = {
        {nullptr, 0, 800, 1.0, 1.0},
        {"settings_wrong_id.bin", 1, 800, 1.0, 1.0},
        {"settings_v2_truncated.bin", 1, 700, 1.0, 20.0}, // ends inside fmax: fmin was read
    };
    for (const Case& c : cases) {
        TempUserFolders user;
        OrganizeOptionsKept kept;
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        if (c.fixture) PutSettingsFile(SettingsFixture(c.fixture));
        const char* what = c.fixture ? c.fixture : "no file";
        auto doc = std::make_unique<CCtrolDoc>();
        ASSERT_EQ(boxes.log.size(), static_cast<size_t>(c.messages)) << what;
        for (const auto& box : boxes.log) {
            EXPECT_EQ(box.text, "DVLSettings.dvlset file is corrupted.");
            EXPECT_EQ(box.type & MB_TYPEMASK, UINT(MB_OK));
        }
        EXPECT_EQ(doc->m_settingA, c.a) << what;
        EXPECT_EQ(doc->m_outerRecord.m_dat.fmin, c.fmin) << what;
        EXPECT_EQ(doc->m_outerRecord.m_dat.fmax, 999000.0) << what;
        doc->ReadSettings();
        EXPECT_EQ(doc->m_defaultFmin, c.defaultFmin) << what;
        EXPECT_EQ(doc->m_defaultFmax, 999000.0) << what;
    }
}

// Saving a new document's settings creates the missing folder and writes the 84 bytes the
// fixture script made from the layout; what was saved is what a new document reads back.
TEST(SettingsFile, SaveCreatesTheFolderAndWritesThePinnedBytes)
{
    TempUserFolders user;
    OrganizeOptionsKept kept;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    ASSERT_FALSE(std::filesystem::exists(user.ConfigDir()));
    auto doc = std::make_unique<CCtrolDoc>();
    doc->SetOrganizeOptions(0, 0);
    doc->SaveSettings();
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_EQ(SettingsFileBytes(), SettingsFixture("settings_new.bin"));

    doc->m_settingA = 1234;
    doc->m_defaultFmin = 3.0;
    doc->m_defaultFmax = 4.0e5;
    doc->SetOrganizeOptions(1, 0);
    doc->SaveSettings();
    SetOrganizeOnLoad(0);
    SetOrganizeOnChange(1);
    auto next = std::make_unique<CCtrolDoc>();
    EXPECT_EQ(next->m_settingA, 1234);
    ExpectRange(*next, 3.0, 4.0e5, "saved");
    EXPECT_EQ(GetOrganizeOnLoad(), 1);
    EXPECT_EQ(GetOrganizeOnChange(), 0);
    EXPECT_TRUE(boxes.log.empty());
}

// A configuration folder that cannot be made: the message names the file, and nothing is written.
TEST(SettingsFile, SaveFailureShowsTheMessage)
{
    TempUserFolders user;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    { std::ofstream blocker(user.root + "/config"); } // a file where the folder should be
    auto doc = std::make_unique<CCtrolDoc>();
    doc->SaveSettings();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("Settings could not be saved in ") + CCtrolDoc::SettingsFilePath());
}
