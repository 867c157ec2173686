/*
 * Splits and joins paths as text, asks the file system about them, and works out the program's and
 * user's folders. The helpers pass their input through NormalizePath first, so either separator
 * works, and the folder functions build on JoinPath and the environment.
 */
#include "platform/base/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace dv {

CString NormalizePath(const char* path)
{
    CString p(path ? path : "");
    p.Replace('\\', '/');
    return p;
}

CString JoinPath(const CString& folder, const CString& name)
{
    CString f = NormalizePath(folder), n = NormalizePath(name);
    if (f.IsEmpty()) return n;
    if (n.IsEmpty()) return f;
    // The separators are trimmed after the empty checks, so the folder "/" with "a" gives "/a" and
    // not a relative path.
    f.TrimRight('/');
    n.TrimLeft('/');
    return f + "/" + n;
}

CString FileNameOf(const CString& path)
{
    CString p = NormalizePath(path);
    int slash = p.ReverseFind('/');
    return slash < 0 ? p : p.Mid(slash + 1);
}

CString FolderOf(const CString& path)
{
    CString p = NormalizePath(path);
    int slash = p.ReverseFind('/');
    if (slash < 0) return CString();
    // The root keeps its slash: "/a" gives "/", where cutting before the slash would give an empty
    // text.
    if (slash == 0) return CString("/");
    return p.Left(slash);
}

CString ExtensionOf(const CString& path)
{
    CString name = FileNameOf(path);
    int dot = name.ReverseFind('.');
    // A dot in first place starts a hidden file's name, not an extension: ".profile" gives "",
    // "a.tar.gz" gives ".gz".
    return dot <= 0 ? CString() : name.Mid(dot);
}

bool FileExists(const CString& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::path(NormalizePath(path).str()), ec);
}

bool FolderExists(const CString& path)
{
    std::error_code ec;
    return fs::is_directory(fs::path(NormalizePath(path).str()), ec);
}

bool MakeFolders(const CString& path)
{
    std::error_code ec;
    fs::create_directories(fs::path(NormalizePath(path).str()), ec);
    // The answer comes from the folder itself, so one that already existed counts as success.
    return FolderExists(path);
}

CString ProgramFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return CString(".");
    return CString(exe.parent_path().string());
}

namespace {
CString homeFolder()
{
    const char* home = std::getenv("HOME");
    return CString(home && *home ? home : "/tmp");
}

CString xdgFolder(const char* var, const char* fallback)
{
    const char* v = std::getenv(var);
    // A value that is not an absolute path is ignored in favour of the fallback under the home
    // folder.
    CString base = (v && *v == '/') ? CString(v) : JoinPath(homeFolder(), fallback);
    return JoinPath(base, "dravoline");
}
} // namespace

CString ConfigFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

CString UserDataFolder()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

CString InstalledDataFolder()
{
    if (const char* d = std::getenv("DRAVOLINE_DATA_DIR"); d && *d) return CString(d);
    // A program in /opt/x/bin looks in /opt/x/share/dravoline.
    CString installed = JoinPath(FolderOf(ProgramFolder()), "share/dravoline");
    if (FolderExists(installed)) return installed;
#ifdef DRAVOLINE_SOURCE_DATA_DIR
    return CString(DRAVOLINE_SOURCE_DATA_DIR);
#else
    return installed;
#endif
}

} // namespace dv
