// The database dialog: loading and saving the file, taking edits back from the devices dialog,
// and choosing a part by name.
#include "tests/HelpFolderFixture.h"
#include "libs/zurorezor/ui/DeviceDlg.h"
#include "libs/zurorezor/ui/DevicesDlg.h"
#include "libs/zurorezor/ui/WhMainDlg.h"
#include "tests/TestData.h"
#include "tests/libs/zurorezor/ui/ZuroUiTest.h"

namespace {

using zurotest::UiScene;

// Serves both as the file to load and as the bytes to compare with afterwards. The tests below
// count on its two capacitors, one mosfet, one core and a diode named Dx.
zurotest::Bytes everyKind() { return zurotest::readBytes(dv::testing::TestDataPath("zurorezor/every_kind.wrh")); }

TEST(WhMainDlg, WithoutAFileOkWritesSixEmptyLists)
{
    UiScene scene("no-file");
    CWhMainDlg dlg;
    scene.scripts.Expect(CWhMainDlg::IDD, [](CDialog& d) {
        EXPECT_TRUE(dv::SavePng(&d, UiScene::picture("zurorezor")));
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The missing file is reported once, and the dialog opens all the same with nothing in its
    // lists.
    EXPECT_EQ(scene.texts(), std::vector<std::string>{"The file " + scene.folders.userFile() + " couldn't be opened."});
    // Six empty lists take 24 zero bytes, four for each list.
    EXPECT_EQ(zurotest::readBytes(scene.folders.userFile()), zurotest::Bytes(24, 0));
}

// Deletes all capacitors in the devices dialog and cancels it, once for each answer to the
// question that follows. Only Yes carries the edit over to the database dialog.
TEST(WhMainDlg, CancelOfTheDevicesDialogAsksToKeepChanges)
{
    for (int answer : {IDNO, IDYES}) {
        UiScene scene("save-changes");
        zurotest::writeBytes(scene.folders.userFile(), everyKind());
        CWhMainDlg dlg;
        scene.scripts.Expect(CWhMainDlg::IDD, [](CDialog& d) {
            dv::test::Click(d, CWhMainDlg::IDC_CAPACITORS);
            dv::test::Click(d, IDCANCEL);
        });
        scene.scripts.Expect(CDevicesDlg::IDD, [](CDialog& d) {
            dv::test::Click(d, CDevicesDlg::IDC_DELETE_ALL);
            dv::test::Click(d, IDCANCEL);
        });
        // The order matters: the deletion is asked about inside the devices dialog, the changes
        // after it has closed.
        scene.boxes.Answer(IDYES); // delete all
        scene.boxes.Answer(answer); // save changes?
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(scene.scripts.Problems().empty());
        // Asserted first, since the next line reads the second message by index.
        ASSERT_EQ(scene.texts().size(), 2u);
        EXPECT_EQ(scene.texts()[1], "Save changes?");
        EXPECT_EQ(scene.boxes.log[1].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        // Yes takes over the emptied list, and No keeps the two capacitors from the file.
        EXPECT_EQ(dlg.m_CapacitorLst.GetCount(), answer == IDYES ? 0 : 2);
        // Cancel of the database dialog leaves the file as it was.
        EXPECT_EQ(zurotest::readBytes(scene.folders.userFile()), everyKind());
    }
}

TEST(WhMainDlg, OkWritesTheEditsAndAnUnwritableFileKeepsTheDialogOpen)
{
    UiScene scene("ok-edits");
    // Only the shipped file exists at first, and the dialog loads from it. OK writes to the user's
    // file, which is a different one.
    zurotest::writeBytes(scene.folders.shippedFile(), everyKind());
    CWhMainDlg dlg;
    scene.scripts.Expect(CWhMainDlg::IDD, [&](CDialog& d) {
        // This click returns after the devices dialog and its form have closed, so the new mosfet
        // is already taken over when saving is tried.
        dv::test::Click(d, CWhMainDlg::IDC_MOSFETS);
        // The user's file cannot be written while a folder stands in its place.
        std::filesystem::create_directories(scene.folders.userFile());
        // The failed save keeps the dialog and its edits, so the second OK can write them once the
        // folder is gone.
        dv::test::Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        std::filesystem::remove(scene.folders.userFile());
        dv::test::Click(d, IDOK);
    });
    scene.scripts.Expect(CDevicesDlg::IDD, [](CDialog& d) {
        dv::test::Click(d, CDevicesDlg::IDC_ADD);
        dv::test::Click(d, IDOK);
    });
    scene.scripts.Expect(CDeviceDlg::IDD, [](CDialog& d) {
        dv::test::SetText(d, CDeviceDlg::IDC_NAME, "NEW");
        // Only the two ratings are typed; the remaining values may be left empty for a mosfet.
        dv::test::SetText(d, CDeviceDlg::EditId(0), "200");
        dv::test::SetText(d, CDeviceDlg::EditId(1), "10");
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(scene.scripts.Problems().empty());
    // Just one message, from the failed save. It has the same wording as a failed load.
    EXPECT_EQ(scene.texts(), std::vector<std::string>{"The file " + scene.folders.userFile() + " couldn't be opened."});
    CWhMainDlg again;
    // A second dialog object reads the data back from disk. Two mosfets show that it took the
    // user's file, as the shipped one holds a single mosfet.
    ASSERT_EQ(again.LoadZurorezor(), 1);
    ASSERT_EQ(again.m_MosfetLst.GetCount(), 2);
    EXPECT_EQ(again.m_MosfetLst.getMosfetPtr(1)->Vdss, 200);
    EXPECT_EQ(again.m_CoreLst.GetCount(), 1);
}

TEST(WhMainDlg, SelectByName)
{
    UiScene scene("select");
    zurotest::writeBytes(scene.folders.userFile(), everyKind());
    CWhMainDlg dlg;
    // Choosing by name does not open the database dialog, so the file is loaded by a direct call
    // first.
    ASSERT_EQ(dlg.LoadZurorezor(), 1);
    CString name = "Dx";
    scene.scripts.Expect(CDevicesDlg::IDD, [](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, "Diodes");
        dv::test::Click(d, IDOK); // the preselected one
    });
    // The name is passed by address and works both ways: it picks the row to preselect and
    // receives the one chosen.
    EXPECT_EQ(dlg.SelectDiode(&name), 1);
    EXPECT_EQ(name, "Dx");
    name = "not there";
    scene.scripts.Expect(CDevicesDlg::IDD, [](CDialog& d) { dv::test::Click(d, IDCANCEL); });
    // Cancel returns 0 and empties the name, so a caller that needs the old name must keep a copy.
    EXPECT_EQ(dlg.SelectMosfet(&name), 0);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_TRUE(scene.scripts.Problems().empty());
}

TEST(WhMainDlg, HelpOpensItsTopic)
{
    UiScene scene("help");
    dv::testing::FillHelpFolder(scene.folders.root + "/shipped/help");
    // Keeps the requested pages in a list for the test to read. The scope below puts it in use and
    // must be in place before the help button is clicked.
    dv::RecordingHelpViewer help;
    dv::HelpScope helpScope(&help);
    CWhMainDlg dlg;
    scene.scripts.Expect(CWhMainDlg::IDD, [](CDialog& d) {
        dv::test::Click(d, CWhMainDlg::IDC_HELP_WARE);
        dv::test::Click(d, IDCANCEL);
    });
    dlg.DoModal();
    // Exactly one request is expected, and the assertion protects the access to the first entry.
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].page, "zurorezorhelp.htm");
}

} // namespace
