// Preloaded by the screen tests into the program they start (LD_PRELOAD): notes each name lookup
// and each connection to an internet address the program makes, one line each ("lookup NAME",
// "connect ADDRESS PORT") in the file DV_NETWATCH_LOG names, and then lets the call go on as it
// would have. Local connections (the X server, the session bus) are not network and are not noted.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

void Note(const char* what, const char* detail)
{
    const char* path = std::getenv("DV_NETWATCH_LOG");
    if (!path || !*path) return;
    const int saved = errno;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        char line[600];
        const int n = std::snprintf(line, sizeof line, "%s %s\n", what, detail ? detail : "(null)");
        if (n > 0) {
            const size_t length = static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1;
            if (write(fd, line, length) < 0) {
                // Nothing to do: the note is lost, the call goes on.
            }
        }
        close(fd);
    }
    errno = saved;
}

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    Note("lookup", node);
    using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const Real real = Next<Real>("getaddrinfo");
    return real ? real(node, service, hints, result) : EAI_FAIL;
}

extern "C" hostent* gethostbyname(const char* name)
{
    Note("lookup", name);
    using Real = hostent* (*)(const char*);
    static const Real real = Next<Real>("gethostbyname");
    return real ? real(name) : nullptr;
}

extern "C" int connect(int fd, const sockaddr* address, socklen_t length)
{
    if (address && (address->sa_family == AF_INET || address->sa_family == AF_INET6)) {
        char text[INET6_ADDRSTRLEN + 16] = "?";
        unsigned port = 0;
        if (address->sa_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(address);
            inet_ntop(AF_INET, &in->sin_addr, text, INET6_ADDRSTRLEN);
            port = ntohs(in->sin_port);
        } else {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
            inet_ntop(AF_INET6, &in6->sin6_addr, text, INET6_ADDRSTRLEN);
            port = ntohs(in6->sin6_port);
        }
        char detail[INET6_ADDRSTRLEN + 32];
        std::snprintf(detail, sizeof detail, "%s %u", text, port);
        Note("connect", detail);
    }
    using Real = int (*)(int, const sockaddr*, socklen_t);
    static const Real real = Next<Real>("connect");
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(fd, address, length);
}
