/*
 * Runs loading and saving of the device database against private user and shipped folders,
 * comparing lists, file bytes and messages. PrivateFolders comes first in each test because it
 * redirects the paths through environment variables; the test then puts its files in place and
 * calls Load or Save. Both return 1 on success, and on failure 0 with a message box, which the
 * failure tests catch in a scripted log.
 */
#include "libs/zurorezor/ZurorezorFile.h"

#include "tests/TestData.h"
#include "tests/libs/zurorezor/ZuroTestSupport.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

using zurotest::Bytes;
using zurotest::PrivateFolders;
using zurotest::readBytes;
using zurotest::writeBytes;

namespace {

// The object owns the lists and lists() hands out a view of them, so what Load reads shows up in
// the members the tests look at.
struct SixLists : zuro::OwnedLists {
    zuro::ZurorezorLists lists() { return view(); }
};

// A fixture that cannot be opened gives empty bytes rather than an error, so a missing one shows
// up as a failed load or comparison.
Bytes fixture(const char* name) { return readBytes(dv::testing::TestDataPath(std::string("zurorezor/") + name)); }

} // namespace

// A file of two conductors, two capacitors (one name with "º"), two diodes (one with unknown
// values), a MOSFET, a core and two materials, written byte by byte by make_fixtures.py.
TEST(ZurorezorFile, LoadsEveryKindAndSavesTheSameBytes)
{
    PrivateFolders folders("every_kind");
    const Bytes original = fixture("every_kind.wrh");
    writeBytes(folders.userFile(), original);
    SixLists s;
    ASSERT_EQ(zuro::ZurorezorFile::Load(s.lists()), 1);
    EXPECT_EQ(s.conductors.GetCount(), 2);
    EXPECT_EQ(s.conductors.getConductorPtr(1)->n_c, 60);
    // The literal is split because a hex escape takes every hex digit that follows: "\xBA2" would
    // swallow the 2.
    EXPECT_EQ(s.capacitors.getCapacitorPtr(1)->Name, "C\xBA" "2");
    EXPECT_EQ(s.diodes.getDiodePtr(1)->Qrr, -1);
    EXPECT_EQ(s.mosfets.getMosfetPtr(0)->Vdss, 650);
    EXPECT_EQ(s.cores.getCorePtr(0)->Cf, 1105.77);
    EXPECT_EQ(s.materials.getFerromagPtr(1)->Name, "3f3");
    // Emptied first, so the final comparison cannot succeed on the bytes put there at the start.
    writeBytes(folders.userFile(), {});
    ASSERT_EQ(zuro::ZurorezorFile::Save(s.lists()), 1);
    EXPECT_EQ(readBytes(folders.userFile()), original);
}

TEST(ZurorezorFile, NoDevicesIs24ZeroBytes)
{
    PrivateFolders folders("empty");
    SixLists s;
    ASSERT_EQ(zuro::ZurorezorFile::Save(s.lists()), 1);
    // Six empty lists are six counts of four bytes each.
    EXPECT_EQ(readBytes(folders.userFile()), Bytes(24, 0));
}

TEST(ZurorezorFile, ShippedFileIsReadWhileTheUserHasNone)
{
    PrivateFolders folders("shipped");
    writeBytes(folders.shippedFile(), fixture("every_kind.wrh"));
    SixLists s;
    ASSERT_EQ(zuro::ZurorezorFile::Load(s.lists()), 1);
    EXPECT_EQ(s.mosfets.GetCount(), 1);
    ASSERT_EQ(zuro::ZurorezorFile::Save(s.lists()), 1);
    EXPECT_EQ(readBytes(folders.userFile()), fixture("every_kind.wrh"));
    // Saving creates the user's own file and leaves the shipped one untouched.
    EXPECT_EQ(readBytes(folders.shippedFile()), fixture("every_kind.wrh"));
}

TEST(ZurorezorFile, MissingFileSaysSoWithTheUsersPath)
{
    PrivateFolders folders("missing");
    dv::ScriptedMessageBoxes boxes;
    // Declared after boxes, so it is destroyed first and the scope never refers to a log that is
    // gone.
    dv::MessageBoxScope scope(&boxes);
    SixLists s;
    s.capacitors.AddCapacitor("kept", 1, 1, 1, 1);
    EXPECT_EQ(zuro::ZurorezorFile::Load(s.lists()), 0);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("The file " + folders.userFile() + " couldn't be opened."));
    // A file that cannot be opened leaves the lists alone, unlike a truncated one.
    EXPECT_EQ(s.capacitors.GetCount(), 1);
}

TEST(ZurorezorFile, TruncatedFilesAreReportedAndKeepWhatWasWhole)
{
    PrivateFolders folders("truncated");
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    const CString expected = CString("The file " + folders.userFile() + " couldn't be read.");

    // Five empty lists and three bytes of the sixth count.
    writeBytes(folders.userFile(), fixture("cut_in_sixth_count.wrh"));
    SixLists s;
    s.materials.AddFerromag("old", 1, 1, 1, 1, 1);
    EXPECT_EQ(zuro::ZurorezorFile::Load(s.lists()), 0);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, expected);
    // The old material is gone although its count was never fully read.
    EXPECT_EQ(s.materials.GetCount(), 0);

    // A conductor, then two capacitors announced and the file ending inside the second.
    writeBytes(folders.userFile(), fixture("cut_in_capacitor.wrh"));
    s.mosfets.AddMosfet("old", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(zuro::ZurorezorFile::Load(s.lists()), 0);
    // The log still holds the first load's message, so the newest is compared.
    EXPECT_EQ(boxes.log.back().text, expected);
    EXPECT_EQ(s.conductors.GetCount(), 1);
    ASSERT_EQ(s.capacitors.GetCount(), 1);
    EXPECT_EQ(s.capacitors.getCapacitorPtr(0)->Name, "C1");
    // MOSFETs come after the cut, and still the old one does not stay.
    EXPECT_EQ(s.mosfets.GetCount(), 0);
}

TEST(ZurorezorFile, FailedSaveKeepsTheOldFile)
{
    PrivateFolders folders("unwritable");
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    // The user's file is a folder: nothing can be renamed over it.
    std::filesystem::create_directories(folders.userFile());
    SixLists s;
    EXPECT_EQ(zuro::ZurorezorFile::Save(s.lists()), 0);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("The file " + folders.userFile() + " couldn't be opened."));
    // The failed save has not removed or replaced what stood at the target path.
    EXPECT_TRUE(std::filesystem::is_directory(folders.userFile()));
}
