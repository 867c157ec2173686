// Stands in for the circuit simulator in the link tests: started as "zelt.exe", it writes its
// arguments to the file named by DV_ZELT_PEER_LOG, listens on the socket named by
// DV_ZELT_PEER_SOCKET (unless DV_ZELT_PEER_MODE is "silent") and appends the number and path of
// the first message it gets. It ends after that message, or after 15 seconds whatever happens.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Reads exactly n bytes, or fewer when the other side closes.
size_t ReadAll(int fd, char* buffer, size_t n)
{
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, buffer + got, n - got);
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    return got;
}

} // namespace

int main(int argc, char** argv)
{
    const char* logPath = std::getenv("DV_ZELT_PEER_LOG");
    const char* socketPath = std::getenv("DV_ZELT_PEER_SOCKET");
    const char* mode = std::getenv("DV_ZELT_PEER_MODE");
    if (!logPath || !socketPath) return 2;
    {
        std::ofstream log(logPath, std::ios::app);
        log << "args";
        for (int i = 1; i < argc; ++i) log << " " << argv[i];
        log << "\n";
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    if (mode && std::string(mode) == "silent") {
        while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return 0;
    }
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath, sizeof address.sun_path - 1);
    ::unlink(socketPath);
    if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(server, 4) != 0) return 3;
    int result = 1;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{server, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int client = ::accept(server, nullptr, nullptr);
        if (client < 0) continue;
        unsigned char head[6];
        if (ReadAll(client, reinterpret_cast<char*>(head), 6) == 6) {
            const std::uint32_t number = head[0] | head[1] << 8 | head[2] << 16 | static_cast<std::uint32_t>(head[3]) << 24;
            const size_t size = head[4] | head[5] << 8;
            std::string path(size, '\0');
            if (ReadAll(client, path.data(), size) == size) {
                std::ofstream(logPath, std::ios::app) << "message " << number << " " << path << "\n";
                result = 0;
            }
        }
        ::close(client);
        if (result == 0) break;
    }
    ::close(server);
    ::unlink(socketPath);
    return result;
}
