#pragma once
// Outside programs whose process the caller follows: one started and left running, with its
// process id (a simulator the program then talks to), or one run to its end for its exit status
// (an interpreter running a script). Programs start from an argument vector with an absolute
// path, never through a shell.
#include "platform/base/Services.h"

#include <deque>
#include <vector>

namespace dv {

class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Starts the program and leaves it running; false with the reason in `error` when it could not
    // start. `processId` receives the started process's id.
    virtual bool Start(const CString& program, const std::vector<CString>& args, CString* error, long* processId) = 0;
    // Runs the program to its end: its exit status, or -1 with the reason in `error` when it could
    // not run or did not end normally.
    virtual int Run(const CString& program, const std::vector<CString>& args, CString* error) = 0;
};

class SpawnProgramRunner : public ProgramRunner {
public:
    bool Start(const CString& program, const std::vector<CString>& args, CString* error, long* processId) override;
    int Run(const CString& program, const std::vector<CString>& args, CString* error) override;
};

// Test double: records what would have been started or run. Start answers `result` with
// `processId`; Run answers the next of `statuses` (0 when none is left; -1 comes with the reason
// "refused by the test").
class RecordingProgramRunner : public ProgramRunner {
public:
    struct Launch {
        CString program;
        std::vector<CString> args;
    };
    bool Start(const CString& program, const std::vector<CString>& args, CString* error, long* processId) override;
    int Run(const CString& program, const std::vector<CString>& args, CString* error) override;
    std::vector<Launch> launches;
    std::vector<Launch> runs;
    std::deque<int> statuses;
    bool result = true;
    long processId = 4242;
};

ProgramRunner& ProgramRunners();
ProgramRunner* SetProgramRunners(ProgramRunner* runner);
using ProgramRunnerScope = ServiceScope<ProgramRunner, SetProgramRunners>;

} // namespace dv
