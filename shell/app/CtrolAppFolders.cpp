// The folder record of the installed version and the removal of a left-over updater package.
#include "shell/app/CtrolApp.h"

#include "core/AppState.h"
#include "libs/common/PathHelpers.h"

#include "platform/base/Paths.h"
#include "platform/base/Registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kFoldersKey = "Software\\Tavrenox\\Folders\\Dravoline";
constexpr const char* kInstallerKey = "SOFTWARE\\Quilvanemerrowick\\Dravoline";
// The installer's folder value is read into a buffer of this many bytes, its zero included.
constexpr DWORD kSourcePathBytes = 260;

LSTATUS WriteString(HKEY key, const char* name, const CString& value)
{
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>(value.GetLength() + 1));
}

CString RunningModulePath()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? CString() : CString(exe.string().c_str());
}

// Removes path when it is a regular file (not a link, a folder or anything else); a failure
// to remove it is of no consequence to the start.
void RemoveRegularFile(const CString& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    ::unlink(path.c_str());
}

} // namespace

CString ModuleFolderOf(const CString& modulePath)
{
    const int back = modulePath.ReverseFind('\\');
    const int slash = modulePath.ReverseFind('/');
    const int cut = back > slash ? back : slash;
    if (cut <= 0) return CString();
    return modulePath.Left(cut);
}

int CCtrolApp::RegisterFolders()
{
    const CString name = CString("Dravoline") + GetVersionShort();
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kFoldersKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                       nullptr, &key, &disposition) != ERROR_SUCCESS)
        return 255;
    if (WriteString(key, "LAST", name) != ERROR_SUCCESS) {
        RegCloseKey(key);
        return 254;
    }
    const CString folder = ModuleFolderOf(RunningModulePath());
    const LSTATUS written = WriteString(key, name.c_str(), folder);
    RegCloseKey(key);
    return written == ERROR_SUCCESS ? 0 : 253;
}

void CCtrolApp::DeleteUpdaterFile()
{
    RemoveRegularFile(dv::JoinPath(GetExeFolder(), kUpdaterFileName));

    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kInstallerKey, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) return;
    BYTE buffer[kSourcePathBytes] = {};
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    const LSTATUS read = RegQueryValueEx(key, "SourcePath", nullptr, &type, buffer, &size);
    RegCloseKey(key);
    // Only a zero-terminated text value counts.
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0 || buffer[size - 1] != 0)
        return;
    const CString sourcePath = dv::NormalizePath(reinterpret_cast<const char*>(buffer));
    // The installer records an absolute folder; the package is looked for in it and nowhere else.
    if (sourcePath.IsEmpty() || sourcePath[0] != '/' || !dv::FolderExists(sourcePath)) return;
    RemoveRegularFile(dv::JoinPath(sourcePath, kUpdaterFileName));
}
