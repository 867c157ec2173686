#pragma once
// The texts of the global export: the loop data of a loop record, its transients, its loop
// functions and the additional functions of the plant, each for one file of a set that shares a
// path prefix; which files are written follows 27 check states kept in a small settings file.
#include "platform/base/String.h"

#include <array>
#include <vector>

class CCtrolDoc;
class CDocDat;
namespace export_checks {
struct FrequencyBand;
}

struct GlobalExportChecks {
    // The boxes, in the order of their states.
    enum Box {
        kInnerLoopData, kOuterLoopData, kRefStep, kIoStep, kVinStep,
        kG, kK, kA, kKR, kR, kT, kCL,
        kOuterTF, kInnerTF,
        kGvv, kGvi, kGiLvi, kGiLio, kGiDvi, kGtvvi, kGtvio, kGtivi, kGtiio,
        kGi2viOl, kGi2vi, kZiOl, kZi,
        kBoxCount
    };
    static constexpr std::array<int, kBoxCount> kIds{1522, 1523, 1524, 1525, 1526, 1536, 1537, 1538, 1539,
                                                     1540, 1541, 1542, 1544, 1545, 1546, 1547, 1548, 1549,
                                                     1550, 1551, 1552, 1553, 1554, 1558, 1559, 1900, 1899};
    // The two groups that have their own "Check all" and "Uncheck all".
    static constexpr std::array<int, 7> kLoopFunctionBoxes{kG, kK, kA, kKR, kR, kT, kCL};
    static constexpr std::array<int, 13> kAdditionalBoxes{kGvv,  kGvi,   kGiLvi, kGiLio,  kGiDvi, kGtvvi, kGtvio,
                                                          kGtivi, kGtiio, kGi2viOl, kGi2vi, kZiOl,  kZi};
    std::array<int, kBoxCount> states{};
    // Boxes the design cannot use are disabled (and cleared).
    std::array<bool, kBoxCount> enabled{};

    // The states of a first use.
    void SetDefaults();
    bool AnyAdditional() const;
    bool NeedsBand() const { return states[kOuterTF] || states[kInnerTF] || AnyAdditional(); }
};

// The band of the function files: frequencies, point count, spacing (1 linear) and separator
// kind (1 blank, 2 comma, else tab).
struct GlobalExportBand {
    double fmin = 1;
    double fmax = 1e6;
    int points = 100;
    int spacing = 0;
    int separator = 0;
};

namespace global_export {

inline constexpr const char* kSettingsWord = "quilvanemerrowick";
// The settings file in the per-user configuration folder.
CString SettingsPath();
// The states of the file (its 24th integer when the file holds it); false, states untouched,
// for a missing file, another header word or a file that ends early.
bool LoadSettings(GlobalExportChecks& checks, const CString& path);
bool SaveSettings(const GlobalExportChecks& checks, const CString& path);
// The states as the dialog opens on them: the stored ones (or the defaults), then what the
// design cannot give is disabled and cleared; the settings file is rewritten with them.
void InitChecks(GlobalExportChecks& checks, CCtrolDoc& doc, const CString& settingsPath);

// Each builder answers false when it has nothing to write.
bool MakeLoopDataText(CCtrolDoc& doc, const char* tag, CString& text);
bool MakeTransientText(CCtrolDoc& doc, const char* tag, CString& text);
bool MakeLoopFunctionsText(CCtrolDoc& doc, CDocDat& record, const GlobalExportChecks& checks,
                           const GlobalExportBand& band, CString& text);
bool MakeAdditionalFunctionsText(CCtrolDoc& doc, const GlobalExportChecks& checks, const GlobalExportBand& band,
                                 CString& text);
// The band's frequencies.
std::vector<double> BandFrequencies(const GlobalExportBand& band);
// Copies as many values of `values` as `target` already holds.
void CopyArrayToVector(const double* values, std::vector<double>& target);

// Writes the checked files with prefix P; a file that cannot be written does not stop the
// others. Answers the paths that could not be written.
std::vector<CString> WriteFiles(CCtrolDoc& doc, const GlobalExportChecks& checks, const GlobalExportBand& band,
                                const CString& prefix);
// The message that lists them (empty when there are none).
CString UnwrittenMessage(const std::vector<CString>& paths);

// The loop-function boxes (and their two buttons) follow the outer loop's function box: usable
// exactly while it is ticked. A generic design (type 0) has no loop of its own to draw them from
// the outer loop's box, and the rule turns round.
bool LoopFunctionBoxesEnabled(int designType, bool outerFunctionsTicked);

inline constexpr const char* kBandCaption = "Transference functions exporting data...";
inline constexpr const char* kPrefixTitle = "Select folder and write prefix...";
inline constexpr const char* kLastPathKey = "GE";
// The band dialog's band: the outer loop's study range as the limits, the document's stored export
// settings held within them.
export_checks::FrequencyBand BandOf(const CCtrolDoc& doc);
// The answered band goes back into the document's export settings (the other curve exports share
// them) and becomes the function files' band.
GlobalExportBand StoreBand(CCtrolDoc& doc, const export_checks::FrequencyBand& band);

// What OK of the dialog does with the boxes read: asks for the band (when a function file is
// ticked) through the document's host and for the path prefix, writes the files, lists the ones
// that could not be written in one message, and saves the states. False when the user cancelled
// the band or the prefix: nothing written, the dialog stays open.
bool Export(CCtrolDoc& doc, const GlobalExportChecks& checks, const CString& settingsPath);

} // namespace global_export
