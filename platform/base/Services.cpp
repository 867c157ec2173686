/*
 * Holds the message box, help and process services in force and implements their headless and test
 * variants. Callers reach a service through its accessor, and a setter swaps the pointer and
 * returns the previous one, so that scopes and CountingMessageBoxes can restore it. AfxMessageBox
 * goes the same way, adding the application caption. Services are borrowed, not owned, and must
 * live as long as they are installed.
 */
#include "platform/base/Services.h"
#include "platform/base/CountingMessageBoxes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

CString g_dvAppCaption = "Dravoline";

namespace dv {

// Splits type into a row and a column of the table. MB_YESNO | MB_DEFBUTTON2 is 0x104, which gives
// kind 4 and def 1, hence IDNO.
int DefaultButtonOf(UINT type)
{
    // Rows follow the MB_ button values 0 to 5. Boxes with fewer than three buttons repeat their
    // last one, so each column holds a valid id.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},         {IDOK, IDCANCEL, IDCANCEL},   {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},    {IDYES, IDNO, IDNO},          {IDRETRY, IDCANCEL, IDCANCEL},
    };
    UINT kind = type & MB_TYPEMASK;
    // Both indexes are brought into range before the lookup: an unknown kind counts as MB_OK, an
    // unknown default as the first button.
    if (kind > MB_RETRYCANCEL) kind = MB_OK;
    UINT def = (type & MB_DEFMASK) >> 8;
    if (def > 2) def = 0;
    return buttons[kind][def];
}

int HeadlessMessageBoxes::Show(const CString& text, UINT type, const CString& caption)
{
    std::fprintf(stderr, "[%s] %s\n", caption.ToUtf8().c_str(), text.ToUtf8().c_str());
    return DefaultButtonOf(type);
}

int ScriptedMessageBoxes::Show(const CString& text, UINT type, const CString& caption)
{
    int answer = DefaultButtonOf(type);
    if (!answers.empty()) {
        // The queued id is returned as it is, without a check that a box of this type has such a
        // button.
        answer = answers.front();
        answers.pop_front();
    }
    log.push_back({text, type, caption, answer});
    return answer;
}

// m_next is taken before this object installs itself; the other way round, Show would forward to
// itself. Nested counters must be destroyed in reverse order, as each destructor reinstates the
// service it found.
CountingMessageBoxes::CountingMessageBoxes() : m_next(&MessageBoxes()) { SetMessageBoxes(this); }

CountingMessageBoxes::~CountingMessageBoxes() { SetMessageBoxes(m_next); }

int CountingMessageBoxes::Show(const CString& text, UINT type, const CString& caption)
{
    ++shown;
    return m_next->Show(text, type, caption);
}

bool RecordingHelpViewer::ShowPage(const CString& helpPath, const CString& page)
{
    requests.push_back({helpPath, page});
    return result;
}

int SpawnProcess(const CString& program, const std::vector<CString>& args, CString* error)
{
    if (program.IsEmpty() || program[0] != '/') {
        if (error) *error = "The program path must be absolute: " + program;
        return -1;
    }
    // The array borrows the strings' buffers, which stay alive until posix_spawn returns. By
    // convention the program comes first, and the null at the end marks where the list stops.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const CString& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        // posix_spawn returns its error number instead of setting errno, so rc is what gets
        // translated.
        if (error) *error = CString(std::strerror(rc));
        return -1;
    }
    return static_cast<int>(pid);
}

bool SpawnLauncher::Start(const CString& program, const std::vector<CString>& args, CString* error)
{
    const int pid = SpawnProcess(program, args, error);
    if (pid < 0) return false;
    // The child is not waited for: reap it without blocking when it has already ended.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

bool RecordingLauncher::Start(const CString& program, const std::vector<CString>& args, CString* error)
{
    // Recorded even when result is false, so a test can see refused launches too.
    launches.push_back({program, args});
    if (!result && error) *error = "refused by the test";
    return result;
}

namespace {
HeadlessMessageBoxes g_headlessBoxes;
MessageBoxService* g_boxes = &g_headlessBoxes;
RecordingHelpViewer g_headlessHelp;
HelpViewer* g_help = &g_headlessHelp;
SpawnLauncher g_spawn;
ProcessLauncher* g_processes = &g_spawn;

// The slot is taken by reference, so one body serves the three setters. A null value selects the
// fallback, which keeps the accessors' dereference valid.
template <class S>
S* swapService(S*& slot, S* value, S* fallback)
{
    S* previous = slot;
    slot = value ? value : fallback;
    return previous;
}
} // namespace

MessageBoxService& MessageBoxes() { return *g_boxes; }
MessageBoxService* SetMessageBoxes(MessageBoxService* s) { return swapService<MessageBoxService>(g_boxes, s, &g_headlessBoxes); }
HelpViewer& Help() { return *g_help; }
HelpViewer* SetHelp(HelpViewer* s) { return swapService<HelpViewer>(g_help, s, &g_headlessHelp); }
ProcessLauncher& Processes() { return *g_processes; }
ProcessLauncher* SetProcesses(ProcessLauncher* s) { return swapService<ProcessLauncher>(g_processes, s, &g_spawn); }

} // namespace dv

int AfxMessageBox(const CString& text, UINT type, UINT)
{
    return dv::MessageBoxes().Show(text, type, g_dvAppCaption);
}

int AfxMessageBox(const char* text, UINT type, UINT helpId)
{
    // The explicit CString selects the other overload; passing text on unchanged would call this
    // function again.
    return AfxMessageBox(CString(text), type, helpId);
}
