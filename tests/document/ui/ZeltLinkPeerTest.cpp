// The simulator hand-over through the desktop link, with a peer on the simulator's socket: a
// thread of the test for a running simulator, a started stand-in program for a stopped one.
#include "document/CtrolDoc.h"

#include "platform/base/GlobalAtoms.h"
#include "platform/base/ProgramRunner.h"
#include "platform/base/Services.h"
#include "platform/base/SimulatorLink.h"
#include "platform/ui/QtSimulatorLink.h"
#include "platform/ui/WindowLink.h"
#include "tests/document/ui/Gui.h"
#include "tests/document/ui/ThreadPeer.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using dv::testing::ThreadPeer;

// A runtime folder of the test's own, so that no running program's socket is reached.
class ZeltLinkPeer : public ::testing::Test {
protected:
    // The scopes are given the addresses of link and boxes. Both objects are declared ahead of
    // their scopes, so they exist when the scopes start and outlive them.
    ZeltLinkPeer() : linkScope(&link), boxScope(&boxes)
    {
        dv::testing::EnsureGui();
        std::string pattern = (fs::temp_directory_path() / "dvzeltXXXXXX").string();
        // mkdtemp fills in the six X characters in place, which is why it gets the string's own
        // writable buffer. On failure root stays empty.
        root = mkdtemp(pattern.data()) ? pattern : std::string();
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // An unset variable and an empty one are told apart here, so the destructor can remove the
        // variable instead of leaving it set to nothing. The old value is copied because setenv
        // may invalidate the pointer from getenv.
        hadRuntime = old != nullptr;
        oldRuntime = old ? old : "";
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        // Asked for only after the runtime folder has been redirected, so that the peer and the
        // link meet inside the test's folder.
        socketPath = dv::WindowSocketPath("TarvikFrame9").str();
        transfer = root + "/buck_transfer.txt";
        std::ofstream(transfer) << "transfer\r\n";
    }
    ~ZeltLinkPeer() override
    {
        if (hadRuntime) setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        // With an error code remove_all reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    std::string root, oldRuntime, socketPath, transfer;
    bool hadRuntime = false;
    // Members are destroyed in reverse order: the document goes first, while the link and the
    // message boxes it may use are still installed.
    dv::QtSimulatorLink link;
    dv::SimulatorLinkScope linkScope;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope;
    CCtrolDoc doc;
};

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty text, so a missing log shows up as a failed
    // comparison in the test.
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ZeltLinkPeer, RunningSimulatorGetsTheRegisteredMessageWithThePath)
{
    // Records launches instead of starting anything; its empty list at the end proves that a
    // listening simulator is not started again.
    dv::RecordingProgramRunner launcher;
    dv::ProgramRunnerScope scope(&launcher);
    unsigned number = 0;
    std::string path;
    int messages = 0;
    {
        // The peer lives in its own block: leaving it stops and joins the thread and closes the
        // socket. The results are therefore copied to the outer variables first.
        ThreadPeer peer(socketPath);
        ASSERT_TRUE(peer.ok());
        EXPECT_EQ(doc.SendFileToZelt(transfer.c_str(), "/opt/zelt/zelt.exe"), 0);
        // Let the peer read what was sent before it stops.
        for (int i = 0; i < 100 && peer.messages == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The wait above ends after at most 100 x 20 ms = 2 s. The peer raises its message count
        // last, so once that is nonzero the number and path are complete.
        number = peer.number;
        path = peer.path;
        messages = peer.messages;
    }
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(number, dv::RegisteredMessageNumber("DRAVOLINE_ZELT_MSG"));
    EXPECT_EQ(path, transfer);
    EXPECT_TRUE(launcher.launches.empty());
}

// The stand-in program installed as zelt.exe, with where it logs and listens.
class StartedPeer : public ZeltLinkPeer {
protected:
    StartedPeer()
    {
        fs::create_directories(root + "/inst");
        exe = root + "/inst/zelt.exe";
        // copy_file carries the permission bits over, so the copy can be executed like its source.
        fs::copy_file(DV_ZELT_PEER, exe);
        log = root + "/peer.log";
        // The started process inherits the environment as it is at launch, so these must be set
        // before SendFileToZelt runs.
        setenv("DV_ZELT_PEER_LOG", log.c_str(), 1);
        setenv("DV_ZELT_PEER_SOCKET", socketPath.c_str(), 1);
    }
    ~StartedPeer() override
    {
        unsetenv("DV_ZELT_PEER_LOG");
        unsetenv("DV_ZELT_PEER_SOCKET");
        // Only the silent test sets the mode; unsetting a variable that is not there does no harm.
        unsetenv("DV_ZELT_PEER_MODE");
    }
    // Ends the started process (by its id) and collects it.
    static void End(long pid)
    {
        // To kill, 0 means the caller's own process group and -1 every process it may signal, so a
        // failed start must not get that far.
        if (pid <= 0) return;
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        // Waiting collects the ended child, which would otherwise remain as a zombie.
        int status = 0;
        ::waitpid(static_cast<pid_t>(pid), &status, 0);
    }
    std::string exe, log;
    dv::SpawnProgramRunner launcher;
};

TEST_F(StartedPeer, StoppedSimulatorIsStartedOnceAndGetsThePathWhenItListens)
{
    dv::ProgramRunnerScope scope(&launcher);
    const long pid = doc.SendFileToZelt(transfer.c_str(), exe.c_str());
    EXPECT_GT(pid, 0);
    int status = 0;
    if (pid > 0) ::waitpid(static_cast<pid_t>(pid), &status, 0);
    const std::string text = ReadFile(log);
    // The whole log is compared: one line for the arguments, one for the message, and nothing
    // after them.
    EXPECT_EQ(text, "args -Dravoline\nmessage " + std::to_string(dv::RegisteredMessageNumber("DRAVOLINE_ZELT_MSG")) +
                        " " + transfer + "\n");
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(StartedPeer, SimulatorThatNeverListensGetsNoMessage)
{
    setenv("DV_ZELT_PEER_MODE", "silent", 1);
    dv::ProgramRunnerScope scope(&launcher);
    const long pid = doc.SendFileToZelt(transfer.c_str(), exe.c_str());
    EXPECT_GT(pid, 0);
    // No message arrives in this mode, so the process is ended by signal before its log is read.
    End(pid);
    EXPECT_EQ(ReadFile(log), "args -Dravoline\n");
}

} // namespace
