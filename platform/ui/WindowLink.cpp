/*
 * Carries a file path from one process to a window of another over a local socket, and makes that
 * window look like an ordinary handle to its caller. On the sending side FindWindow probes the
 * socket of a class and answers the address of a table slot; PostMessage recognises that address,
 * turns the atom into its text and sends one frame. On the receiving side Accept admits
 * connections of the same user, Read cuts the byte stream into frames, and Deliver checks each one
 * and queues it with a new atom. Both sides derive the socket's name from the class through
 * WindowSocketPath, so they must agree on it. FindWindow has to come before PostMessage, since it
 * fills the slot.
 */
#include "platform/ui/WindowLink.h"

#include "platform/ui/WndInternal.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A message on the socket: the message number (4 bytes, little-endian), the path's length
// (2 bytes, little-endian) and the path's bytes.
constexpr size_t kFrameHead = 6;

bool IsRegisteredMessage(UINT message) { return message >= 0xC000 && message <= 0xFFFF; }

// Why a path may not be handed to the window; empty when it may.
std::string PathProblem(const std::string& path)
{
    // The order matters: the zero byte is ruled out before stat, which would otherwise examine
    // only the part of the path in front of it.
    if (path.empty() || path[0] != '/') return "not an absolute path";
    if (path.size() > dv::kLinkMaxPath) return "longer than 255 bytes";
    if (path.find('\0') != std::string::npos) return "holds a zero byte";
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes and the size checked is the
    // target's.
    if (::stat(path.c_str(), &st) != 0) return "no such file";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (st.st_size > dv::kLinkMaxFileBytes) return "larger than 1 MiB";
    return {};
}

std::string Printable(const std::string& s)
{
    std::string out;
    // The cast keeps bytes from 128 up, as in UTF-8 names, from counting as negative and turning
    // into '?'.
    for (char c : s.substr(0, 300)) out += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    return out;
}

} // namespace

namespace dv {

CString WindowSocketPath(LPCTSTR className)
{
    CString folder = RuntimeFolder();
    if (folder.IsEmpty() || !className || !*className) return CString();
    std::string name = "wnd-";
    std::string cls(className);
    // Cut before escaping, so the name has at most 4 + 64 * 3 = 196 bytes; classes that agree in
    // their first 64 bytes share one socket.
    if (cls.size() > 64) cls.resize(64);
    for (unsigned char c : cls) {
        // '%' is itself escaped, so an escaped byte cannot be confused with literal text: "My App"
        // gives "wnd-My%20App".
        if (std::isalnum(c) || c == '-' || c == '_') {
            name += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            name += hex;
        }
    }
    return CString((std::string(static_cast<const char*>(folder)) + "/" + name).c_str());
}

struct WindowLinkListener::Impl {
    // Becomes null when the widget is destroyed, which Deliver checks before it posts.
    QPointer<QWidget> window;
    CString path;
    // Declared after the path and the window, so it is destroyed before them, together with the
    // sockets it handed out, which are its children and whose handlers use this Impl.
    QLocalServer server;
    bool listening = false;

    void Accept()
    {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            struct ucred cred {};
            socklen_t length = sizeof cred;
            // The user id comes from the kernel, not from the peer's own bytes; a failed query
            // refuses the connection too.
            if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 ||
                cred.uid != ::getuid()) {
                std::fprintf(stderr, "%s: a connection from another user was refused\n",
                             static_cast<const char*>(path));
                socket->abort();
                socket->deleteLater();
                continue;
            }
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { Read(socket); });
            // Bytes that arrived before the handler was connected raise no new signal for it, so
            // they are read here.
            Read(socket);
        }
    }

    void Read(QLocalSocket* socket)
    {
        for (;;) {
            // A frame may arrive in pieces or several at once. The head is only peeked at until
            // the whole frame is there, so returning early loses nothing and the next readyRead
            // starts again at the same head.
            if (socket->bytesAvailable() < static_cast<qint64>(kFrameHead)) return;
            unsigned char head[kFrameHead];
            socket->peek(reinterpret_cast<char*>(head), kFrameHead);
            UINT message = head[0] | head[1] << 8 | head[2] << 16 | static_cast<UINT>(head[3]) << 24;
            // Low byte first: 0x2C, 0x01 gives 300, which is over the limit and ends the
            // connection.
            size_t size = head[4] | head[5] << 8;
            if (size > kLinkMaxPath) {
                // Longer than any path that is taken: nothing after it on this connection is trusted.
                std::fprintf(stderr, "%s: a path of %zu bytes was dropped\n", static_cast<const char*>(path), size);
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < static_cast<qint64>(kFrameHead + size)) return;
            // Takes the head already peeked at off the stream, so that the path is next.
            socket->read(reinterpret_cast<char*>(head), kFrameHead);
            std::string text(size, '\0');
            if (size) socket->read(text.data(), static_cast<qint64>(size));
            Deliver(message, text);
        }
    }

    void Deliver(UINT message, const std::string& text)
    {
        if (!IsRegisteredMessage(message)) {
            std::fprintf(stderr, "%s: message %u is not a registered message and was dropped\n",
                         static_cast<const char*>(path), message);
            return;
        }
        std::string problem = PathProblem(text);
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: the path \"%s\" was dropped: %s\n", static_cast<const char*>(path),
                         Printable(text).c_str(), problem.c_str());
            return;
        }
        CWnd* wnd = window ? detail::WndOf(window) : nullptr;
        if (!wnd) return;
        // Made only once the window is known to exist, so a message without a receiver leaves no
        // atom behind.
        ATOM atom = GlobalAddAtom(text.c_str());
        if (!atom) {
            std::fprintf(stderr, "%s: no atom for the path \"%s\"\n", static_cast<const char*>(path), text.c_str());
            return;
        }
        wnd->PostMessage(message, 0, atom);
    }
};

WindowLinkListener::WindowLinkListener(CWnd* window, LPCTSTR className) : m_impl(std::make_unique<Impl>())
{
    m_impl->window = detail::WidgetOf(window);
    m_impl->path = WindowSocketPath(className);
    // The path is stored first, so SocketPath answers it even when the listener stays silent.
    if (m_impl->path.IsEmpty() || !m_impl->window) return;
    const char* p = m_impl->path;
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link does not count as a socket below and is
    // not removed.
    if (::lstat(p, &st) == 0) {
        QLocalSocket probe;
        probe.connectToServer(QString::fromLocal8Bit(p));
        if (probe.waitForConnected(500)) {
            // Another run of the program has the link: this one goes without, as a second
            // window of a program does, and there is nothing to tell the person who started it.
            probe.abort();
            return;
        }
        // Left by a run that ended without removing it: only our own socket file is taken over.
        if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid() || ::unlink(p) != 0) {
            std::fprintf(stderr, "%s: is in the way and is not a socket of this user\n", p);
            return;
        }
    }
    // Has to precede listen, which applies the option when it creates the socket.
    m_impl->server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_impl->server.listen(QString::fromLocal8Bit(p))) {
        std::fprintf(stderr, "%s: cannot listen: %s\n", p, m_impl->server.errorString().toLocal8Bit().constData());
        return;
    }
    ::chmod(p, 0600);
    m_impl->listening = true;
    // The Impl stays at one address for the listener's life, and the connection ends with the
    // server inside it.
    Impl* impl = m_impl.get();
    QObject::connect(&m_impl->server, &QLocalServer::newConnection, &m_impl->server, [impl] { impl->Accept(); });
}

WindowLinkListener::~WindowLinkListener()
{
    if (m_impl->listening) m_impl->server.close(); // removes the socket file
}

bool WindowLinkListener::IsListening() const { return m_impl->listening; }
CString WindowLinkListener::SocketPath() const { return m_impl->path; }

// Blocks the caller, up to about 4.5 seconds over its three waits. True means the bytes were
// written, not that the receiver accepted them: its checks send no answer back.
bool SendPathToWindowClass(LPCTSTR className, UINT message, const CString& path, CString* error)
{
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (!IsRegisteredMessage(message)) return fail("not a registered message");
    size_t size = std::strlen(path);
    // Also keeps the copy below within the frame buffer of 6 + 255 bytes.
    if (size > kLinkMaxPath) return fail("the path is longer than 255 bytes");
    CString socketPath = WindowSocketPath(className);
    if (socketPath.IsEmpty()) return fail("no runtime folder");
    QLocalSocket socket;
    socket.connectToServer(QString::fromLocal8Bit(static_cast<const char*>(socketPath)));
    if (!socket.waitForConnected(2000)) return fail("no window listens for that class");
    char frame[kFrameHead + kLinkMaxPath];
    // Message 0xC123 with the path "/tmp/a" becomes 23 C1 00 00 06 00 and the six path bytes, 12
    // in all.
    frame[0] = static_cast<char>(message & 0xFF);
    frame[1] = static_cast<char>(message >> 8 & 0xFF);
    frame[2] = static_cast<char>(message >> 16 & 0xFF);
    frame[3] = static_cast<char>(message >> 24 & 0xFF);
    frame[4] = static_cast<char>(size & 0xFF);
    frame[5] = static_cast<char>(size >> 8 & 0xFF);
    std::memcpy(frame + kFrameHead, static_cast<const char*>(path), size);
    socket.write(frame, static_cast<qint64>(kFrameHead + size));
    if (!socket.waitForBytesWritten(2000)) return fail("the message could not be sent");
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(500);
    return true;
}

} // namespace dv

namespace {

// Handles of windows of other processes: addresses in this table, which no window of ours ever
// has, each standing for the class it was found by.
constexpr int kRemoteSlots = 16;
// Only the addresses count; the contents are not used.
char g_remoteTags[kRemoteSlots];
std::string g_remoteClasses[kRemoteSlots];

// Answers the slot index, or -1 for a handle outside the table, null included.
int RemoteSlot(HWND window)
{
    auto* p = reinterpret_cast<char*>(window);
    if (p < g_remoteTags || p >= g_remoteTags + kRemoteSlots) return -1;
    return static_cast<int>(p - g_remoteTags);
}

bool SameClass(const CString& a, LPCTSTR b) { return strcasecmp(a, b) == 0; }

} // namespace

HWND FindWindow(LPCTSTR className, LPCTSTR windowName)
{
    if (!className || !*className) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        dv::detail::WndLink* link = dv::detail::LinkOf(w);
        CWnd* wnd = dv::detail::WndOf(w);
        if (!link || !wnd || !SameClass(link->className, className)) continue;
        if (windowName) {
            CString text;
            wnd->GetWindowText(text);
            if (text != windowName) continue;
        }
        return wnd->m_hWnd;
    }
    // The title plays no part from here on, because the socket's name holds nothing but the class.
    CString socketPath = dv::WindowSocketPath(className);
    if (socketPath.IsEmpty()) return nullptr;
    {
        // Connects only to learn whether someone listens; no frame is sent, so the listener has
        // nothing to deliver.
        QLocalSocket probe;
        probe.connectToServer(QString::fromLocal8Bit(static_cast<const char*>(socketPath)));
        if (!probe.waitForConnected(500)) return nullptr;
        probe.abort();
    }
    for (int i = 0; i < kRemoteSlots; ++i) {
        // Slots fill from the front and are not released, so the first empty one means the class
        // has none yet. Finding "Viewer" and then "viewer" gives the same handle; a 17th class
        // gets null.
        if (g_remoteClasses[i].empty() || strcasecmp(g_remoteClasses[i].c_str(), className) == 0) {
            // Stored again even on a match, so that the slot holds the spelling whose socket has
            // just answered.
            g_remoteClasses[i] = className;
            return reinterpret_cast<HWND>(&g_remoteTags[i]);
        }
    }
    return nullptr;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    int slot = RemoteSlot(window);
    if (slot < 0) {
        CWnd* wnd = CWnd::FromHandle(window);
        return wnd ? wnd->PostMessage(message, wParam, lParam) : FALSE;
    }
    char name[dv::kLinkMaxPath + 1];
    // An atom number means nothing to the other process, so its text is sent instead. The atom is
    // not deleted here, and wParam does not travel.
    UINT length = GlobalGetAtomName(static_cast<ATOM>(lParam), name, sizeof name);
    if (!length) return FALSE;
    CString error;
    if (!dv::SendPathToWindowClass(g_remoteClasses[slot].c_str(), message, CString(name), &error)) {
        std::fprintf(stderr, "%s\n", static_cast<const char*>(error));
        return FALSE;
    }
    return TRUE;
}
