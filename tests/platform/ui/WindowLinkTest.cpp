/*
 * Tests handing a file path from one process to a window of another over a local socket. A
 * listener bound to a window and a class name takes frames from the socket, and what passes its
 * checks reaches the window as a registered message whose lParam is an atom naming the path.
 * CReceiver turns that atom back into text and LinkTest gives each test a runtime directory of its
 * own. Frames come from the sender program, from SendPathToWindowClass or from SendRaw, which can
 * also write frames that have to be refused. Delivery needs the event loop, so each send is
 * followed by Wait.
 */
#include "platform/ui/WindowLink.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* kClass = "DvLinkTestWnd";

// Records the registered messages it receives with the path their atom names.
class CReceiver : public CWnd {
public:
    struct Received {
        UINT message;
        std::string path;
    };
    std::vector<Received> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Registered window messages have numbers from 0xC000 to 0xFFFF; the rest goes to the base
        // class.
        if (message >= 0xC000 && message <= 0xFFFF) {
            // An atom name has at most 255 characters, so 300 bytes hold it with its terminating
            // zero.
            char name[300];
            UINT n = GlobalGetAtomName(static_cast<ATOM>(lParam), name, sizeof name);
            received.push_back({message, std::string(name, n)});
            // The receiver releases the atom once it has copied the name; otherwise the entry
            // would stay in the atom table.
            GlobalDeleteAtom(static_cast<ATOM>(lParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct LinkTest : ::testing::Test {
    std::string saved;
    // Tells a variable that was unset from one set to an empty string, so TearDown can restore
    // either state.
    bool had = false;
    std::string root;
    CReceiver window;

    void SetUp() override
    {
        if (const char* r = std::getenv("XDG_RUNTIME_DIR")) {
            had = true;
            // Copied into a string because the pointer getenv gave may not survive the setenv
            // below.
            saved = r;
        }
        // A writable array, since mkdtemp replaces the six X characters in place.
        char pattern[] = "/tmp/dvlinkXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        ASSERT_TRUE(window.CreateEx(0, "Plain", "Receiver", WS_POPUP, CRect(0, 0, 40, 40), nullptr, 0));
    }
    void TearDown() override
    {
        window.DestroyWindow();
        if (had) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        std::system(("rm -rf '" + root + "'").c_str());
    }
    std::string MakeFile(const char* name, size_t bytes)
    {
        std::string path = root + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            // The content doesn't matter to these tests, only the size and that it is a regular
            // file.
            std::string data(bytes, 'x');
            std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
        }
        return path;
    }
    // Delivers what arrived on the socket until `count` messages are in or the time has passed.
    void Wait(size_t count, int milliseconds = 2000)
    {
        QElapsedTimer timer;
        timer.start();
        while (window.received.size() < count && timer.elapsed() < milliseconds) dv::test::ProcessEvents();
        // A few more rounds after the count is reached, so that a surplus message shows up in the
        // caller's size check.
        for (int i = 0; i < 5; ++i) dv::test::ProcessEvents();
    }
    // A frame written by hand: message number, path length, path bytes.
    void SendRaw(UINT message, const std::string& path)
    {
        QLocalSocket s;
        s.connectToServer(QString::fromLocal8Bit(static_cast<const char*>(dv::WindowSocketPath(kClass))));
        ASSERT_TRUE(s.waitForConnected(1000));
        std::string frame;
        // Four bytes, lowest first: 0xC123 goes out as 23 C1 00 00. The length follows as two
        // bytes in the same order, so 256 is written as 00 01.
        for (int i = 0; i < 4; ++i) frame += static_cast<char>(message >> (8 * i) & 0xFF);
        frame += static_cast<char>(path.size() & 0xFF);
        frame += static_cast<char>(path.size() >> 8 & 0xFF);
        frame += path;
        s.write(frame.data(), static_cast<qint64>(frame.size()));
        s.waitForBytesWritten(1000);
        s.disconnectFromServer();
    }
};

TEST_F(LinkTest, AnotherProcessHandsAPathToTheWindow)
{
    dv::WindowLinkListener listener(&window, kClass);
    ASSERT_TRUE(listener.IsListening());
    struct stat st {};
    // lstat doesn't follow a symbolic link, so the path itself has to be the socket.
    ASSERT_EQ(lstat(listener.SocketPath(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // Read and write for the owner only: no other user may connect.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string design = MakeFile("Buck converter.dvl", 100);

    QProcess sender;
    // The arguments are the window class, the name of the message to register and the path. The
    // name is passed rather than the number, and both processes have to get the same number for
    // it.
    sender.start(DV_SEND_PATH, {kClass, "DvOpenDesignPath", QString::fromLocal8Bit(design.c_str())});
    ASSERT_TRUE(sender.waitForFinished(10000));
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().constData();
    Wait(1);
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].message, RegisterWindowMessage("DvOpenDesignPath"));
    EXPECT_EQ(window.received[0].path, design);

    // No window of a class nobody listens for.
    QProcess nobody;
    nobody.start(DV_SEND_PATH, {"DvNoSuchClass", "DvOpenDesignPath", QString::fromLocal8Bit(design.c_str())});
    ASSERT_TRUE(nobody.waitForFinished(10000));
    EXPECT_EQ(nobody.exitCode(), 1);
}

TEST_F(LinkTest, DropsEverythingButABoundedRegularFileWithALine)
{
    dv::WindowLinkListener listener(&window, kClass);
    ASSERT_TRUE(listener.IsListening());
    UINT open = RegisterWindowMessage("DvOpenDesignPath");
    // 1 << 20 is 1048576 bytes, exactly 1 MiB and still accepted; the next file is one byte over.
    std::string atLimit = MakeFile("limit.dvl", 1 << 20);
    std::string tooBig = MakeFile("big.dvl", (1 << 20) + 1);
    // The slash and the padding bring the path to 256 characters whatever the length of root:
    // root.size() + 1 + 255 - root.size(). That is one more than an atom name can hold.
    std::string longName = root + "/" + std::string(255 - root.size(), 'n');
    ASSERT_EQ(longName.size(), 256u);
    // `why` is a piece of text the line on stderr must contain. The path with the zero byte is
    // built with its length, 8, because a plain literal would end at the zero.
    struct Case {
        UINT message;
        std::string path;
        const char* why;
    } cases[] = {
        {open, "designs/a.dvl", "not an absolute path"},
        {open, "http://example.org/a.dvl", "not an absolute path"},
        {open, root, "not a regular file"},
        {open, root + "/missing.dvl", "no such file"},
        {open, tooBig, "larger than 1 MiB"},
        {open, std::string("/tmp/a\0b", 8), "zero byte"},
        {0x0010, atLimit, "not a registered message"}, // WM_CLOSE from outside
        {open, longName, "dropped"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        SendRaw(c.message, c.path);
        // No message is expected, so this runs for the full 200 ms and gives a wrongly accepted
        // frame time to arrive.
        Wait(1, 200);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.why), std::string::npos) << c.why << ": " << err;
        EXPECT_TRUE(window.received.empty()) << c.why;
    }
    // Sent to the same listener, which shows that the refused frames haven't stopped it and that
    // the limit itself is allowed.
    SendRaw(open, atLimit);
    Wait(1);
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].path, atLimit);
}

TEST_F(LinkTest, ASocketLeftByACrashedRunIsTakenOverALiveOneIsNot)
{
    // A bound socket that nobody listens on any more, as a killed program leaves it.
    std::string path = static_cast<const char*>(dv::WindowSocketPath(kClass));
    // bind creates the socket file and close leaves it behind. As listen was never called, a
    // connection to it is refused, which is how a dead socket differs from a live one.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);

    dv::WindowLinkListener first(&window, kClass);
    EXPECT_TRUE(first.IsListening());

    CReceiver other;
    ASSERT_TRUE(other.CreateEx(0, "Plain", "Other", WS_POPUP, CRect(0, 0, 40, 40), nullptr, 0));
    ::testing::internal::CaptureStderr();
    {
        dv::WindowLinkListener second(&other, kClass);
        // The first listener still answers on the path, so the second must leave it alone.
        EXPECT_FALSE(second.IsListening());
    }
    // A second run of the program is normal use: nothing of it reaches the terminal.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    std::string design = MakeFile("a.dvl", 10);
    CString error;
    // Sent after the second listener is gone, so it also shows that its destruction didn't remove
    // the first one's socket.
    EXPECT_TRUE(dv::SendPathToWindowClass(kClass, RegisterWindowMessage("DvOpenDesignPath"), design.c_str(), &error))
        << static_cast<const char*>(error);
    Wait(1);
    EXPECT_EQ(window.received.size(), 1u);
    EXPECT_TRUE(other.received.empty());
    other.DestroyWindow();
}

} // namespace
