#pragma once
// A stand-in for a running circuit simulator: a thread of the test listening on the simulator
// window's socket, which records the message the link hands it.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace dv::testing {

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

} // namespace dv::testing
