#pragma once
// Process-wide values shared by the shell and the design code: the program version and its
// texts, the window-organisation options, the status-bar values, the data of a request handed
// over by the circuit simulator, and the format version of the document being read. They live
// for the whole process, are not saved here and are touched by the main thread only.
//
// The functions that reach the main window (GetMainFrame, GetActiveChildFrame,
// GetMainFrameWorkArea, MoveMainFrame) and the main menu object live with the main frame.
#include "platform/base/String.h"

#include <limits>

namespace loop_analysis {
struct LoopAnalysis;
}

constexpr int kVersionMajor = 2024;
constexpr int kVersionMinor = 1;
constexpr int kVersionPatch = 0;

// A status value equal to this marker shows an empty pane.
constexpr double kStatusNoValue = -51235.895;
// A status value equal to this marker (a gain margin of a loop whose phase never reaches −180°)
// shows that the value has no bound.
constexpr double kStatusUnbounded = std::numeric_limits<double>::infinity();
// A gain-margin status equal to this marker (the loop's closed loop is unstable) shows that the
// figure does not apply.
constexpr double kStatusUnstableLoop = -std::numeric_limits<double>::infinity();

// "2024.1.0", "2024.1" and "Dravoline 2024.1.0 (Linux x86_64)", the last naming the system and
// machine the program runs on (GetPlatformText).
CString GetVersionText();
CString GetVersionShort();
CString GetPlatformText();
CString GetProductVersionText();
// Name of the version file on the download server.
CString GetVersionFileName();
// "https://" + host + "/downloads/Dravoline_installer" + "/": the base of every download.
CString GetDownloadUrl();
// The download host in force: the setting of the update server (core/UpdateHost.h) puts it here;
// the reserved name until one is set.
CString GetDownloadHost();
void SetDownloadHost(const CString& host);

int GetOrganizeOnLoad();
void SetOrganizeOnLoad(int value);
int GetOrganizeOnChange();
void SetOrganizeOnChange(int value);

double GetStatusFc();
void SetStatusFc(double value);
double GetStatusPhM();
void SetStatusPhM(double value);
double GetStatusGM();
void SetStatusGM(double value);
double GetStatusAtt();
void SetStatusAtt(double value);
// The crossover, phase margin and gain margin of an analysed loop as the status bar tells them:
// the 0 dB crossing of least margin (the phase followed up from 0 Hz) and the phase margin there,
// nothing when it never crosses; the gain margin of the phase crossing nearest 0 dB, unbounded
// when the phase never reaches -180 degrees, not applying to an unstable loop.
void SetStatusLoop(const loop_analysis::LoopAnalysis& analysis);
// A warning about the loop the figures are of, which the status bar shows in red where it says it
// is ready (a loop that crosses 0 dB beyond half the switching frequency); empty for none.
CString GetStatusNote();
void SetStatusNote(const CString& note);

// The status bar's four figures kept while loop records that are not the design on view are
// copied or designed (a design point's setters tell the status bar): put back when this goes.
class StatusFiguresKept {
public:
    StatusFiguresKept();
    ~StatusFiguresKept();
    StatusFiguresKept(const StatusFiguresKept&) = delete;
    StatusFiguresKept& operator=(const StatusFiguresKept&) = delete;

private:
    double m_fc, m_phM, m_gm, m_att;
};

int GetInteractiveStart();
void SetInteractiveStart(int value);

// Data of the last request of the circuit simulator.
int GetZeltTfKind(); // 0 none, 1 voltage mode, 2 current mode
void SetZeltTfKind(int kind);
int GetZeltRequestCount();
void SetZeltRequestCount(int count);
int GetZeltRequestPending();
void SetZeltRequestPending(int pending);
double GetZeltFsw();
void SetZeltFsw(double fsw);
double GetZeltOutputValue();
void SetZeltOutputValue(double value);
CString GetZeltDataFile();
void SetZeltDataFile(const CString& path);

CString GetCmdLineFileName();
void SetCmdLineFileName(const CString& name);

// Ids of the two messages exchanged with the simulator; set when they are registered.
unsigned int GetZeltDravolineMsg();
unsigned int GetDravolineZeltMsg();
void SetZeltMessageIds(unsigned int fromSimulator, unsigned int toSimulator);
