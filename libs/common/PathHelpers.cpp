#include "libs/common/PathHelpers.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Paths.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Index of the separator that ends the folder part of `path`, or -1.
int LastSeparator(const char* path)
{
    if (!path) return -1;
    int last = -1;
    for (int i = 0; path[i] != '\0'; ++i)
        if (path[i] == '/' || path[i] == '\\') last = i;
    // A drive prefix such as "C:" counts only when no later separator exists.
    if (last < 0 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') last = 1;
    return last;
}

bool ReadOneString(const CString& file, CString& text)
{
    // Only a regular file: opening a pipe or device of that name could block or never end.
    if (!dv::FileExists(file)) return false;
    try {
        CFile f;
        if (!f.Open(file, CFile::modeRead)) return false;
        CArchive ar(&f, CArchive::load);
        CString s = ar.ReadCString();
        ar.Close();
        text = s;
        return true;
    } catch (const CException&) {
        return false;
    }
}

void WriteOneString(const CString& file, const CString& text)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar << text;
        ar.Close();
    }
    if (!dv::MakeFolders(dv::FolderOf(file))) return;
    dv::WriteFileSafely(file, mem.Data());
}

} // namespace

CString GetExeFolder() { return dv::ProgramFolder(); }

BOOL GetFolderOfPath(const char* path, CString& folder)
{
    int sep = LastSeparator(path);
    if (sep < 0) return FALSE;
    folder = CString(path, sep);
    return TRUE;
}

CString GetFileTitleOfPath(const char* path)
{
    int sep = LastSeparator(path);
    if (sep < 0) return CString();
    CString name(path + sep + 1);
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

BOOL FileExists(const char* path)
{
    CFileStatus status;
    return CFile::GetStatus(path ? path : "", status) ? TRUE : FALSE;
}

std::int64_t GetTimeNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

CString LastPathFile(const char* key)
{
    CString name("DVLLastPath");
    name += key ? key : "";
    name += ".cfg";
    return dv::JoinPath(dv::ConfigFolder(), name);
}

BOOL ReadLastPath(CString& folder, const char* key)
{
    return ReadOneString(LastPathFile(key), folder) ? TRUE : FALSE;
}

void WriteLastPath(const char* filePath, const char* key)
{
    CString folder;
    if (!GetFolderOfPath(filePath, folder)) return;
    WriteOneString(LastPathFile(key), folder);
}

namespace {
CString RememberedFolder(const char* key)
{
    CString folder;
    if (!ReadLastPath(folder, key)) folder.Empty();
    return folder;
}
} // namespace

BOOL SelectFileToOpen(const char* defaultExt, const char* filter, const char* title, CString& path)
{
    dv::FileDialogRequest request;
    request.open = true;
    request.defaultExtension = defaultExt;
    request.filter = filter;
    request.title = title;
    request.initialFolder = RememberedFolder("");
    CString chosen;
    if (!dv::FileDialogs().Run(request, chosen)) return FALSE;
    WriteLastPath(chosen);
    path = chosen;
    return TRUE;
}

BOOL SelectExistingFileToOpen(const char* defaultExt, const char* filter, const char* title, const char* missing,
                              CString& path)
{
    dv::FileDialogRequest request;
    request.open = true;
    request.acceptMissingFile = true;
    request.defaultExtension = defaultExt;
    request.filter = filter;
    request.title = title;
    request.initialFolder = RememberedFolder("");
    while (true) {
        CString chosen;
        if (!dv::FileDialogs().Run(request, chosen) || chosen.IsEmpty()) return FALSE;
        if (FileExists(chosen)) {
            WriteLastPath(chosen);
            path = chosen;
            return TRUE;
        }
        CString text(missing);
        text.Replace("%s", chosen.c_str());
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        request.initialFolder = dv::FolderOf(chosen);
        request.fileName = dv::FileNameOf(chosen);
    }
}

BOOL SelectFileToSave(const char* defaultExt, const char* filter, const char* title, CString& path)
{
    dv::FileDialogRequest request;
    request.open = false;
    request.defaultExtension = defaultExt;
    request.filter = filter;
    request.title = title;
    request.initialFolder = RememberedFolder("");
    CString chosen;
    if (!dv::FileDialogs().Run(request, chosen)) return FALSE;
    WriteLastPath(chosen);
    if (FileExists(chosen)) {
        CString question = chosen + " file alreay exists.\n\xBFOverwrite it?";
        if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO) == IDNO) return FALSE;
    }
    path = chosen;
    return TRUE;
}

BOOL SelectFileToSaveKeyed(const char* defaultExt, const char* filter, const char* title, CString& path,
                           const char* key)
{
    dv::FileDialogRequest request;
    request.open = false;
    request.defaultExtension = defaultExt;
    request.filter = filter;
    request.title = title;
    request.initialFolder = RememberedFolder(key);
    CString chosen;
    if (!dv::FileDialogs().Run(request, chosen)) return FALSE;
    WriteLastPath(chosen, key);
    path = chosen;
    return TRUE;
}

BOOL ShowFileDialog(BOOL open, const char* defaultExt, const char* fileName, const char* filter,
                    const char* initialFolder, CString& name, CString& path)
{
    dv::FileDialogRequest request;
    request.open = open != FALSE;
    request.defaultExtension = defaultExt;
    request.filter = filter;
    request.initialFolder = initialFolder;
    // An open dialog starts with an empty name: a name field holding "tro" only had to be cleared.
    (void)fileName;
    request.fileName = open ? CString() : name;
    CString chosen;
    if (!dv::FileDialogs().Run(request, chosen)) return FALSE;
    path = chosen;
    int sep = LastSeparator(chosen);
    name = CString(chosen.c_str() + sep + 1);
    return TRUE;
}

BOOL ReadFileBytes(const char* path, std::uint64_t limit, std::vector<std::uint8_t>& bytes)
{
    const CString p = dv::NormalizePath(path ? path : "");
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > limit)
        return FALSE;
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return FALSE;
    std::vector<std::uint8_t> read(static_cast<size_t>(st.st_size));
    const size_t got = read.empty() ? 0 : std::fread(read.data(), 1, read.size(), f);
    std::fclose(f);
    if (got < read.size()) return FALSE;
    bytes = std::move(read);
    return TRUE;
}

BOOL ReadWholeFile(const char* path, CString& text)
{
    CString openMessage;
    openMessage.Format("It wasn't possible to open file:\n%s", path ? path : "");
    CString readMessage;
    readMessage.Format("It wasn't possible to read file:\n%s", path ? path : "");
    CString p = dv::NormalizePath(path ? path : "");
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) {
        AfxMessageBox(openMessage);
        return FALSE;
    }
    // A folder, device or pipe is not a text file, and a huge file is not one of ours.
    if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMaxWholeFileBytes) {
        AfxMessageBox(readMessage);
        return FALSE;
    }
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) {
        AfxMessageBox(openMessage);
        return FALSE;
    }
    std::vector<char> buffer(static_cast<size_t>(st.st_size));
    size_t got = buffer.empty() ? 0 : std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    if (got < buffer.size()) {
        AfxMessageBox(readMessage);
        return FALSE;
    }
    size_t len = 0;
    while (len < got && buffer[len] != '\0') ++len;
    text = CString(std::string(buffer.data(), len));
    return TRUE;
}

BOOL OpenInNotepad(const char* filePath)
{
    return dv::FileOpeners().Open(CString(filePath ? filePath : "")) ? TRUE : FALSE;
}

BOOL ShowTextFile(const char* filePath)
{
    if (OpenInNotepad(filePath)) return TRUE;
    CString message;
    message.Format("Sorry, the file\n%s\ncouldn't be shown.", filePath ? filePath : "");
    AfxMessageBox(message, MB_OK);
    return FALSE;
}

void StringToCharArray(const CString& text, int n, char* array)
{
    if (n <= 0 || !array) return;
    if (text.IsEmpty() || n < text.GetLength() + 1) {
        array[0] = '\0';
        return;
    }
    std::memcpy(array, text.c_str(), static_cast<size_t>(text.GetLength()) + 1);
}

void CopyCharArray(char* array, int n, const char* source)
{
    for (int i = 0; i < n; ++i) {
        array[i] = source[i];
        if (source[i] == '\0') break;
    }
}

int CompareCharArray(const char* array, int n, const char* text)
{
    int len = static_cast<int>(std::strlen(text));
    if (n < len + 1) return -1;
    return std::memcmp(array, text, static_cast<size_t>(len) + 1) == 0 ? 0 : -1;
}

BOOL IsRelDiffBelow(double a, double b, double c)
{
    return std::fabs(a - b) / ((a + b) * 0.5) < c ? TRUE : FALSE;
}

void GetDpiScale(int dpiX, int dpiY, double& scaleX, double& scaleY)
{
    scaleX = (dpiX - 96) * 0.333333 / 24.0 + 1.0;
    scaleY = (dpiY - 96) * 0.230958 / 24.0 + 1.0;
}
