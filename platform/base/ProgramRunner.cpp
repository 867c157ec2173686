/*
 * Starts outside programs with posix_spawn and either leaves them running or waits for their exit
 * status. Both ways share one helper that checks the path and builds the argument vector. Callers
 * reach the current runner through a global pointer, which can be switched to a recording runner
 * that starts nothing.
 */
#include "platform/base/ProgramRunner.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace dv {

namespace {

bool SpawnProgram(const CString& program, const std::vector<CString>& args, CString* error, pid_t& pid)
{
    if (program.IsEmpty() || program[0] != '/') {
        if (error) *error = "The program path must be absolute: " + program;
        return false;
    }
    // The program's own path comes first and a null pointer closes the list: "/bin/ls" with "-l"
    // becomes "/bin/ls", "-l", null. The pointers refer to the callers' strings, which must stay
    // unchanged until the spawn returns.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const CString& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc == 0) return true;
    // posix_spawn returns its error number, so the reason is taken from `rc` and not from errno.
    if (error) *error = CString(std::strerror(rc));
    return false;
}

SpawnProgramRunner g_spawnRunner;
ProgramRunner* g_runner = &g_spawnRunner;

} // namespace

bool SpawnProgramRunner::Start(const CString& program, const std::vector<CString>& args, CString* error,
                               long* processId)
{
    // Zeroed first, so that a failed start leaves no stale id with the caller.
    if (processId) *processId = 0;
    pid_t pid = 0;
    if (!SpawnProgram(program, args, error, pid)) return false;
    // Not waited for: collected without blocking when it has already ended.
    int status = 0;
    // Without WNOHANG this would block until the program ended.
    waitpid(pid, &status, WNOHANG);
    if (processId) *processId = static_cast<long>(pid);
    return true;
}

int SpawnProgramRunner::Run(const CString& program, const std::vector<CString>& args, CString* error)
{
    pid_t pid = 0;
    if (!SpawnProgram(program, args, error, pid)) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal may interrupt the wait while the program is still running; only other errors
        // give up.
        if (errno != EINTR) {
            if (error) *error = CString(std::strerror(errno));
            return -1;
        }
    }
    // An exit status lies in 0 to 255, so it cannot be confused with the -1 used for failures.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (error) error->Format("%s ended by signal %d", program.c_str(), WTERMSIG(status));
    return -1;
}

bool RecordingProgramRunner::Start(const CString& program, const std::vector<CString>& args, CString* error,
                                   long* id)
{
    // The launch is recorded even when it is then refused.
    launches.push_back({program, args});
    if (!result && error) *error = "refused by the test";
    if (id) *id = result ? processId : 0;
    return result;
}

int RecordingProgramRunner::Run(const CString& program, const std::vector<CString>& args, CString* error)
{
    runs.push_back({program, args});
    int status = 0;
    if (!statuses.empty()) {
        // Statuses are used up front to back: with 0 and 3 queued, the runs answer 0, 3 and then 0
        // again.
        status = statuses.front();
        statuses.pop_front();
    }
    if (status == -1 && error) *error = "refused by the test";
    return status;
}

ProgramRunner& ProgramRunners() { return *g_runner; }

ProgramRunner* SetProgramRunners(ProgramRunner* runner)
{
    ProgramRunner* previous = g_runner;
    // Null brings back the spawning runner, so the pointer is never null. The previous runner is
    // returned for the caller to restore; ownership stays with whoever made it.
    g_runner = runner ? runner : &g_spawnRunner;
    return previous;
}

} // namespace dv
