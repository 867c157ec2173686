// The circuit simulator's request link: the request file's reader, the checks on the file, and
// the message that reaches the application object in every loop through the window's socket.
#include "tests/document/UserFolders.h"
#include "tests/shell/app/ShellAppFixture.h"

#include "shell/startdlg/AboutDlg.h"

#include "platform/base/GlobalAtoms.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/WindowLink.h"

#include <QElapsedTimer>
#include <QProcess>

#include <fstream>
#include <sys/stat.h>

namespace {

using Calls = std::vector<std::string>;

struct RequestData {
    int kind;
    double fsw, output;
    std::string file;
    bool operator==(const RequestData&) const = default;
};

RequestData Stored() { return {GetZeltTfKind(), GetZeltFsw(), GetZeltOutputValue(), GetZeltDataFile().str()}; }

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder of its own for the request files, the data file they name, the per-user folders, and
// the sockets and atom tables (so that no other test program's main window answers for this one).
class ZeltLink : public shelltest::ShellApp {
protected:
    void SetUp() override
    {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        m_hadRuntime = runtime != nullptr;
        if (runtime) m_runtime = runtime;
        setenv("XDG_RUNTIME_DIR", folders.root.c_str(), 1);
        dataFile = folders.root + "/response.txt";
        WriteFile(dataFile, "1 0 0\r\n");
        ShellApp::SetUp();
        SetZeltTfKind(0);
        SetZeltFsw(0);
        SetZeltOutputValue(0);
        SetZeltRequestCount(0);
    }
    void TearDown() override
    {
        ShellApp::TearDown();
        if (m_hadRuntime) setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }

    std::string Request(const std::string& name, const std::string& body)
    {
        const std::string path = folders.root + "/" + name;
        WriteFile(path, body);
        return path;
    }

    // Hands the path to the main window from another process, then runs events until the
    // request count reaches `count` (at most five seconds).
    void Send(const std::string& path, int count)
    {
        QProcess sender;
        sender.start(DV_SEND_PATH, {kMainFrameClassName, "ZELT_DRAVOLINE_MSG", QString::fromLocal8Bit(path.c_str())});
        ASSERT_TRUE(sender.waitForFinished(10000));
        ASSERT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().constData();
        QElapsedTimer clock;
        clock.start();
        while (GetZeltRequestCount() < count && clock.elapsed() < 5000) dv::test::ProcessEvents();
        ASSERT_EQ(GetZeltRequestCount(), count);
    }

    TempUserFolders folders;
    std::string dataFile;

private:
    bool m_hadRuntime = false;
    std::string m_runtime;
};

struct ParseCase {
    const char* name;
    std::string afterPath; // the request after its first line (the data file's path)
    bool taken;
    RequestData expected;      // with file "" for the data file
};

const RequestData kEarlier{1, 50000, 5, "earlier"};

TEST_F(ZeltLink, TheParserTakesWellFormedRequestsWholeAndKeepsTheLastOneOtherwise)
{
    const ParseCase cases[] = {
        {"voltage mode", "\r\nTransfer function = V\r\nFsw = 100k\r\nVo = 12\r\n", true, {1, 100000, 12, ""}},
        {"current mode", "\r\nTransfer function = C\r\nFsw = 100k\r\nIx = 1.5\r\n", true, {2, 100000, 1.5, ""}},
        // The kind stands 20 characters after the label's start, whatever precedes it.
        {"kind after a letter", "\r\nTransfer function =VC\r\nFsw = 100k\r\nIx = 2\r\n", true, {2, 100000, 2, ""}},
        {"label followed by the kind", "\r\nTransfer function =V\r\nFsw = 100k\r\nVo = 12\r\n", false, kEarlier},
        {"last line without CR", "\r\nTransfer function = V\r\nFsw = 100k\r\nVo = 12", false, kEarlier},
        {"empty Fsw", "\r\nTransfer function = V\r\nFsw = \r\nVo = 12\r\n", false, kEarlier},
        {"Fsw not a number", "\r\nTransfer function = V\r\nFsw = abc\r\nVo = 12\r\n", false, kEarlier},
        {"current mode without Ix", "\r\nTransfer function = C\r\nFsw = 100k\r\nVo = 12\r\n", false, kEarlier},
        {"line feeds only", "\nTransfer function = V\nFsw = 100k\nVo = 12\n", false, kEarlier},
        {"unknown kind", "\r\nTransfer function = X\r\nFsw = 100k\r\nVo = 12\r\n", false, kEarlier},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetZeltTfKind(kEarlier.kind);
        SetZeltFsw(kEarlier.fsw);
        SetZeltOutputValue(kEarlier.output);
        SetZeltDataFile(kEarlier.file.c_str());
        const std::string path = Request("request.txt", dataFile + c.afterPath);
        EXPECT_EQ(CCtrolApp::ReadZeltRequest(path.c_str()), c.taken);
        RequestData expected = c.expected;
        if (c.taken) expected.file = dataFile;
        EXPECT_EQ(Stored(), expected);
    }
    // A data file that does not exist.
    SetZeltTfKind(0);
    const std::string missing = Request("missing.txt", folders.root + "/nothing.txt\r\nTransfer function = V\r\nFsw = "
                                                                      "1k\r\nVo = 1\r\n");
    EXPECT_FALSE(CCtrolApp::ReadZeltRequest(missing.c_str()));
    EXPECT_EQ(GetZeltTfKind(), 0);
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(ZeltLink, OnlyABoundedRegularFileIsRead)
{
    const std::string folder = folders.root + "/a folder";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = folders.root + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A well-formed request padded past the bound.
    std::string big = dataFile + "\r\nTransfer function = V\r\nFsw = 100k\r\nVo = 12\r\n";
    big.resize(static_cast<size_t>(dv::kLinkMaxFileBytes) + 1, ' ');
    const std::string tooBig = Request("big.txt", big);
    for (const std::string& path : {folder, fifo, tooBig}) {
        SCOPED_TRACE(path);
        boxes.log.clear();
        // A FIFO without a writer would block a plain open: this one returns at once.
        EXPECT_FALSE(CCtrolApp::ReadZeltRequest(path.c_str()));
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString("It wasn't possible to read file:\n" + path));
        EXPECT_EQ(GetZeltTfKind(), 0);
    }
    // Even so the message brings the window forward and marks the request pending.
    ASSERT_TRUE(Start());
    SetInteractiveStart(1);
    const ATOM atom = GlobalAddAtom(fifo.c_str());
    MSG msg;
    msg.message = GetZeltDravolineMsg();
    msg.lParam = atom;
    EXPECT_TRUE(app->PreTranslateMessage(&msg));
    EXPECT_EQ(GetZeltRequestPending(), 1);
    EXPECT_EQ(GetInteractiveStart(), 0);
    EXPECT_EQ(GetZeltTfKind(), 0);
    EXPECT_EQ(GlobalFindAtom(fifo.c_str()), 0);
}

TEST_F(ZeltLink, ARequestBeforeTheTickBecomesTheStartDesign)
{
    for (const char* kind : {"V", "C"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(Start());
        // The tick comes when the test says: the sender may take longer than half a second.
        frame->KillTimer(kStartupTimerId);
        SetInteractiveStart(1);
        SetZeltRequestCount(0);
        const std::string path = Request("request.txt", dataFile + "\r\nTransfer function = " + kind +
                                                            "\r\nFsw = 100k\r\n" + (*kind == 'V' ? "Vo" : "Ix") +
                                                            " = 12\r\n");
        Send(path, 1);
        EXPECT_EQ(GetZeltRequestPending(), 1);
        EXPECT_EQ(GetInteractiveStart(), 0);
        EXPECT_EQ(GlobalFindAtom(path.c_str()), 0);
        EXPECT_EQ(DocumentCount(), 0);
        shelltest::Log().clear();
        Tick();
        // No start dialog: the request is the start.
        EXPECT_EQ(shelltest::HookCalls(), (Calls{"autoUpdate", std::string("singleLoop ") + (*kind == 'V' ? "2" : "38") + " 0"}));
        EXPECT_EQ(DocumentCount(), 1);
        ShellApp::TearDown();
        ShellApp::SetUp();
    }
}

TEST_F(ZeltLink, LaterRequestsLeaveTheirDataAndFromTheSecondOnOpenADocument)
{
    ASSERT_TRUE(Start());
    Tick();
    const int before = DocumentCount();
    frame->ShowWindow(SW_MINIMIZE);
    dv::test::ProcessEvents();
    const std::string first = Request("first.txt", dataFile + "\r\nTransfer function = V\r\nFsw = 200k\r\nVo = 5\r\n");
    Send(first, 1);
    EXPECT_EQ(DocumentCount(), before);
    EXPECT_FALSE(frame->IsIconic());
    EXPECT_EQ(Stored(), (RequestData{1, 200000, 5, dataFile}));

    const std::string second = Request("second.txt", dataFile + "\r\nTransfer function = C\r\nFsw = 50k\r\nIx = 2\r\n");
    Send(second, 2);
    EXPECT_EQ(DocumentCount(), before + 1);
    EXPECT_EQ(Stored(), (RequestData{2, 50000, 2, dataFile}));
}

TEST_F(ZeltLink, ARequestIsTakenWhileAModalDialogIsOpen)
{
    ASSERT_TRUE(Start());
    Tick();
    const std::string path = Request("request.txt", dataFile + "\r\nTransfer function = V\r\nFsw = 100k\r\nVo = 12\r\n");
    dv::ModalScripts scripts;
    scripts.Expect(CAboutDlg::IDD, [&](CDialog& dialog) {
        Send(path, 1);
        dialog.EndDialog(IDOK);
    });
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_EQ(Stored(), (RequestData{1, 100000, 12, dataFile}));
    EXPECT_EQ(GetZeltRequestPending(), 1);
}

} // namespace
