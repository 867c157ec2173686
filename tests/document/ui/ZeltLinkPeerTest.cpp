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

// A runtime folder of the test's own, so that no running program's socket is reached.
class ZeltLinkPeer : public ::testing::Test {
protected:
    ZeltLinkPeer() : linkScope(&link), boxScope(&boxes)
    {
        dv::testing::EnsureGui();
        std::string pattern = (fs::temp_directory_path() / "dvzeltXXXXXX").string();
        root = mkdtemp(pattern.data()) ? pattern : std::string();
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        hadRuntime = old != nullptr;
        oldRuntime = old ? old : "";
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        socketPath = dv::WindowSocketPath("TarvikFrame9").str();
        transfer = root + "/buck_transfer.txt";
        std::ofstream(transfer) << "transfer\r\n";
    }
    ~ZeltLinkPeer() override
    {
        if (hadRuntime) setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    std::string root, oldRuntime, socketPath, transfer;
    bool hadRuntime = false;
    dv::QtSimulatorLink link;
    dv::SimulatorLinkScope linkScope;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope;
    CCtrolDoc doc;
};

// Listens on the socket in a thread and records the first message (a probe that sends nothing is
// passed over); gives up after 15 seconds.
class ThreadPeer {
public:
    explicit ThreadPeer(const std::string& path)
    {
        m_server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_ok = ::bind(m_server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(m_server, 4) == 0;
        m_thread = std::thread([this] { Serve(); });
    }
    ~ThreadPeer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_server);
    }
    bool ok() const { return m_ok; }
    std::atomic<unsigned> number{0};
    std::string path; // written before messages counts it
    std::atomic<int> messages{0};

private:
    void Serve()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (m_ok && !m_stop && std::chrono::steady_clock::now() < deadline) {
            pollfd p{m_server, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(m_server, nullptr, nullptr);
            if (client < 0) continue;
            unsigned char head[6];
            if (::recv(client, head, 6, MSG_WAITALL) == 6) {
                const size_t size = head[4] | head[5] << 8;
                std::string text(size, '\0');
                if (::recv(client, text.data(), size, MSG_WAITALL) == static_cast<ssize_t>(size)) {
                    number = head[0] | head[1] << 8 | head[2] << 16 | static_cast<unsigned>(head[3]) << 24;
                    path = text;
                    ++messages;
                }
            }
            ::close(client);
        }
    }
    int m_server = -1;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ZeltLinkPeer, RunningSimulatorGetsTheRegisteredMessageWithThePath)
{
    dv::RecordingProgramRunner launcher;
    dv::ProgramRunnerScope scope(&launcher);
    unsigned number = 0;
    std::string path;
    int messages = 0;
    {
        ThreadPeer peer(socketPath);
        ASSERT_TRUE(peer.ok());
        EXPECT_EQ(doc.SendFileToZelt(transfer.c_str(), "/opt/zelt/zelt.exe"), 0);
        // Let the peer read what was sent before it stops.
        for (int i = 0; i < 100 && peer.messages == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
        fs::copy_file(DV_ZELT_PEER, exe);
        log = root + "/peer.log";
        setenv("DV_ZELT_PEER_LOG", log.c_str(), 1);
        setenv("DV_ZELT_PEER_SOCKET", socketPath.c_str(), 1);
    }
    ~StartedPeer() override
    {
        unsetenv("DV_ZELT_PEER_LOG");
        unsetenv("DV_ZELT_PEER_SOCKET");
        unsetenv("DV_ZELT_PEER_MODE");
    }
    // Ends the started process (by its id) and collects it.
    static void End(long pid)
    {
        if (pid <= 0) return;
        ::kill(static_cast<pid_t>(pid), SIGTERM);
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
    End(pid);
    EXPECT_EQ(ReadFile(log), "args -Dravoline\n");
}

} // namespace
