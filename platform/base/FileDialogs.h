#pragma once
// Open and save dialogs, and opening a file in the desktop's default application. Both go
// through services so that the document code runs headless: the program registers the desktop
// implementations at start-up; tests install the scripted and recording doubles.
#include "platform/base/String.h"

#include <deque>
#include <vector>

namespace dv {

// What a caller asks of one open or save dialog.
struct FileDialogRequest {
    bool operator==(const FileDialogRequest&) const = default;
    bool open = true;          // false: a save dialog
    CString defaultExtension;  // added when the user types a name without one
    CString filter;            // "Text (*.txt)|*.txt||" style filter
    CString title;             // empty: the dialog's own title
    CString initialFolder;     // empty: the dialog's own choice
    CString fileName;          // the name a save dialog starts with
    bool pickFolder = false;   // choose a folder instead of a file (open, filter and extension unused)
    // An open dialog takes a name that does not exist too, for a caller that explains what the
    // file is for rather than leave the dialog's bare "file not found".
    bool acceptMissingFile = false;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Runs the dialog modally; true with the chosen full path on OK, false on Cancel.
    virtual bool Run(const FileDialogRequest& request, CString& path) = 0;
};

// Headless: every dialog is cancelled.
class HeadlessFileDialogs : public FileDialogService {
public:
    bool Run(const FileDialogRequest& request, CString& path) override;
};

// Test double: answers from a queue (an empty path cancels; an empty queue cancels) and logs
// every request.
class ScriptedFileDialogs : public FileDialogService {
public:
    bool Run(const FileDialogRequest& request, CString& path) override;
    void Choose(const CString& path) { answers.push_back(path); }
    void Cancel() { answers.push_back(CString()); }

    std::deque<CString> answers;
    std::vector<FileDialogRequest> log;
};

class FileOpener {
public:
    virtual ~FileOpener() = default;
    // Shows the file at `path` in the application the desktop associates with it; false when
    // that could not be started.
    virtual bool Open(const CString& path) = 0;
};

// Hands the path, as one argument and never through a shell, to the desktop's opener program
// through the process launcher in force.
class DesktopFileOpener : public FileOpener {
public:
    explicit DesktopFileOpener(CString openerProgram = "/usr/bin/xdg-open") : m_program(std::move(openerProgram)) {}
    bool Open(const CString& path) override;

private:
    CString m_program;
};

// Headless and test double: records each path.
class RecordingFileOpener : public FileOpener {
public:
    bool Open(const CString& path) override;
    std::vector<CString> opened;
    bool result = true;
};

// The services in force. Setting one returns the previous; nullptr restores the headless one.
FileDialogService& FileDialogs();
FileDialogService* SetFileDialogs(FileDialogService* service);
FileOpener& FileOpeners();
FileOpener* SetFileOpener(FileOpener* service);

class FileDialogScope {
public:
    explicit FileDialogScope(FileDialogService* s) : m_previous(SetFileDialogs(s)) {}
    ~FileDialogScope() { SetFileDialogs(m_previous); }
    FileDialogScope(const FileDialogScope&) = delete;
    FileDialogScope& operator=(const FileDialogScope&) = delete;

private:
    FileDialogService* m_previous;
};

class FileOpenerScope {
public:
    explicit FileOpenerScope(FileOpener* s) : m_previous(SetFileOpener(s)) {}
    ~FileOpenerScope() { SetFileOpener(m_previous); }
    FileOpenerScope(const FileOpenerScope&) = delete;
    FileOpenerScope& operator=(const FileOpenerScope&) = delete;

private:
    FileOpener* m_previous;
};

} // namespace dv
