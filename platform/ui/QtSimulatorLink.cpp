#include "platform/ui/QtSimulatorLink.h"

#include "platform/ui/WindowLink.h"

#include <chrono>
#include <thread>

namespace dv {

namespace {
// What the receiver's handler expects in wParam; it does not travel on the socket.
constexpr WPARAM kPathMessageTag = 301;
} // namespace

bool QtSimulatorLink::IsListening(const CString& className) { return FindWindow(className, nullptr) != nullptr; }

bool QtSimulatorLink::Post(const CString& className, UINT message, const CString& path)
{
    HWND window = FindWindow(className, nullptr);
    if (!window) return false;
    const ATOM atom = GlobalAddAtom(path);
    if (!atom) return false;
    const BOOL posted = PostMessage(window, message, kPathMessageTag, static_cast<LPARAM>(atom));
    GlobalDeleteAtom(atom);
    return posted != FALSE;
}

void QtSimulatorLink::Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

} // namespace dv
