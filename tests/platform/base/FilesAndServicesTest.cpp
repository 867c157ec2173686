/*
 * Exercises files on disk, the path helpers and the replaceable services for message boxes, help
 * pages and starting programs. The file tests work below a test output folder. The service tests
 * put a scripted or recording double in place through a scope object, call the normal entry point
 * and then inspect what the double logged. Each double is declared before its scope, so the scope
 * ends first and never refers to a destroyed double.
 */
#include "tests/TestOutput.h"
#include "platform/base/Archive.h"
#include "platform/base/Paths.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

CString outputFolder()
{
    return CString(dv::testing::TestOutputFolder("platform_base"));
}

TEST(CFile, ArchiveRoundTripThroughARealFile)
{
    CString path = dv::JoinPath(outputFolder(), "record.bin");
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        ar << CString("Buck") << 12.5 << std::int32_t(50);
        // The archive is closed before the file, because closing it may still write buffered bytes
        // into f.
        ar.Close();
        f.Close();
    }
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(path, st));
    // One length byte, four characters, a double of 8 and an int32 of 4 make 17 bytes.
    EXPECT_EQ(st.m_size, 1u + 4 + 8 + 4);

    // Stored paths may carry Windows separators.
    CString windowsStyle = path;
    // On Linux a backslash is an ordinary character in a file name, so this open succeeds only if
    // the path is converted first.
    windowsStyle.Replace('/', '\\');
    CFile f;
    ASSERT_TRUE(f.Open(windowsStyle, CFile::modeRead));
    EXPECT_EQ(f.GetLength(), st.m_size);
    CArchive ar(&f, CArchive::load);
    CString name;
    double v = 0;
    std::int32_t version = 0;
    ar >> name >> v >> version;
    EXPECT_EQ(name, "Buck");
    EXPECT_EQ(v, 12.5);
    EXPECT_EQ(version, 50);
    // Rewinding after the last field must also drop the archive's read position, so that the name
    // comes back first.
    ar.SeekToBegin();
    ar >> name;
    EXPECT_EQ(name, "Buck");
}

TEST(CFile, OpenFailuresAreReportedNotThrown)
{
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(dv::JoinPath(outputFolder(), "missing/none.tro"), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(f.Open(outputFolder(), CFile::modeRead, &e));  // a folder is not a file
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    // A constructor has no return value to report failure with, so this form throws where Open
    // returns false.
    EXPECT_THROW(CFile(dv::JoinPath(outputFolder(), "missing/none.tro"), CFile::modeRead), CFileException);
}

TEST(Paths, HelpersAcceptBothSeparators)
{
    EXPECT_EQ(dv::NormalizePath("C:\\DVLSettings\\DVLSettings.dvlset"), "C:/DVLSettings/DVLSettings.dvlset");
    EXPECT_EQ(dv::FileNameOf("a\\b/c.tro"), "c.tro");
    // The folder comes back with forward slashes, even where the input had backslashes.
    EXPECT_EQ(dv::FolderOf("a\\b/c.tro"), "a/b");
    EXPECT_EQ(dv::FolderOf("c.tro"), "");
    EXPECT_EQ(dv::ExtensionOf("a.b/c.tro"), ".tro");
    // A dot in a folder name does not start an extension, nor does the leading dot of a hidden
    // file in the next check.
    EXPECT_EQ(dv::ExtensionOf("a.b/c"), "");
    EXPECT_EQ(dv::ExtensionOf("a/.hidden"), "");
    // Both parts bring a separator, yet one is kept; an empty folder adds none, so the result
    // stays relative.
    EXPECT_EQ(dv::JoinPath("a/", "\\b"), "a/b");
    EXPECT_EQ(dv::JoinPath("", "b"), "b");
}

TEST(Paths, FoldersFollowTheEnvironment)
{
    EXPECT_TRUE(dv::FolderExists(dv::ProgramFolder()));
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    // Checked only for an absolute value, since the XDG rules tell programs to ignore relative
    // ones.
    if (cfg && *cfg == '/') {
        EXPECT_EQ(dv::ConfigFolder(), dv::JoinPath(cfg, "dravoline"));
    }
    const char* before = std::getenv("DRAVOLINE_DATA_DIR");
    // The value is copied before setenv, which may invalidate the pointer from getenv; afterwards
    // that pointer serves only to tell unset from set.
    const std::string saved = before ? before : "";
    setenv("DRAVOLINE_DATA_DIR", "/opt/dv/share", 1);
    EXPECT_EQ(dv::InstalledDataFolder(), "/opt/dv/share");
    if (before) setenv("DRAVOLINE_DATA_DIR", saved.c_str(), 1);
    else unsetenv("DRAVOLINE_DATA_DIR");
}

TEST(MessageBoxes, ScriptedAnswersAndLog)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    // Queues a single answer, which the first box uses up.
    boxes.Answer(IDNO);
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    // With the queue empty, each box gets its default button.
    EXPECT_EQ(AfxMessageBox("Vmin format isn't correct.\nFix the problem and try again."), IDOK);
    // MB_DEFBUTTON2 makes the second button the default, which is No in a Yes/No box.
    EXPECT_EQ(AfxMessageBox("Overwrite?", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(AfxMessageBox("Retry?", MB_OKCANCEL), IDOK);
    ASSERT_EQ(boxes.log.size(), 4u);
    EXPECT_EQ(boxes.log[0].text, "Save changes?");
    EXPECT_EQ(boxes.log[0].type, UINT(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(boxes.log[1].text, "Vmin format isn't correct.\nFix the problem and try again.");
    // The calls pass no caption, so the program's name is filled in.
    EXPECT_EQ(boxes.log[1].caption, "Dravoline");
}

TEST(Services, HelpAndProcessDoublesRecordRequests)
{
    dv::RecordingHelpViewer help;
    dv::HelpScope h(&help);
    EXPECT_TRUE(dv::Help().ShowPage("/usr/share/dravoline/help", "buck.htm"));
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].page, "buck.htm");

    dv::RecordingLauncher launcher;
    dv::ProcessScope p(&launcher);
    // Makes the double report failure: the launch is still logged, and the error text must be
    // filled in.
    launcher.result = false;
    CString error;
    EXPECT_FALSE(dv::Processes().Start("/usr/bin/python3", {"a b.py", "--x"}, &error));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].args[0], "a b.py");
    EXPECT_FALSE(error.IsEmpty());
}

TEST(Services, SpawnLauncherNeedsAnAbsolutePathAndReportsFailure)
{
    dv::SpawnLauncher launcher;
    CString error;
    // A bare name is refused with an error that asks for an absolute path, so PATH is not
    // searched.
    EXPECT_FALSE(launcher.Start("python3", {}, &error));
    EXPECT_NE(error.Find("absolute"), -1);
    // This path is absolute but does not exist, so the failure to start must itself reach the
    // caller.
    EXPECT_FALSE(launcher.Start("/nonexistent/program", {}, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_TRUE(launcher.Start("/bin/true", {"argument; with $shell chars"}, &error));
}

} // namespace
