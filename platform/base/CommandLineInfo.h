#pragma once
// The command line as the application reads it at start-up:
//   (nothing)               a new document
//   file                    open the file
//   /p file                 print the file
//   /pt file printer        print the file on the named printer
// Flags are read without regard to case and may start with "-" as well as "/". Flags this program
// does not know are ignored. Because paths here start with "/" too, a parameter that starts
// with "/" is a flag only when it is "/" followed by letters alone and names nothing on the disk.
#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <string>
#include <vector>

class CCommandLineInfo : public CObject {
public:
    enum ShellCommand {
        FileNew = 0,
        FileOpen = 1,
        FilePrint = 2,
        FilePrintTo = 3,
        FileNothing = -1,
    };

    CCommandLineInfo() = default;
    ~CCommandLineInfo() override = default;

    // One parameter: `param` without its leading "/" or "-" when `flag`; `last` for the final one.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;
    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;

private:
    void ParseFlag(const char* flag);
    void ParseFile(const char* param);
};

// Reads argv[1] ... argv[argc - 1] into `info`. An argument whose characters Windows-1252 cannot
// hold is named in a message, and then the shell command is FileNothing: the program starts
// with no document rather than a new one in place of what was asked for.
void ParseCommandLine(int argc, const char* const* argv, CCommandLineInfo& info);

namespace dv {
// The arguments the process was started with, kept as given (the Qt side records them at start).
void SetProgramArguments(int argc, const char* const* argv);
const std::vector<std::string>& ProgramArguments();
} // namespace dv
