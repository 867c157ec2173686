#pragma once
// CSimbaExporter: hands a three-phase design to the SIMBA simulator. It writes a Python script
// that builds the design with SIMBA's Python package from the installed block templates, runs it
// with the Python interpreter, and starts SIMBA on the design file the script wrote.
#include "platform/base/String.h"

class CConverter;

class CSimbaExporter {
public:
    // `settingsKey`: the program's key in the settings store (the value "PythonPath" there names
    // the interpreter to use).
    CSimbaExporter(CConverter& converter, const CString& settingsKey);
    virtual ~CSimbaExporter();
    CSimbaExporter(const CSimbaExporter&) = delete;
    CSimbaExporter& operator=(const CSimbaExporter&) = delete;

    // The whole export; true when SIMBA was started with the new design.
    bool Export();
    // The script for folder F and name N; F comes back with its backslashes as slashes.
    CString MakeScript(CString& folder, const CString& name);
    // Checks the interpreter and SIMBA's package, then runs the script; false after a message.
    bool RunScript(const CString& folder, const CString& scriptPath);
    // SIMBA's executable: the stored one, else asked for with a folder picker.
    bool FindSimba(CString& path);
    bool LoadSimbaPath(CString& path);
    // The interpreter: the stored absolute path, else python3 or python on the search path.
    CString FindPython();

    // A text as a Python string literal in single quotes: quotes, backslashes and every byte that
    // is not printable ASCII escaped, so that nothing in it can end the literal.
    static CString PythonLiteral(const CString& text);
    static constexpr const char* kLocationFile = "DVLSimbaDirectory.cfg";

private:
    CConverter& m_converter;
    CString m_settingsKey;
};
