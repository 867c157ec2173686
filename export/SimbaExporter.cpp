/*
 * Turns the converter's blocks into a Python script, has Python run it and opens the resulting
 * project in SIMBA. Export drives the order: choose a file, build and write the script, run it,
 * locate SIMBA, start it; a step that fails ends the export with false. Folder and name run
 * through all of it, because the script saves its project under a path that Export builds a second
 * time in order to open it. The interpreter may come from the program's settings key, and SIMBA's
 * location is kept in a small archive file in the configuration folder.
 */
#include "export/SimbaExporter.h"

#include "blocks/Converter.h"
#include "blocks/Entity.h"
#include "libs/common/PathHelpers.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Paths.h"
#include "platform/base/ProgramRunner.h"
#include "platform/base/Registry.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kGuidance = "\nFor more guidance consult the documentation or help for this functionality";

// The string is handed over byte for byte, so the CR LF endings that MakeScript puts in are not
// translated here.
bool WriteBytes(const CString& path, const std::string& bytes)
{
    return dv::WriteFileSafely(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// Used for both loading and storing, so the place read and the place written cannot drift apart.
CString LocationFilePath() { return dv::JoinPath(dv::ConfigFolder(), CSimbaExporter::kLocationFile); }

// A private folder for the probe scripts, so that nothing is written into the user's folder.
std::string MakeProbeFolder()
{
    // mkdtemp replaces the six X's in place and creates the folder with access for its owner only,
    // so the pattern has to be a writable string. An empty result means that no folder was made.
    std::string pattern = (std::filesystem::temp_directory_path() / "dvsimbaXXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

bool IsExecutableFile(const std::string& path)
{
    // A folder that may be entered also passes the X_OK test, hence the test for a regular file,
    // which follows links. With the error code a missing path gives false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

CSimbaExporter::CSimbaExporter(CConverter& converter, const CString& settingsKey)
    : m_converter(converter), m_settingsKey(settingsKey)
{
}

CSimbaExporter::~CSimbaExporter() = default;

CString CSimbaExporter::PythonLiteral(const CString& text)
{
    // The program's text is Windows-1252; Python reads the literal as Unicode code points.
    CString out("'");
    for (const char ch : text.str()) {
        // Where char is signed, bytes from 0x80 up are negative; the cast brings them to 128..255
        // before the comparisons and the conversion.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += ch;
        } else if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            CString escape;
            // Four hex digits are enough, as the characters of Windows-1252 all lie below U+10000.
            escape.Format("\\u%04x", static_cast<unsigned>(Cp1252ToUnicode(c)));
            out += escape;
        }
    }
    out += "'";
    return out;
}

CString CSimbaExporter::MakeScript(CString& folder, const CString& name)
{
    const CString data = dv::InstalledDataFolder();
    CString s;
    const auto line = [&s](const CString& text) { s += text + kCrLf; };
    line("# % %Load required module");
    line("from aesim.simba import Design, ProjectRepository");
    line("import os, pathlib");
    line("");
    line("import sys");
    // Each insert goes to the front of sys.path, so the search order is the reverse of this list:
    // EMI is looked in first, and Power_Stage last of the six.
    for (const char* sub : {"Power_Stage", "Modulators", "Control_Stage", "PLL", "Sensor_Stage", "EMI"})
        line("sys.path.insert(0, " + PythonLiteral(data + "/SIMBA/Templates_DVL_PFC/" + sub) + ")");
    line("");
    line("# % % Create Simple Design");
    line("design = Design()");
    line("design.Name = \"Dravoline Design\"");
    line("circuit = design.Circuit");
    CString value;
    const double fsw = m_converter.GetFsw();
    const double fline = m_converter.GetFline();
    // The step is a thousandth of 1/fsw: 100000 gives 1 / 1e8, written as 1.000000e-08. A zero
    // frequency gives 0 instead of a division by zero.
    value.Format("%e", fsw != 0 ? 1 / (1000 * fsw) : 0.0);
    line("design.TransientAnalysis.TimeStep = " + value);
    // Ten periods of fline: 50 gives 0.2, written as 2.000000e-01.
    value.Format("%e", fline != 0 ? 10 / fline : 0.0);
    line("design.TransientAnalysis.EndTime = " + value);
    line("");
    // Blocks are added in ascending type order, and a type without an entity is left out. Type 8
    // alone is given the folder, still with the caller's separators, because the replacement comes
    // after the loop.
    for (int type = 0; type <= 13; ++type)
        if (CEntity* entity = m_converter.GetEntity(type)) s += entity->GetPythonBlock(type == 8 ? folder : CString());
    folder.Replace('\\', '/');
    // os.path.join drops the current directory when its second part is absolute, so an absolute
    // folder decides the place alone.
    line("filepath = os.path.join(pathlib.Path().absolute(), " + PythonLiteral(folder + "/" + name + "_DVL.jsimba") + ")");
    line("if (os.path.isfile(filepath)) : os.remove(filepath) # Remove file if it already exists");
    line("project = ProjectRepository(filepath) # Create project file if it doesn't exist.");
    line("project.AddDesign(design)");
    line("ss = project.GetDesigns()");
    line("project.RemoveDesign(ss[0])");
    line("project.Save()");
    return s;
}

// An empty result means that no interpreter was found. A stored path is returned without a look at
// the disk; the first probe in RunScript shows whether it runs.
CString CSimbaExporter::FindPython()
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, m_settingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        char buffer[1024];
        // One byte is held back because a registry string may come without its terminator. On
        // success size is the number of bytes read, at most 1023, so buffer[size] stays inside the
        // array.
        DWORD size = sizeof buffer - 1;
        DWORD type = REG_NONE;
        const bool read = RegQueryValueEx(key, "PythonPath", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                              ERROR_SUCCESS &&
                          type == REG_SZ;
        RegCloseKey(key);
        if (read) {
            buffer[size] = 0;
            const CString stored(buffer);
            if (!stored.IsEmpty() && stored[0] == '/') return stored;
        }
    }
    const char* path = std::getenv("PATH");
    // The program name is the outer loop, so python3 in the last folder wins over python in the
    // first.
    for (const char* program : {"python3", "python"}) {
        std::string folders = path ? path : "";
        size_t at = 0;
        // For /usr/bin:/bin the colon is at 8, which gives /usr/bin; then `at` is 9 and the rest,
        // /bin, is the last folder. Empty entries, as from a trailing colon or an unset PATH, and
        // relative ones are passed over.
        while (at <= folders.size()) {
            const size_t end = folders.find(':', at);
            const std::string folder = folders.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!folder.empty() && folder[0] == '/' && IsExecutableFile(folder + "/" + program))
                return CString((folder + "/" + program).c_str());
            if (end == std::string::npos) break;
            at = end + 1;
        }
    }
    return CString();
}

// Goes in stages so that the message can tell the causes apart: no working interpreter, no SIMBA
// package, or a script that failed. The folder argument is not used.
bool CSimbaExporter::RunScript(const CString&, const CString& scriptPath)
{
    const CString python = FindPython();
    const auto fail = [](const char* reason) {
        AfxMessageBox(CString("Error exporting to SIMBA.\n") + reason + kGuidance, MB_OK | MB_ICONINFORMATION);
        return false;
    };
    const char* pythonFailed = "Failed to execute Python. Check that you have Python installed correctly.";
    if (python.IsEmpty()) return fail(pythonFailed);
    // The probes go to a folder of their own, removed afterwards.
    const std::string probes = MakeProbeFolder();
    const auto probe = [&](const char* file, const std::string& text) {
        const CString path((probes + "/" + file).c_str());
        WriteBytes(path, text);
        CString error;
        const int status = dv::ProgramRunners().Run(python, {path}, &error);
        std::error_code ec;
        std::filesystem::remove(path.str(), ec);
        return status;
    };
    const int first = probe("testPython.py", "x=1\n");
    // The import is tried only after the plain script has run. The -1 is never reported as a
    // missing package, since a non-zero `first` returns before `second` is looked at.
    const int second = first == 0 ? probe("testAesim.py", "from aesim.simba import Design, ProjectRepository") : -1;
    // The folder is cleared before the results are judged, as both checks below return early.
    if (!probes.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(probes, ec);
    }
    if (first != 0) return fail(pythonFailed);
    if (second != 0)
        return fail("Simba library for Python was not found. You can install it by using the Python command 'pip "
                    "install aesim.simba'.");
    CString error;
    const int status = dv::ProgramRunners().Run(python, {scriptPath}, &error);
    std::error_code ec;
    // The script is deleted whether or not it succeeded; the error code keeps a failed removal
    // from throwing.
    std::filesystem::remove(scriptPath.str(), ec);
    if (status != 0)
        return fail("Failed to generate the jsimba file. Check that you have all the necessary templates on the folder "
                    "'SIMBA/Templates_DVL_PFC'.");
    return true;
}

// Reads the single string that FindSimba archived. `path` is assigned only when the read succeeds,
// and an archive that throws counts as no stored path.
bool CSimbaExporter::LoadSimbaPath(CString& path)
{
    const CString file = LocationFilePath();
    if (!dv::FileExists(file)) return false;
    try {
        CFile f;
        if (!f.Open(file, CFile::modeRead)) return false;
        CArchive ar(&f, CArchive::load);
        path = ar.ReadCString();
        return true;
    } catch (const CException&) {
        return false;
    }
}

// In the picker loop, cancelling is the one way to get false: an empty or a wrong folder shows a
// message and asks again.
bool CSimbaExporter::FindSimba(CString& path)
{
    CString candidate;
    if (LoadSimbaPath(candidate) && dv::FileExists(candidate)) {
        path = candidate;
        return true;
    }
    // A stored path may point to a file that is gone; clearing it sends the first pass straight to
    // the picker.
    candidate.Empty();
    for (;;) {
        if (!candidate.IsEmpty() && dv::FileExists(candidate)) {
            CMemFile mem;
            {
                CArchive ar(&mem, CArchive::store);
                ar << candidate;
                // Closing flushes what the archive still buffers into `mem`, which has to happen
                // before Data() is read.
                ar.Close();
            }
            // Storing is a convenience: if it fails, the path still serves this export.
            if (dv::MakeFolders(dv::FolderOf(LocationFilePath()))) dv::WriteFileSafely(LocationFilePath(), mem.Data());
            path = candidate;
            return true;
        }
        dv::FileDialogRequest request;
        request.pickFolder = true;
        request.title = "Select Simba.exe location...";
        request.initialFolder = GetExeFolder();
        CString folder;
        if (!dv::FileDialogs().Run(request, folder)) return false;
        if (folder.IsEmpty()) {
            AfxMessageBox("Error searching for Simba directory.", MB_OK | MB_ICONINFORMATION);
            continue;
        }
        const CString exe = dv::JoinPath(folder, "simba.exe");
        if (dv::FileExists(exe)) {
            // The next pass finds this candidate, stores it and returns.
            candidate = exe;
            continue;
        }
        CString message;
        message.Format("Simba wasn't found on directory %s", folder.c_str());
        AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
    }
}

bool CSimbaExporter::Export()
{
    CString chosen;
    if (!SelectFileToOpen("jsimba", "Simba files (*.jsimba)|*.jsimba||", "Selecting Simba file...", chosen)) return false;
    CString folder;
    if (!GetFolderOfPath(chosen, folder)) return false;
    const CString name = GetFileTitleOfPath(chosen);
    // With folder /d and name pfc the script is /d/pfc_main.py and the project /d/pfc_DVL.jsimba:
    // the chosen file lends its folder and name but is not the one opened.
    const CString script = folder + "/" + name + "_main.py";
    // An existing script of the user is replaced only when the user agrees.
    if (dv::FileExists(script)) {
        CString question;
        question.Format("File %s\nalready exists.\nDo you wish to overwrite it?", script.c_str());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    }
    // A copy, because MakeScript changes its argument; `script` keeps the path built from the
    // unchanged folder.
    CString scriptFolder = folder;
    if (!WriteBytes(script, MakeScript(scriptFolder, name).str())) {
        AfxMessageBox("Error. Could not create " + script + " file.");
        return false;
    }
    if (!RunScript(scriptFolder, script)) return false;
    CString simba;
    if (!FindSimba(simba)) return false;
    CString error;
    long id = 0;
    // This has to be the path that MakeScript wrote into the script, hence the folder it handed
    // back.
    if (!dv::ProgramRunners().Start(simba, {CString("-open"), scriptFolder + "/" + name + "_DVL.jsimba"}, &error, &id)) {
        AfxMessageBox("Error exporting to SIMBA.\nFailed to open the jsimba file. Check that you have SIMBA installed "
                      "correctly." + CString(kGuidance),
                      MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}
