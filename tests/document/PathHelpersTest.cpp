#include "libs/common/PathHelpers.h"

#include "UserFolders.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

TEST(PathHelpers, FolderAndTitleOfPaths)
{
    struct Case {
        const char* path;
        bool hasFolder;
        const char* folder;
        const char* title;
    };
    const Case cases[] = {
        {"C:\\a\\b.c.txt", true, "C:\\a", "b.c"},
        {"C:file", true, "C", "file"},
        {"/home/u/a:b.txt", true, "/home/u", "a:b"},
        {"/home/u/noext", true, "/home/u", "noext"},
        {"dir\\sub/x.tro", true, "dir\\sub", "x"},
        {"/x.tro", true, "", "x"},
        {"a/", true, "a", ""},
        {"name.txt", false, "", ""},
        {"ab:c.txt", false, "", ""}, // a colon after more than a drive letter does not separate
        {"a:b.txt", true, "a", "b"},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        CString folder("untouched");
        BOOL ok = GetFolderOfPath(c.path, folder);
        EXPECT_EQ(ok != FALSE, c.hasFolder) << c.path;
        EXPECT_EQ(folder, c.hasFolder ? CString(c.folder) : CString("untouched")) << c.path;
        EXPECT_EQ(GetFileTitleOfPath(c.path), CString(c.title)) << c.path;
    }
}

TEST(PathHelpers, CharArrays)
{
    char a[6];
    std::memset(a, 'x', sizeof a);
    StringToCharArray("abcde", 6, a);
    EXPECT_STREQ(a, "abcde");
    StringToCharArray("abcdef", 6, a); // no room for the terminator
    EXPECT_STREQ(a, "");
    std::memset(a, 'x', sizeof a);
    StringToCharArray("", 6, a);
    EXPECT_STREQ(a, "");
    a[0] = 'q';
    StringToCharArray("ab", 0, a); // no array at all: nothing written
    EXPECT_EQ(a[0], 'q');

    char b[4] = {'x', 'x', 'x', 'x'};
    CopyCharArray(b, 4, "ab");
    EXPECT_EQ(std::string(b, 4), std::string("ab\0x", 4)); // stops after the terminator
    CopyCharArray(b, 4, "wxyz!");
    EXPECT_EQ(std::string(b, 4), "wxyz"); // full: no terminator

    const char held[5] = {'a', 'b', 'c', '\0', 'z'};
    EXPECT_EQ(CompareCharArray(held, 5, "abc"), 0);
    EXPECT_EQ(CompareCharArray(held, 4, "abc"), 0);
    EXPECT_EQ(CompareCharArray(held, 3, "abc"), -1); // n equal to the length: no room for the zero
    EXPECT_EQ(CompareCharArray(held, 5, "ab"), -1);
    EXPECT_EQ(CompareCharArray(held, 5, "abcd"), -1);
}

TEST(PathHelpers, NumbersAndScales)
{
    EXPECT_TRUE(IsRelDiffBelow(100.0, 100.9, 0.01));  // 0.9 / 100.45 = 0.00896
    EXPECT_FALSE(IsRelDiffBelow(100.0, 101.1, 0.01)); // 1.1 / 100.55 = 0.01094
    double sx = 0, sy = 0;
    GetDpiScale(96, 96, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 1.0);
    EXPECT_DOUBLE_EQ(sy, 1.0);
    GetDpiScale(120, 120, sx, sy);
    EXPECT_NEAR(sx, 1.333333, 1e-12);
    EXPECT_NEAR(sy, 1.230958, 1e-12);
}

TEST(PathHelpers, LastFolderFilesHoldOneArchiveString)
{
    TempUserFolders user;
    CString folder;
    EXPECT_FALSE(ReadLastPath(folder));
    EXPECT_EQ(LastPathFile(), CString((user.ConfigDir() + "/DVLLastPath.cfg").c_str()));
    EXPECT_EQ(LastPathFile("Exp"), CString((user.ConfigDir() + "/DVLLastPath" + "Exp.cfg").c_str()));

    WriteLastPath("/data/p/design.tro"); // creates the configuration folder
    // One string: its one-byte length prefix and the seven characters of "/data/p".
    EXPECT_EQ(ReadBytes(user.ConfigDir() + "/DVLLastPath.cfg"),
              (std::vector<std::uint8_t>{7, '/', 'd', 'a', 't', 'a', '/', 'p'}));
    ASSERT_TRUE(ReadLastPath(folder));
    EXPECT_EQ(folder, "/data/p");

    WriteLastPath("bare.tro"); // no folder: nothing changes
    ASSERT_TRUE(ReadLastPath(folder));
    EXPECT_EQ(folder, "/data/p");

    // A file that ends inside its string, or an empty one, remembers nothing.
    for (const std::string& bytes : {std::string("\x09/ab", 4), std::string()}) {
        WriteBytes(user.ConfigDir() + "/DVLLastPathK.cfg", bytes);
        CString out("kept");
        EXPECT_FALSE(ReadLastPath(out, "K"));
        EXPECT_EQ(out, "kept");
    }
    // A pipe of that name is not read (opening it would wait for a writer).
    const std::string pipe = user.ConfigDir() + "/DVLLastPathP.cfg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    CString out("kept");
    EXPECT_FALSE(ReadLastPath(out, "P"));
    EXPECT_EQ(out, "kept");
}

TEST(PathHelpers, DialogsRememberTheFolder)
{
    TempUserFolders user;
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope(&dialogs);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);

    CString path("untouched");
    dialogs.Cancel();
    EXPECT_FALSE(SelectFileToOpen("tro", "Designs|*.tro||", "", path));
    EXPECT_EQ(path, "untouched");

    dialogs.Choose("/d1/a.tro");
    EXPECT_TRUE(SelectFileToOpen("tro", "Designs|*.tro||", "Open design", path));
    EXPECT_EQ(path, "/d1/a.tro");
    // The next dialog starts where the last one ended.
    const std::string existing = user.root + "/exists.txt";
    WriteBytes(existing, "x");
    dialogs.Choose(existing.c_str());
    boxes.Answer(IDNO);
    EXPECT_FALSE(SelectFileToSave("txt", "Text|*.txt||", "Save", path));
    ASSERT_EQ(dialogs.log.size(), 3u);
    EXPECT_EQ(dialogs.log[1].initialFolder, "");
    EXPECT_EQ(dialogs.log[1].title, "Open design");
    EXPECT_EQ(dialogs.log[2].initialFolder, "/d1");
    EXPECT_FALSE(dialogs.log[2].open);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString(existing.c_str()) + " file alreay exists.\n\xBFOverwrite it?");
    EXPECT_EQ(boxes.log[0].type, UINT(MB_ICONQUESTION | MB_YESNO));
    // Answered No, but the folder was remembered already.
    CString remembered;
    ASSERT_TRUE(ReadLastPath(remembered));
    EXPECT_EQ(remembered, CString(user.root.c_str()));

    dialogs.Choose(existing.c_str());
    boxes.Answer(IDYES);
    EXPECT_TRUE(SelectFileToSave("txt", "Text|*.txt||", "Save", path));
    EXPECT_EQ(path, CString(existing.c_str()));

    // A keyed dialog keeps its own folder and asks nothing.
    dialogs.Choose(existing.c_str());
    EXPECT_TRUE(SelectFileToSaveKeyed("txt", "Text|*.txt||", "Export", path, "Exp"));
    dialogs.Choose("/k/b.txt");
    EXPECT_TRUE(SelectFileToSaveKeyed("txt", "Text|*.txt||", "Export", path, "Exp"));
    EXPECT_EQ(dialogs.log.back().initialFolder, CString(user.root.c_str()));
    EXPECT_EQ(boxes.log.size(), 2u);
    ASSERT_TRUE(ReadLastPath(remembered, "Exp"));
    EXPECT_EQ(remembered, "/k");
    ASSERT_TRUE(ReadLastPath(remembered));
    EXPECT_EQ(remembered, CString(user.root.c_str())); // the general folder is not touched

    // The plain dialog remembers nothing and splits the name off.
    CString name("start.txt");
    dialogs.Choose("C:\\out\\r.txt");
    EXPECT_TRUE(ShowFileDialog(FALSE, "txt", "", "Text|*.txt||", "/init", name, path));
    EXPECT_EQ(dialogs.log.back().initialFolder, "/init");
    EXPECT_EQ(dialogs.log.back().fileName, "start.txt");
    EXPECT_EQ(path, "C:\\out\\r.txt");
    EXPECT_EQ(name, "r.txt");
    ASSERT_TRUE(ReadLastPath(remembered));
    EXPECT_EQ(remembered, CString(user.root.c_str()));
    // An open dialog starts with an empty name, whatever name it is given ("tro" was a name a
    // user had to clear).
    dialogs.Choose("/in/a.tro");
    EXPECT_TRUE(ShowFileDialog(TRUE, "tro", "tro", "Tro files (*.tro)|*.tro||", "/init", name, path));
    EXPECT_TRUE(dialogs.log.back().open);
    EXPECT_EQ(dialogs.log.back().fileName, "");
    EXPECT_EQ(path, "/in/a.tro");
}

TEST(PathHelpers, ReadWholeFileRefusesWhatIsNotATextFile)
{
    TempUserFolders user;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope(&boxes);
    const std::string file = user.root + "/t.txt";
    WriteBytes(file, std::string("line 1\r\nline 2\0tail", 19));
    CString text;
    ASSERT_TRUE(ReadWholeFile(file.c_str(), text));
    EXPECT_EQ(text, "line 1\r\nline 2"); // up to the first zero byte
    EXPECT_TRUE(boxes.log.empty());

    const std::string missing = user.root + "/missing.txt";
    const std::string big = user.root + "/big.bin";
    {
        std::ofstream out(big, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(kMaxWholeFileBytes));
        out.put('x'); // sparse: one byte over the limit
    }
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {missing, "It wasn't possible to open file:\n"},
        {user.root, "It wasn't possible to read file:\n"}, // a folder
        {"/dev/zero", "It wasn't possible to read file:\n"},
        {big, "It wasn't possible to read file:\n"},
    };
    for (const Case& c : cases) {
        boxes.log.clear();
        CString out("kept");
        EXPECT_FALSE(ReadWholeFile(c.path.c_str(), out)) << c.path;
        EXPECT_EQ(out, "kept");
        ASSERT_EQ(boxes.log.size(), 1u) << c.path;
        EXPECT_EQ(boxes.log[0].text, CString(c.message) + c.path.c_str());
    }
}

TEST(PathHelpers, OpenInNotepadHandsThePathAsOneArgument)
{
    dv::RecordingFileOpener opener;
    dv::FileOpenerScope scope(&opener);
    EXPECT_TRUE(OpenInNotepad("/tmp/a b; rm -rf x.txt"));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], "/tmp/a b; rm -rf x.txt");
    opener.result = false;
    EXPECT_FALSE(OpenInNotepad("/tmp/r.txt"));

    // The desktop opener starts its program with the path as the only argument.
    dv::RecordingLauncher launcher;
    dv::ProcessScope processScope(&launcher);
    dv::DesktopFileOpener desktop("/usr/bin/opener");
    EXPECT_TRUE(desktop.Open("/tmp/a b; x.txt"));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, "/usr/bin/opener");
    ASSERT_EQ(launcher.launches[0].args.size(), 1u);
    EXPECT_EQ(launcher.launches[0].args[0], "/tmp/a b; x.txt");
}
