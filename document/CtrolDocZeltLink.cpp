// Handing the transfer file to the circuit simulator: its executable is found through the
// entries its installation leaves in the settings store; a running simulator gets the path as a
// registered message, a stopped one is started and gets it once it listens.
#include "document/CtrolDoc.h"
#include "libs/common/PathHelpers.h"

#include "platform/base/GlobalAtoms.h"
#include "platform/base/Registry.h"
#include "platform/base/ProgramRunner.h"
#include "platform/base/Services.h"
#include "platform/base/SimulatorLink.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kFoldersKey = "Software\\Tavrenox\\Folders";
// The simulator's main window class and the message that carries a path to it.
constexpr const char* kWindowClass = "TarvikFrame9";
constexpr const char* kMessageName = "DRAVOLINE_ZELT_MSG";
constexpr int kPostAttempts = 10;

// A text value of the key; false unless it exists, is of a text type and ends in its zero byte.
bool ReadTextValue(HKEY root, const char* name, CString& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, kFoldersKey, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) return false;
    BYTE buffer[1000];
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    const LSTATUS status = RegQueryValueEx(key, name, nullptr, &type, buffer, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    if (size == 0) {
        value.Empty();
        return true;
    }
    if (buffer[size - 1] != 0) return false;
    value = CString(std::string(reinterpret_cast<const char*>(buffer), size - 1).c_str());
    return true;
}

} // namespace

void CCtrolDoc::RunZelt(const CString& path)
{
    CString executable;
    if (FindZeltExecutable(0, executable) < 0 && FindZeltExecutable(1, executable) < 0) return;
    SendFileToZelt(path, executable);
}

int CCtrolDoc::FindZeltExecutable(int hive, CString& executable)
{
    HKEY root = hive == 0 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    CString version;
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, kFoldersKey, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) return -1;
        RegCloseKey(key);
    }
    if (!ReadTextValue(root, "LAST", version)) return -1;
    if (version.GetLength() < 7 || version.Left(4) != "ZELT") return -1;
    const CString rest = version.Mid(4);
    const int point = rest.Find('.');
    if (point < 0) return -1;
    const int major = std::atoi(rest.Left(point));
    const int minor = std::atoi(rest.Mid(point + 1));
    if (major < 9) return -2;
    if (major == 9 && minor < 3) return -3;
    CString folder;
    if (!ReadTextValue(root, version, folder)) return -4;
    executable = folder + "/zelt.exe";
    return FileExists(executable) ? 0 : -5;
}

long CCtrolDoc::SendFileToZelt(const CString& path, const CString& executable)
{
    dv::SimulatorLink& link = dv::SimulatorLinks();
    const UINT message = dv::RegisteredMessageNumber(kMessageName);
    const auto post = [&] {
        for (int i = 0; i <= kPostAttempts; ++i)
            if (link.Post(kWindowClass, message, path)) return true;
        return false;
    };
    if (link.IsListening(kWindowClass)) {
        if (!path.IsEmpty()) post();
        link.BringToFront(kWindowClass);
        return 0;
    }
    long processId = 0;
    CString error;
    if (!dv::ProgramRunners().Start(executable, {CString("-Dravoline")}, &error, &processId)) {
        CString text;
        text.Format("%s\nFailed to run %s", error.c_str(), executable.IsEmpty() ? "-Dravoline" : executable.c_str());
        AfxMessageBox(text, MB_ICONERROR);
        link.Pause(2000);
        return 0;
    }
    link.Pause(2000);
    if (processId != 0 && !path.IsEmpty()) {
        // A started simulator is ready once it listens; wait for that a second at most.
        for (int waited = 0; waited < 1000 && !link.IsListening(kWindowClass); waited += 50) link.Pause(50);
        for (int i = 0; i < kPostAttempts; ++i) {
            if (link.Post(kWindowClass, message, path)) break;
            link.Pause(250);
        }
    }
    return processId;
}
