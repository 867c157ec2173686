/*
 * Routes file dialogs and file opening through two global pointers, which start at headless
 * objects and are never null, because setting null puts the headless object back. The services are
 * not owned, so a registered one must outlive its registration.
 */
#include "platform/base/FileDialogs.h"

#include "platform/base/Services.h"

namespace dv {

bool HeadlessFileDialogs::Run(const FileDialogRequest&, CString&) { return false; }

bool ScriptedFileDialogs::Run(const FileDialogRequest& request, CString& path)
{
    // Logged before the answer is looked at, so cancelled requests are recorded too.
    log.push_back(request);
    if (answers.empty())
        return false;
    CString answer = answers.front();
    answers.pop_front();
    if (answer.IsEmpty())
        return false;
    path = answer;
    return true;
}

bool DesktopFileOpener::Open(const CString& path)
{
    CString error;
    return Processes().Start(m_program, {path}, &error);
}

bool RecordingFileOpener::Open(const CString& path)
{
    opened.push_back(path);
    return result;
}

namespace {
HeadlessFileDialogs g_headlessDialogs;
FileDialogService* g_dialogs = &g_headlessDialogs;
// With no opener registered, opening a file only records the path and reports success.
RecordingFileOpener g_headlessOpener;
FileOpener* g_opener = &g_headlessOpener;
} // namespace

FileDialogService& FileDialogs() { return *g_dialogs; }

FileDialogService* SetFileDialogs(FileDialogService* service)
{
    FileDialogService* previous = g_dialogs;
    g_dialogs = service ? service : &g_headlessDialogs;
    return previous;
}

FileOpener& FileOpeners() { return *g_opener; }

FileOpener* SetFileOpener(FileOpener* service)
{
    FileOpener* previous = g_opener;
    g_opener = service ? service : &g_headlessOpener;
    return previous;
}

} // namespace dv
