// The application's recent files: kept in the profile, listed in the File menu in place of the
// "Recent File" item, opened by their commands; a file that has gone leaves the list.
#include "platform/base/CommandLineInfo.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/RecentFileList.h"
#include "platform/base/SettingsStore.h"
#include "platform/base/Services.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/MdiTestProgram.h"
#include "tests/platform/ui/UiTest.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace mdi;

// The menu template, the frame resources and the LoadFrame call below all use this one id, which
// is how the frame comes by its menu.
constexpr UINT IDR_RECENTFRAME = 140;

// Leaving the separators out, the File popup has four items: New, Open, Recent File and Exit. The
// indexes in the tests count that way, so an item added here shifts them.
const dv::MenuTemplate kRecentMenu = {
    IDR_RECENTFRAME,
    {POPUP("&File", {MENUITEM("&New\tCtrl+N", ID_FILE_NEW), MENUITEM("&Open...\tCtrl+O", ID_FILE_OPEN), SEPARATOR(),
                     MENUITEM("Recent File", ID_FILE_MRU_FILE1), SEPARATOR(), MENUITEM("E&xit", ID_APP_EXIT)})}};
// The registrars run while the program's static objects are built, before gtest starts a test.
// Objects of one file are built in the order they are defined, so each must stay below the
// template or resources it takes.
const dv::MenuTemplateRegistrar kRegisterRecentMenu(kRecentMenu);
const dv::FrameResources kRecentResources = {IDR_RECENTFRAME, "Recent Test", nullptr, {}};
const dv::FrameResourcesRegistrar kRegisterRecent(kRecentResources);

// The tests call InitInstance and ExitInstance themselves and send commands to the frame, so no
// message loop of the application runs; they call ProcessEvents where queued work has to finish.
class CRecentApp : public CTestApp {
public:
    BOOL InitInstance() override
    {
        // The key has to be set before LoadStdProfileSettings, because it decides where in the
        // profile the list is looked up.
        SetRegistryKey("Dravoline Tests");
        // Ten is the length of the list, and the lists the tests build to read the profile back
        // use the same number.
        LoadStdProfileSettings(10);
        AddDocTemplate(new CMultiDocTemplate(IDR_CONTROLTYPE, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CChildFrame),
                                             RUNTIME_CLASS(CTestView)));
        auto* main = new CMainFrame;
        if (!main->LoadFrame(IDR_RECENTFRAME)) return FALSE;
        m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        return TRUE;
    }
};

// Text and state are copied out of each action, so a result stays usable after the menu is filled
// again.
struct Shown {
    std::string text;
    bool enabled;
};

// Finds the popup by its exact title "&File" and returns its items in menu order without
// separators. The result is empty when the frame has no Qt menu bar.
std::vector<Shown> FilePopup(CWnd* frame)
{
    std::vector<Shown> out;
    auto* bar = qobject_cast<QMenuBar*>(dv::QtMenuBar(frame));
    if (!bar) return out;
    for (QAction* a : bar->actions()) {
        if (a->text() != "&File" || !a->menu()) continue;
        // No popup is really opened here, so the signal Qt sends before showing a menu is emitted
        // by hand. The items are read only afterwards, once the recent files and the greyed state
        // have been brought up to date.
        Q_EMIT a->menu()->aboutToShow();
        for (QAction* item : a->menu()->actions())
            if (!item->isSeparator()) out.push_back({item->text().toStdString(), item->isEnabled()});
    }
    return out;
}

// A file the test document reads: its number twice.
void WriteDocument(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    // An array filled from a list has no terminator, so sizeof gives exactly the eight bytes to
    // write, zeros included.
    const char bytes[] = {7, 0, 0, 0, 7, 0, 0, 0};
    out.write(bytes, sizeof bytes);
}

// Gives each test an empty folder for its documents and its profile, and a scripted message box so
// that a failed open is logged and not shown.
class RecentFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = dv::uitest::OutputPath("recentfiles").str();
        // A profile left by an earlier run would put old entries in the list, and the first checks
        // expect none.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder + "/settings");
        dv::SetSettingsFolder(CString((m_folder + "/settings").c_str()));
    }
    void TearDown() override { dv::SetSettingsFolder(CString()); }

    std::string m_folder;
    dv::ScriptedMessageBoxes boxes;
    // Declared after boxes so that it is destroyed first: the scope never holds a pointer to a
    // dead object.
    dv::MessageBoxScope boxScope{&boxes};
};

// Follows one list through opening, a failed open, a successful one and a restart. The application
// lives in the inner block, so it is gone before the profile is read again.
TEST_F(RecentFiles, MenuListsOpenedFilesAndAGoneFileLeavesTheList)
{
    const std::string a = m_folder + "/a.tro";
    const std::string b = m_folder + "/b.tro";
    WriteDocument(a);
    WriteDocument(b);
    {
        CRecentApp app;
        ASSERT_TRUE(app.InitInstance());
        CWnd* main = app.m_pMainWnd;

        // Nothing opened yet: the item keeps its text, greyed.
        std::vector<Shown> file = FilePopup(main);
        ASSERT_EQ(file.size(), 4u);
        EXPECT_EQ(file[2].text, "Recent File");
        EXPECT_FALSE(file[2].enabled);

        // The newest file goes to the front: after a and then b, b is entry 1 and a is entry 2.
        ASSERT_NE(app.OpenDocumentFile(a.c_str()), nullptr);
        ASSERT_NE(app.OpenDocumentFile(b.c_str()), nullptr);
        app.CloseAllDocuments(TRUE);
        dv::test::ProcessEvents();
        file = FilePopup(main);
        // The two files take the place of the single "Recent File" item: New, Open, b, a and Exit
        // make five.
        ASSERT_EQ(file.size(), 5u);
        // The menu shows shortened paths. Using the same function and limit for the expected text
        // keeps the test independent of how long the output folder's path is.
        const std::string shownB = dv::AbbreviateFileName(CString(b.c_str()), AFX_ABBREV_FILENAME_LEN).str();
        const std::string shownA = dv::AbbreviateFileName(CString(a.c_str()), AFX_ABBREV_FILENAME_LEN).str();
        EXPECT_EQ(file[2].text, "&1 " + shownB);
        EXPECT_TRUE(file[2].enabled);
        EXPECT_EQ(file[3].text, "&2 " + shownA);
        EXPECT_TRUE(file[3].enabled);
        EXPECT_EQ(file[4].text, "E&xit");

        // Opening the menu again does not pile the entries up.
        EXPECT_EQ(FilePopup(main).size(), 5u);

        // a.tro goes; its command gives the open failure and the entry leaves the list.
        std::filesystem::remove(a);
        // Command ids follow the position in the list: the first id opens entry 1, the first id
        // plus 1 opens entry 2, which is a.tro.
        main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_MRU_FILE1 + 1, 0), 0);
        dv::test::ProcessEvents();
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_NE(boxes.log[0].text.Find(a.c_str()), -1) << boxes.log[0].text.c_str();
        EXPECT_EQ(app.GetOpenDocumentCount(), 0);
        ASSERT_EQ(app.m_pRecentFileList->GetCount(), 1);
        file = FilePopup(main);
        ASSERT_EQ(file.size(), 4u);
        EXPECT_EQ(file[2].text, "&1 " + shownB);

        // b.tro's command opens it.
        main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_MRU_FILE1, 0), 0);
        dv::test::ProcessEvents();
        EXPECT_EQ(app.GetOpenDocumentCount(), 1);

        app.CloseAllDocuments(TRUE);
        // Called by hand as the end of a run; the list read below must be in the profile by the
        // end of this block.
        app.ExitInstance();
        main->DestroyWindow();
        dv::test::ProcessEvents();
    }
    // After a restart the list reads back from the profile.
    CRecentFileList list(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 10);
    // The new list starts empty and takes its entries from the section and the "File%d" names
    // given to it, which must match those the application uses.
    list.ReadList();
    ASSERT_EQ(list.GetCount(), 1);
    // The stored entry is the full path, unlike the shortened menu text.
    EXPECT_EQ(list[0].str(), b);
}

TEST_F(RecentFiles, SaveAsListsTheNewNameAndAFullListReadsBack)
{
    const std::string saved = m_folder + "/saved.tro";
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope(&dialogs);
    {
        CRecentApp app;
        ASSERT_TRUE(app.InitInstance());
        CWnd* main = app.m_pMainWnd;
        main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
        dv::test::ProcessEvents();
        ASSERT_EQ(app.GetOpenDocumentCount(), 1);
        // A new document has no path yet, so it adds nothing to the list.
        EXPECT_EQ(app.m_pRecentFileList->GetCount(), 0);

        // The answer is queued before the command is sent, since Save As asks for the name while
        // it handles the command.
        dialogs.Choose(CString(saved.c_str()));
        main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE_AS, 0), 0);
        dv::test::ProcessEvents();
        ASSERT_TRUE(std::filesystem::exists(saved));
        ASSERT_EQ(app.m_pRecentFileList->GetCount(), 1);
        EXPECT_EQ((*app.m_pRecentFileList)[0].str(), saved);

        app.CloseAllDocuments(TRUE);
        app.ExitInstance();
        main->DestroyWindow();
        dv::test::ProcessEvents();
    }
    // Eleven entries: the list keeps the ten newest, written together and read back in order.
    CRecentFileList list(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 10);
    // Each Add puts its file in front. After f0 to f10 the oldest, f0, has dropped off, so f10 is
    // at 0 and f1 at 9. ReadList is not called first, so saved.tro is not among them.
    for (int i = 0; i < 11; ++i) list.Add(CString((m_folder + "/f" + std::to_string(i) + ".tro").c_str()));
    list.WriteList();
    CRecentFileList back(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 10);
    back.ReadList();
    ASSERT_EQ(back.GetCount(), 10);
    EXPECT_EQ(back[0].str(), m_folder + "/f10.tro");
    EXPECT_EQ(back[9].str(), m_folder + "/f1.tro");
}

// Save As of a design with no file starts in the user's documents folder, or the home folder
// when there is none, whatever folder the program was started in; a design with a file starts
// in that file's folder.
TEST_F(RecentFiles, SaveAsStartsInTheDesignsFolderElseTheDocumentsFolderElseHome)
{
    const std::string home = m_folder + "/home";
    const std::string documents = home + "/Documents";
    const std::string elsewhere = m_folder + "/started-here";
    std::filesystem::create_directories(documents);
    std::filesystem::create_directories(elsewhere);
    // The values are copied into strings because a later setenv may invalidate what getenv
    // returned.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdgText = savedXdg ? savedXdg : "";
    const std::filesystem::path savedCwd = std::filesystem::current_path();
    setenv("HOME", home.c_str(), 1);
    // No user-dirs file: the desktop's documents folder is ~/Documents.
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    // The working folder differs from every folder expected below, so a dialog that merely started
    // there would fail the checks.
    std::filesystem::current_path(elsewhere);

    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope(&dialogs);
    {
        CRecentApp app;
        ASSERT_TRUE(app.InitInstance());
        CWnd* main = app.m_pMainWnd;
        main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
        dv::test::ProcessEvents();
        const std::string saved = documents + "/first.tro";
        dialogs.Choose(CString(saved.c_str()));
        main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE_AS, 0), 0);
        dv::test::ProcessEvents();
        ASSERT_EQ(dialogs.log.size(), 1u);
        EXPECT_EQ(dialogs.log[0].initialFolder.str(), documents);

        // The design has its file now: the next Save As starts beside it.
        dialogs.Choose(CString((elsewhere + "/second.tro").c_str()));
        main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE_AS, 0), 0);
        dv::test::ProcessEvents();
        ASSERT_EQ(dialogs.log.size(), 2u);
        // The log holds the folder the dialog started in, not the one chosen: first.tro lies in
        // documents, while second.tro goes elsewhere.
        EXPECT_EQ(dialogs.log[1].initialFolder.str(), documents);

        // A new design where there is no documents folder starts in the home folder.
        std::filesystem::remove_all(documents);
        // A new document is needed because the current one now has a file, and its folder would be
        // used.
        main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
        dv::test::ProcessEvents();
        dialogs.Choose(CString((home + "/third.tro").c_str()));
        main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE_AS, 0), 0);
        dv::test::ProcessEvents();
        ASSERT_EQ(dialogs.log.size(), 3u);
        EXPECT_EQ(dialogs.log[2].initialFolder.str(), home);

        app.CloseAllDocuments(TRUE);
        app.ExitInstance();
        main->DestroyWindow();
        dv::test::ProcessEvents();
    }
    // Working folder and environment belong to the whole process, so later tests need them back.
    // The null pointer remembers that XDG_CONFIG_HOME was not set, which differs from being set to
    // nothing.
    std::filesystem::current_path(savedCwd);
    setenv("HOME", savedHome.c_str(), 1);
    if (savedXdg) setenv("XDG_CONFIG_HOME", savedXdgText.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(RecentFiles, ShellCommandsFromTheCommandLine)
{
    const std::string a = m_folder + "/a.tro";
    const std::string missing = m_folder + "/missing.tro";
    WriteDocument(a);
    CRecentApp app;
    ASSERT_TRUE(app.InitInstance());
    struct Case {
        std::vector<const char*> argv;
        BOOL result;
        int documents;
    };
    // The result and the document count are separate checks: a missing file gives FALSE, a refused
    // name gives TRUE, and neither opens a document.
    const Case cases[] = {
        {{"dravoline"}, TRUE, 1},                           // New
        {{"dravoline", a.c_str()}, TRUE, 1},                // Open
        {{"dravoline", missing.c_str()}, FALSE, 0},
        {{"dravoline", "/data/\xD0\xBF.tro"}, TRUE, 0},      // refused: nothing happens
    };
    for (const Case& c : cases) {
        // ParseCommandLine gets no arguments of its own, so they must be set before it. Each round
        // also takes a fresh CCommandLineInfo, so no file name carries over.
        dv::SetProgramArguments(static_cast<int>(c.argv.size()), c.argv.data());
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(app.ProcessShellCommand(info), c.result) << c.argv.back();
        dv::test::ProcessEvents();
        EXPECT_EQ(app.GetOpenDocumentCount(), c.documents) << c.argv.back();
        // Closing everything brings the count back to zero, so the next case counts only its own
        // documents.
        app.CloseAllDocuments(TRUE);
        dv::test::ProcessEvents();
    }
    // The arguments point into the cases, so they are dropped before the cases go out of scope.
    dv::SetProgramArguments(0, nullptr);
    app.m_pMainWnd->DestroyWindow();
    dv::test::ProcessEvents();
}

} // namespace
