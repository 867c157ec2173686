#pragma once
// Everything that asks the user something or reaches outside the process goes through one of
// these services. Each has a headless implementation (tests, command-line runs); the program
// registers the desktop ones at start-up.
#include "platform/base/String.h"

#include <deque>
#include <string>
#include <vector>

// Message box buttons, icons and results, with their Windows values.
enum : UINT {
    MB_OK = 0x00000000,
    MB_OKCANCEL = 0x00000001,
    MB_ABORTRETRYIGNORE = 0x00000002,
    MB_YESNOCANCEL = 0x00000003,
    MB_YESNO = 0x00000004,
    MB_RETRYCANCEL = 0x00000005,
    MB_TYPEMASK = 0x0000000F,
    MB_ICONHAND = 0x00000010,
    MB_ICONERROR = MB_ICONHAND,
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONQUESTION = 0x00000020,
    MB_ICONEXCLAMATION = 0x00000030,
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONASTERISK = 0x00000040,
    MB_ICONINFORMATION = MB_ICONASTERISK,
    MB_ICONMASK = 0x000000F0,
    MB_DEFBUTTON1 = 0x00000000,
    MB_DEFBUTTON2 = 0x00000100,
    MB_DEFBUTTON3 = 0x00000200,
    MB_DEFMASK = 0x00000F00,
};

enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

namespace dv {

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows `text` with the buttons and icon of `type`; returns the id of the button chosen.
    virtual int Show(const CString& text, UINT type, const CString& caption) = 0;
};

// The id of the default button of a box of `type` (MB_DEFBUTTONn picks among its buttons).
int DefaultButtonOf(UINT type);

// Headless: prints the text to standard error and answers with the default button.
class HeadlessMessageBoxes : public MessageBoxService {
public:
    int Show(const CString& text, UINT type, const CString& caption) override;
};

// Test double: answers from a queue (the default button when it is empty) and logs every box.
class ScriptedMessageBoxes : public MessageBoxService {
public:
    struct Entry {
        CString text;
        UINT type;
        CString caption;
        int answer;
    };
    int Show(const CString& text, UINT type, const CString& caption) override;
    void Answer(int id) { answers.push_back(id); }

    std::deque<int> answers;
    std::vector<Entry> log;
};

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens `page` of the help at `helpPath`; false when it could not be shown.
    virtual bool ShowPage(const CString& helpPath, const CString& page) = 0;
};

// Headless and test double: records each request.
class RecordingHelpViewer : public HelpViewer {
public:
    struct Request {
        CString helpPath;
        CString page;
    };
    bool ShowPage(const CString& helpPath, const CString& page) override;
    std::vector<Request> requests;
    bool result = true;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts `program` (an absolute path) with `args`, never through a shell. On failure returns
    // false and puts the reason in `error`.
    virtual bool Start(const CString& program, const std::vector<CString>& args, CString* error) = 0;
};

// Starts `program` (an absolute path) with `args` by posix_spawn, never through a shell, and
// answers the child's process id; -1, with the reason in `error`, when it could not be started.
// The caller reaps the child.
int SpawnProcess(const CString& program, const std::vector<CString>& args, CString* error);

// Starts real processes with posix_spawn, not waiting for them.
class SpawnLauncher : public ProcessLauncher {
public:
    bool Start(const CString& program, const std::vector<CString>& args, CString* error) override;
};

// Test double: records what would have been started.
class RecordingLauncher : public ProcessLauncher {
public:
    struct Launch {
        CString program;
        std::vector<CString> args;
    };
    bool Start(const CString& program, const std::vector<CString>& args, CString* error) override;
    std::vector<Launch> launches;
    bool result = true;
};

// The services in force. Setting one returns the previous; nullptr restores the headless one.
MessageBoxService& MessageBoxes();
MessageBoxService* SetMessageBoxes(MessageBoxService* service);
HelpViewer& Help();
HelpViewer* SetHelp(HelpViewer* service);
ProcessLauncher& Processes();
ProcessLauncher* SetProcesses(ProcessLauncher* service);

// Installs a service for the life of a scope (tests).
template <class Service, Service* (*Set)(Service*)>
class ServiceScope {
public:
    explicit ServiceScope(Service* s) : m_previous(Set(s)) {}
    ~ServiceScope() { Set(m_previous); }
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

private:
    Service* m_previous;
};
using MessageBoxScope = ServiceScope<MessageBoxService, SetMessageBoxes>;
using HelpScope = ServiceScope<HelpViewer, SetHelp>;
using ProcessScope = ServiceScope<ProcessLauncher, SetProcesses>;

} // namespace dv

// The application's caption for message boxes.
extern CString g_dvAppCaption;
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
