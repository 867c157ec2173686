/*
 * Drives the file and folder dialogs without a user: scripted dialogs and message boxes are
 * installed through scope objects, give queued answers, and log what they were asked. The first
 * three tests queue answers, run CFileDialog or BrowseForFolder, then check both the result and
 * the logged requests. Answers are taken in the order queued, so each must be in place before the
 * call that uses it. The last two tests go below that service and check how a request is turned
 * into Qt name filters and the settings of a real QFileDialog.
 */
#include "platform/base/Services.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/QtFileDialogs.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include <filesystem>
#include <fstream>

namespace {

TEST(FileDialog, OpenDialogAsksTheServiceAndSplitsThePath)
{
    dv::ScriptedFileDialogs dialogs;
    // Locals are destroyed in reverse order, so declaring the scope after the scripted object ends
    // the scope while the object it points to still exists.
    const dv::FileDialogScope scope(&dialogs);
    dialogs.Choose("/home/ana/designs/buck v2.tro");

    CFileDialog dlg(TRUE, "tro", "tro", OFN_HIDEREADONLY, "Tro files (*.tro)|*.tro||");
    dlg.m_ofn.lpstrInitialDir = "/usr/share/dravoline/examples";
    dlg.m_ofn.lpstrTitle = "Load sample converter...";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), "/home/ana/designs/buck v2.tro");
    EXPECT_EQ(dlg.GetFileName(), "buck v2.tro");
    EXPECT_EQ(dlg.GetFileExt(), "tro");
    EXPECT_EQ(dlg.GetFileTitle(), "buck v2");
    EXPECT_EQ(dlg.GetFolderPath(), "/home/ana/designs");

    ASSERT_EQ(dialogs.log.size(), 1u);
    dv::FileDialogRequest expected;
    expected.open = true;
    expected.defaultExtension = "tro";
    expected.filter = "Tro files (*.tro)|*.tro||";
    expected.title = "Load sample converter...";
    expected.initialFolder = "/usr/share/dravoline/examples";
    // The constructor's third argument is the proposed file name, which here happens to have the
    // same text as the default extension.
    expected.fileName = "tro";
    EXPECT_EQ(dialogs.log[0], expected);

    // Cancel.
    CFileDialog cancelled(TRUE);
    // The one queued choice was used by the first dialog, so this one ends as cancelled and leaves
    // its path empty.
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetPathName(), "");
}

TEST(FileDialog, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing)
{
    const std::string folder = dv::uitest::OutputPath("filedialog").str();
    std::filesystem::create_directories(folder);
    const std::string existing = folder + "/old.tro";
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // the dialog looks for it.
    std::ofstream(existing) << "x";

    dv::ScriptedFileDialogs dialogs;
    const dv::FileDialogScope scope(&dialogs);
    dv::ScriptedMessageBoxes boxes;
    const dv::MessageBoxScope boxScope(&boxes);

    // "old" becomes old.tro, which exists: No shows the dialog again, where a new name is taken.
    dialogs.Choose(CString((folder + "/old").c_str()));
    // One DoModal call uses all three answers: the path "old", No to the replace question, then
    // the path "new", which raises no question because new.tro is not expected to exist.
    boxes.Answer(IDNO);
    dialogs.Choose(CString((folder + "/new").c_str()));
    CFileDialog save(FALSE, "tro", "Control1", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Control Files (*.tro)|*.tro||");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName().str(), folder + "/new.tro");
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text.str(), existing + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes.log[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
    ASSERT_EQ(dialogs.log.size(), 2u);
    EXPECT_EQ(dialogs.log[0].fileName, "Control1");
    EXPECT_EQ(dialogs.log[1].fileName, "old.tro"); // back where the user left it
    EXPECT_EQ(dialogs.log[1].initialFolder.str(), folder);

    // Yes replaces; without the flag nobody is asked.
    dialogs.Choose(CString(existing.c_str()));
    boxes.Answer(IDYES);
    CFileDialog replace(FALSE, "tro", nullptr, OFN_OVERWRITEPROMPT);
    ASSERT_EQ(replace.DoModal(), IDOK);
    EXPECT_EQ(replace.GetPathName().str(), existing);
    dialogs.Choose(CString(existing.c_str()));
    CFileDialog silent(FALSE, "tro", nullptr, OFN_HIDEREADONLY);
    ASSERT_EQ(silent.DoModal(), IDOK);
    // The log counts across all three saves: one question answered No, one answered Yes, and none
    // from the last save, which lacks OFN_OVERWRITEPROMPT.
    EXPECT_EQ(boxes.log.size(), 2u);
}

TEST(FileDialog, FolderPickerGoesThroughTheService)
{
    dv::ScriptedFileDialogs dialogs;
    const dv::FileDialogScope scope(&dialogs);
    dialogs.Choose("/home/ana/Downloads");
    CString folder;
    ASSERT_TRUE(dv::BrowseForFolder("Select folder to save the new Installer...", "/opt/dravoline", folder));
    EXPECT_EQ(folder, "/home/ana/Downloads");
    ASSERT_EQ(dialogs.log.size(), 1u);
    EXPECT_TRUE(dialogs.log[0].pickFolder);
    EXPECT_EQ(dialogs.log[0].title, "Select folder to save the new Installer...");
    EXPECT_EQ(dialogs.log[0].initialFolder, "/opt/dravoline");
    dialogs.Cancel();
    // Cancelling returns false and leaves the caller's folder as it was, so the earlier choice is
    // still there.
    EXPECT_FALSE(dv::BrowseForFolder("t", "", folder));
    EXPECT_EQ(folder, "/home/ana/Downloads");
}

// A filter string alternates label and patterns, separated by bars. The patterns in the result
// come from the second part, not the label: "Tables|*.txt;*.csv||" gives "Tables (*.txt *.csv)",
// and patterns already in a label are not repeated. "*.*" becomes "*", since Qt would otherwise
// require a dot in the name. An empty filter gives an empty list.
TEST(QtFileDialogs, FiltersTranslatedToQtNameFilters)
{
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Control Files (*.tro)|*.tro||", {"Control Files (*.tro)"}},
        {"Control Files (*.tro)|*.tro|All Files (*.*)|*.*||", {"Control Files (*.tro)", "All Files (*)"}},
        {"Tables|*.txt;*.csv||", {"Tables (*.txt *.csv)"}},
        {"Frequency response (*.txt, *.dat)|*.txt; *.dat||", {"Frequency response (*.txt *.dat)"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(dv::QtNameFilters(c.filter), c.expected) << c.filter;
}

TEST(QtFileDialogs, DialogSetUpFromTheRequest)
{
    dv::FileDialogRequest request;
    request.open = false;
    request.defaultExtension = ".tro";
    request.filter = "Control Files (*.tro)|*.tro||";
    request.title = "Save 90\xBA"; // Windows-1252 text shown as Unicode
    request.initialFolder = "/tmp";
    request.fileName = "Control1";
    QFileDialog save;
    dv::ConfigureFileDialog(save, request);
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
    // CFileDialog asks about replacing through its own message box, so Qt's question must stay off
    // or the user would be asked twice.
    EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
    // The single byte 0xBA stands for U+00BA, which UTF-8 writes as the two bytes C2 BA.
    EXPECT_EQ(save.windowTitle(), QString::fromUtf8("Save 90\xC2\xBA"));
    // The request's ".tro" comes back without its leading dot.
    EXPECT_EQ(save.defaultSuffix(), "tro");
    EXPECT_EQ(save.nameFilters(), QStringList({"Control Files (*.tro)"}));
    EXPECT_EQ(save.directory().absolutePath(), "/tmp");

    // Starting from a fresh request keeps the save settings above from carrying over into the
    // folder picker.
    request = dv::FileDialogRequest();
    request.pickFolder = true;
    QFileDialog picker;
    dv::ConfigureFileDialog(picker, request);
    EXPECT_EQ(picker.fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(picker.testOption(QFileDialog::ShowDirsOnly));

    // An untouched request means opening one existing file.
    request = dv::FileDialogRequest();
    QFileDialog open;
    dv::ConfigureFileDialog(open, request);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);

    // Shown with its detailed list, every column shows whole and the name column is wide.
    open.setViewMode(QFileDialog::Detail);
    open.show();
    // Pending events must run after show so that the layout has settled before any widths are
    // measured.
    QCoreApplication::processEvents();
    // The list is found by the object name Qt gives it inside its own dialog, so the null check
    // must come before any use.
    auto* list = open.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    // The header length is the sum of the column widths; within the viewport width, no column is
    // cut off at the right.
    EXPECT_LE(list->header()->length(), list->viewport()->width());
    EXPECT_GE(list->header()->sectionSize(0), 250);
    // Column 0 has its own fixed minimum above, so the comparison with the size hints starts at 1.
    for (int column = 1; column < list->header()->count(); ++column)
        EXPECT_GE(list->header()->sectionSize(column), list->header()->sectionSizeHint(column)) << column;
    open.hide();
}

} // namespace
