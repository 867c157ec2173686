#pragma once
// The desktop side of the simulator link: a window of another program is found by its class
// (FindWindow answers one whose socket listens) and gets the message through PostMessage with a
// global atom naming the path, which the sender deletes once posted: the path itself travels.
#include "platform/base/SimulatorLink.h"

namespace dv {

class QtSimulatorLink : public SimulatorLink {
public:
    bool IsListening(const CString& className) override;
    bool Post(const CString& className, UINT message, const CString& path) override;
    // A window of another program cannot be raised from here; the desktop decides.
    void BringToFront(const CString&) override {}
    void Pause(int milliseconds) override;
};

} // namespace dv
