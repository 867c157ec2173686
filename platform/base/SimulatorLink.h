#pragma once
// Reaching the window of another program of the user: whether a window of a class is there and
// takes messages, posting it a registered message with a path, raising it, and the pauses of a
// hand-over that waits for a program it started. The program registers the desktop
// implementation (platform/ui/QtSimulatorLink.h); headless, no window of another program is
// ever there.
#include "platform/base/Services.h"

#include <vector>

namespace dv {

class SimulatorLink {
public:
    virtual ~SimulatorLink() = default;
    // A window of the class listens for messages.
    virtual bool IsListening(const CString& className) = 0;
    // Posts the registered message `message` naming `path` to that window; false when it did not
    // arrive (nobody listens, or the message could not be sent).
    virtual bool Post(const CString& className, UINT message, const CString& path) = 0;
    // Asks that window to come to the front.
    virtual void BringToFront(const CString& className) = 0;
    // Blocks for `milliseconds`.
    virtual void Pause(int milliseconds) = 0;
};

// Nobody listens; posts fail; pauses return at once, as nothing could change meanwhile.
class HeadlessSimulatorLink : public SimulatorLink {
public:
    bool IsListening(const CString&) override { return false; }
    bool Post(const CString&, UINT, const CString&) override { return false; }
    void BringToFront(const CString&) override {}
    void Pause(int) override {}
};

SimulatorLink& SimulatorLinks();
SimulatorLink* SetSimulatorLinks(SimulatorLink* link);
using SimulatorLinkScope = ServiceScope<SimulatorLink, SetSimulatorLinks>;

} // namespace dv
