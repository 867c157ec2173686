#include "core/AppState.h"

#include "core/LoopAnalysis.h"
#include "core/UpdateHost.h"

#include <cmath>
#include <sys/utsname.h>

namespace {

struct AppState {
    int organizeOnLoad = 0;
    int organizeOnChange = 0;
    double statusFc = 0.0;
    double statusPhM = 0.0;
    double statusGM = 0.0;
    double statusAtt = 0.0;
    CString statusNote;
    int interactiveStart = 0;
    int zeltTfKind = 0;
    int zeltRequestCount = 0;
    int zeltRequestPending = 0;
    double zeltFsw = 0.0;
    double zeltOutputValue = 0.0;
    CString zeltDataFile;
    CString cmdLineFileName;
    unsigned int zeltDravolineMsg = 0;
    unsigned int dravolineZeltMsg = 0;
    CString downloadHost = kReservedUpdateHost; // until the settings name one
};

AppState& state()
{
    static AppState s;
    return s;
}

} // namespace

CString GetVersionText()
{
    CString s;
    s.Format("%d.%d.%d", kVersionMajor, kVersionMinor, kVersionPatch);
    return s;
}

CString GetVersionShort()
{
    CString s;
    s.Format("%d.%d", kVersionMajor, kVersionMinor);
    return s;
}

CString GetPlatformText()
{
    // The system and machine the program runs on, as the kernel names them ("Linux x86_64").
    utsname names{};
    if (uname(&names) != 0) return CString("Linux");
    return CString(names.sysname) + " " + names.machine;
}

CString GetProductVersionText()
{
    return CString("Dravoline ") + GetVersionText() + " (" + GetPlatformText() + ")";
}

CString GetVersionFileName() { return CString("DravolineVersion.txt"); }

CString GetDownloadUrl()
{
    return CString("https://") + state().downloadHost + "/downloads/Dravoline_installer" + "/";
}

CString GetDownloadHost() { return state().downloadHost; }
void SetDownloadHost(const CString& host) { state().downloadHost = host; }

int GetOrganizeOnLoad() { return state().organizeOnLoad; }
void SetOrganizeOnLoad(int value) { state().organizeOnLoad = value; }
int GetOrganizeOnChange() { return state().organizeOnChange; }
void SetOrganizeOnChange(int value) { state().organizeOnChange = value; }


double GetStatusFc() { return state().statusFc; }
void SetStatusFc(double value) { state().statusFc = value; }
double GetStatusPhM() { return state().statusPhM; }
void SetStatusPhM(double value) { state().statusPhM = value; }
double GetStatusGM() { return state().statusGM; }
void SetStatusGM(double value) { state().statusGM = value; }
double GetStatusAtt() { return state().statusAtt; }
void SetStatusAtt(double value) { state().statusAtt = value; }
CString GetStatusNote() { return state().statusNote; }
void SetStatusNote(const CString& note) { state().statusNote = note; }

void SetStatusLoop(const loop_analysis::LoopAnalysis& a)
{
    double fc = kStatusNoValue, phM = kStatusNoValue, gm = kStatusUnbounded;
    if (!a.crossings.empty()) {
        fc = a.Least().Fc;
        phM = a.Least().PhM;
    }
    if (std::isfinite(a.gmLevelDb)) gm = -a.gmLevelDb;
    if (!a.Stable()) gm = kStatusUnstableLoop;
    SetStatusFc(fc);
    SetStatusPhM(phM);
    SetStatusGM(gm);
}

StatusFiguresKept::StatusFiguresKept()
    : m_fc(GetStatusFc()), m_phM(GetStatusPhM()), m_gm(GetStatusGM()), m_att(GetStatusAtt())
{
}

StatusFiguresKept::~StatusFiguresKept()
{
    SetStatusFc(m_fc);
    SetStatusPhM(m_phM);
    SetStatusGM(m_gm);
    SetStatusAtt(m_att);
}

int GetInteractiveStart() { return state().interactiveStart; }
void SetInteractiveStart(int value) { state().interactiveStart = value; }

int GetZeltTfKind() { return state().zeltTfKind; }
void SetZeltTfKind(int kind) { state().zeltTfKind = kind; }
int GetZeltRequestCount() { return state().zeltRequestCount; }
void SetZeltRequestCount(int count) { state().zeltRequestCount = count; }
int GetZeltRequestPending() { return state().zeltRequestPending; }
void SetZeltRequestPending(int pending) { state().zeltRequestPending = pending; }
double GetZeltFsw() { return state().zeltFsw; }
void SetZeltFsw(double fsw) { state().zeltFsw = fsw; }
double GetZeltOutputValue() { return state().zeltOutputValue; }
void SetZeltOutputValue(double value) { state().zeltOutputValue = value; }
CString GetZeltDataFile() { return state().zeltDataFile; }
void SetZeltDataFile(const CString& path) { state().zeltDataFile = path; }

CString GetCmdLineFileName() { return state().cmdLineFileName; }
void SetCmdLineFileName(const CString& name) { state().cmdLineFileName = name; }

unsigned int GetZeltDravolineMsg() { return state().zeltDravolineMsg; }
unsigned int GetDravolineZeltMsg() { return state().dravolineZeltMsg; }
void SetZeltMessageIds(unsigned int fromSimulator, unsigned int toSimulator)
{
    state().zeltDravolineMsg = fromSimulator;
    state().dravolineZeltMsg = toSimulator;
}
