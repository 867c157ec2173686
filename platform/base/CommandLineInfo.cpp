/*
 * Turns the program's arguments into one shell command with a file and a printer name.
 * ParseCommandLine sorts each argument into flag or path and hands it to ParseParam, which builds
 * up the state in `info`; what an argument means therefore depends on those before it. The raw
 * arguments are kept separately, as copies.
 */
#include "platform/base/CommandLineInfo.h"

#include "platform/base/SystemPath.h"

#include <cctype>
#include <sys/stat.h>

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last)
{
    if (!param) param = "";
    if (flag)
        ParseFlag(param);
    else
        ParseFile(param);
    // A file given with no print flag is opened.
    if (last && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
}

void CCommandLineInfo::ParseFlag(const char* flag)
{
    const CString name = CString(flag).MakeLower();
    if (name == "p")
        m_nShellCommand = FilePrint;
    else if (name == "pt")
        m_nShellCommand = FilePrintTo;
    // Every other flag is ignored.
}

void CCommandLineInfo::ParseFile(const char* param)
{
    // The first path is the file. A second one counts only if the pt flag came earlier: "/pt a b"
    // prints a on b, while in "a b" the b is dropped.
    if (m_strFileName.IsEmpty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = param;
}

namespace {

// "-" alone is no flag. "/p" is one unless something of that name exists on the disk; "/tmp/a"
// fails at its second slash and is a path.
bool IsFlag(const char* arg)
{
    if (arg[0] == '-') return arg[1] != '\0';
    if (arg[0] != '/' || arg[1] == '\0') return false;
    for (const char* p = arg + 1; *p; ++p) {
        if (!std::isalpha(static_cast<unsigned char>(*p))) return false;
    }
    struct stat st {};
    return stat(arg, &st) != 0;
}

} // namespace

void ParseCommandLine(int argc, const char* const* argv, CCommandLineInfo& info)
{
    bool refused = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i] ? argv[i] : "";
        const bool last = i == argc - 1;
        if (IsFlag(arg)) {
            info.ParseParam(arg + 1, TRUE, last ? TRUE : FALSE);
            continue;
        }
        CString path;
        if (!dv::AcceptSystemPath(arg, path)) {
            dv::ReportUnusablePath(arg);
            // The loop goes on, so that each unusable path is reported.
            refused = true;
            continue;
        }
        info.ParseParam(path.c_str(), FALSE, last ? TRUE : FALSE);
    }
    // A refused argument must not turn into some other command (a new document, or the print of
    // a file named later).
    if (refused) info.m_nShellCommand = CCommandLineInfo::FileNothing;
}

namespace dv {

namespace {
std::vector<std::string>& Arguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}
} // namespace

void SetProgramArguments(int argc, const char* const* argv)
{
    Arguments().clear();
    for (int i = 0; argv && i < argc; ++i) Arguments().emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& ProgramArguments() { return Arguments(); }

} // namespace dv
