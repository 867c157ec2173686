#pragma once
// Handing a file path to a window of another program of the same user. A top-level window that
// wants such messages listens on a local socket named after its window class in the user's
// runtime folder (mode 0600); another process finds it with FindWindow by that class and posts a
// registered message whose lParam is a global atom naming the path. What travels is the message
// number and the path itself; the receiver checks both and posts the message to its window with
// an atom of its own, so the window's handler reads the path with GlobalGetAtomName (and deletes
// the atom) as it would for an atom made by the sender.
#include "platform/base/GlobalAtoms.h"
#include "platform/ui/Wnd.h"

#include <memory>

namespace dv {

// The socket of a window class: <runtime folder>/wnd-<class>, the class name cut to 64 bytes
// and every byte other than a letter, digit, '-' or '_' written as %XX.
CString WindowSocketPath(LPCTSTR className);

// Largest path and file a message may name.
inline constexpr size_t kLinkMaxPath = 255;
inline constexpr long long kLinkMaxFileBytes = 1 << 20;

// The listening side, kept by the window (or its owner) for as long as the window takes messages.
// A socket left by a run that ended without removing it is taken over; one that still answers
// belongs to its owner, and this listener then stays silent (IsListening() false).
class WindowLinkListener {
public:
    WindowLinkListener(CWnd* window, LPCTSTR className);
    ~WindowLinkListener();
    WindowLinkListener(const WindowLinkListener&) = delete;
    WindowLinkListener& operator=(const WindowLinkListener&) = delete;
    bool IsListening() const;
    CString SocketPath() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// Sends one registered message with one path to the window listening for className. Answers
// false (with the reason in error) when nobody listens or the message cannot be sent.
bool SendPathToWindowClass(LPCTSTR className, UINT message, const CString& path, CString* error = nullptr);

} // namespace dv

// A window of this class in this process (by its window class name, and its text when given),
// else a handle to the listening window of another process, else null.
HWND FindWindow(LPCTSTR className, LPCTSTR windowName);
// Posts to a window found by FindWindow: a window of this process gets the message in its queue;
// a window of another process gets a registered message with the path its atom names.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
