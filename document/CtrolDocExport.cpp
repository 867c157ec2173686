// The document's text exports: Bode tables of transfer functions, two-column waveform tables and
// transient time tables, the report written to a text file, and the coefficients the FPGA link is
// given. Each export is what follows OK of its choice dialog: the settings are stored, the file is
// chosen, the text is built in memory and written in one piece.
#include "document/CtrolDoc.h"

#include "core/FunctionCatalog.h"
#include "core/GraphicInterface.h"
#include "core/Matrix.h"
#include "core/NumericHelpers.h"
#include "libs/common/PathHelpers.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/ClassicElements.h"
#include "plants/Plant.h"
#include "platform/base/CLocale.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The "º" of the Bode headers is the Windows-1252 byte 0xBA.
constexpr const char* kPhaseTitle = "Phase(\xBA)";
constexpr const char* kTxtFilter = "Txt files (*.txt)|*.txt||";
// The .smv choice changes only the extension: the transient export builds the same tab-separated
// text for both.
constexpr const char* kTransientFilter = "Txt files (*.txt)|*.txt|Smv files (*.smv)|*.smv||";

// Separate from the rows so that a table whose grid can't be formed still goes out with its column
// titles.
void AppendBodeHeader(CString& text, const char* separator)
{
    text += "Freq(Hz)";
    text += separator;
    text += "Abs(dB)";
    text += separator;
    text += kPhaseTitle;
    text += "\r\n";
}

// The frequency vector sets the number of rows, so magnitude and phase must be at least as long as
// f; callers size them from f before the call.
void AppendBodeRows(CString& text, const std::vector<double>& f, const std::vector<double>& magnitude,
                    std::vector<double>& phase, const char* separator)
{
    // Works on the whole vector before the first row is printed and alters the caller's phase,
    // which is why that parameter alone is not const.
    UnwrapPhase(phase);
    for (size_t i = 0; i < f.size(); ++i) {
        dv::AppendG(text, f[i]);
        text += separator;
        dv::AppendG(text, magnitude[i]);
        text += separator;
        dv::AppendG(text, phase[i]);
        text += "\r\n";
    }
}

// The n grid frequencies from f1 towards fu, dividing the span in n − d steps (d 1: both ends,
// d 0: the last point one step below fu). False when no grid can be formed: fewer than two
// points, or a logarithmic grid with an end not above 0.
bool MakeGrid(double f1, double fu, int n, int spacing, int d, std::vector<double>& f)
{
    // One point with both ends included would make the number of steps 0 and the divisions below
    // would fail.
    if (n < 2)
        return false;
    f.assign(static_cast<size_t>(n), 0.0);
    // From 100 to 1000 with n = 10: d = 1 gives 9 steps of 100 and ends on 1000; d = 0 gives 10
    // steps of 90 and ends on 910.
    const double steps = n - d;
    if (spacing == 1) {
        for (int i = 0; i < n; ++i)
            f[static_cast<size_t>(i)] = f1 + i * (fu - f1) / steps;
        return true;
    }
    // Only the logarithmic grids get here, and they need the logarithm of both ends. Written as a
    // negated comparison so that a NaN is refused as well.
    if (!(f1 > 0) || !(fu > 0))
        return false;
    // The logarithmic scale always reaches the upper end, for digital functions too.
    if (spacing == 0) {
        LogSpace(f, f1, fu);
        return true;
    }
    // Spacings other than 0 and 1 are even steps of the exponent that do respect d. From 10 to
    // 1000 with n = 3: d = 1 gives 10, 100, 1000; d = 0 divides the two decades in three and gives
    // 10, about 46.4 and about 215.
    const double e1 = std::log10(f1), e2 = std::log10(fu);
    for (int i = 0; i < n; ++i)
        f[static_cast<size_t>(i)] = std::pow(10.0, e1 + i * (e2 - e1) / steps);
    return true;
}

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Writes the bytes in one piece; on failure says so and leaves any existing file as it was.
bool WriteExportBytes(const CString& path, const std::vector<std::uint8_t>& bytes)
{
    if (dv::WriteFileSafely(path, bytes))
        return true;
    CString message;
    message.Format("File\n%s\ncouldn't be exported", path.c_str());
    AfxMessageBox(message, MB_OK);
    return false;
}

} // namespace

// 1 is a space, 2 a comma, and any other value falls back to a tab. The transient tables don't
// come through here: their titles and rows have the tab written in.
const char* CCtrolDoc::ExportSeparator(int separator)
{
    return separator == 1 ? " " : separator == 2 ? "," : "\t";
}

// The bytes go out as the string holds them, without conversion, so the degree sign of the Bode
// header stays the single byte 0xBA. The report takes the other way, through ReadableTextBytes.
bool CCtrolDoc::WriteExportText(const CString& path, const CString& text)
{
    const char* p = text.c_str();
    return WriteExportBytes(path, std::vector<std::uint8_t>(p, p + text.GetLength()));
}

// Converts to UTF-8 and turns each CR LF pair into a lone LF. A CR that no LF follows is kept,
// also at the very end of the text, where the length test stops the look-ahead: "a\r\nb\r" becomes
// "a\nb\r".
std::vector<std::uint8_t> CCtrolDoc::ReadableTextBytes(const CString& text)
{
    const std::string utf8 = text.ToUtf8();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        bytes.push_back(static_cast<std::uint8_t>(utf8[i]));
    }
    return bytes;
}

bool CCtrolDoc::WriteReadableText(const CString& path, const CString& text)
{
    return WriteExportBytes(path, ReadableTextBytes(text));
}

// Returns true in every case: without a source or a usable grid the text is the header alone, and
// SaveTransferFunctionsChosen writes it like that.
bool CCtrolDoc::MakeBodeTable(int id, double f1, double f2, int n, int spacing, int separator,
                              CGraphicInterface* source, CString& text)
{
    const char* sep = ExportSeparator(separator);
    text = "";
    AppendBodeHeader(text, sep);
    std::vector<double> f;
    if (!source || !MakeGrid(f1, f2, n, spacing, 1, f))
        return true;
    // Loop functions combine several elements, so their call is handed both loop records; the
    // source's own curves need only the frequencies.
    std::vector<double> magnitude(f.size()), phase(f.size());
    if (IsLoopFunctionId(id))
        source->GetBode(id, f, magnitude, phase, &m_outerRecord, &m_innerRecord);
    else
        source->getBode(id, f, magnitude, phase);
    // Brings both vectors back to the length of f, whatever the source did to them, because
    // AppendBodeRows indexes them by f.
    magnitude.resize(f.size());
    phase.resize(f.size());
    AppendBodeRows(text, f, magnitude, phase, sep);
    return true;
}

// Returns 0 only for a name that is none of the three below; the text then already holds the
// header, so the caller must go by the result and not by the text. A grid that can't be formed
// still returns 1, with the header as the whole table.
int CCtrolDoc::GetDigitalFunctionTable(const CString& name, double f1, double f2, int n, int spacing,
                                       int separator, const CDocDat& record, CString& text)
{
    const char* sep = ExportSeparator(separator);
    text = "";
    AppendBodeHeader(text, sep);
    enum { kCompensator, kControlToOutput, kReferenceToOutput } which;
    if (name == "Digital compensator")
        which = kCompensator;
    else if (name == "Digital control to output")
        which = kControlToOutput;
    else if (name == "Digital reference to output")
        which = kReferenceToOutput;
    else
        return 0;
    // A digital response repeats itself mirrored above half the sampling frequency, so its grid
    // stops there and leaves out the end point itself.
    const bool digital = name.Left(7) == "Digital";
    // The digital parameters' sampling frequency comes first; the compensator's own m_fs stands in
    // when that one is zero, negative or NaN.
    double fs = record.m_compensator.m_digitalParams[7];
    if (!(fs > 0)) fs = record.m_compensator.m_fs;
    // With fs = 100 kHz and f2 = 1 MHz the grid is cut at 50 kHz. Five linear points from 10 kHz
    // then lie 8 kHz apart and end at 42 kHz, one step below the limit.
    const double fu = digital ? std::min(f2, fs / 2) : f2;
    std::vector<double> f;
    if (!MakeGrid(f1, fu, n, spacing, digital ? 0 : 1, f))
        return 1;
    std::vector<double> magnitude(f.size()), phase(f.size());
    for (size_t i = 0; i < f.size(); ++i) {
        switch (which) {
        case kCompensator:
            magnitude[i] = record.m_compensator.getQuantizedMagnitude(f[i]);
            phase[i] = record.m_compensator.getQuantizedPhase(f[i]);
            break;
        case kControlToOutput:
            magnitude[i] = record.GetTzModdB(f[i]);
            phase[i] = record.GetTzArg(f[i]);
            break;
        case kReferenceToOutput:
            magnitude[i] = record.GetCLzModdB(f[i]);
            phase[i] = record.GetCLzArg(f[i]);
            break;
        }
    }
    AppendBodeRows(text, f, magnitude, phase, sep);
    return 1;
}

// Builds the titles and then the rows in memory; with no rows to give, the title line remains.
CString CCtrolDoc::MakeTwoColumnText(const CString& title1, const CString& title2, int n,
                                     const std::vector<double>& times, const std::vector<double>& values,
                                     int separator)
{
    const char* sep = ExportSeparator(separator);
    CString text = title1;
    text += sep;
    text += title2;
    text += "\r\n";
    // The shortest of the three lengths wins: n = 5 with 3 times and 4 values gives 3 rows. A
    // negative n is raised to 0 before the cast, which would otherwise turn it into a huge count.
    const size_t count = std::min({static_cast<size_t>(std::max(n, 0)), times.size(), values.size()});
    for (size_t i = 0; i < count; ++i) {
        dv::AppendG(text, times[i]);
        text += sep;
        dv::AppendG(text, values[i]);
        text += "\r\n";
    }
    return text;
}

// The title joins a quantity, chosen by the outer plant, with the step's name, chosen by kind. In
// a double loop or PFC, kinds 0 to 2 read as voltage and 3 to 5 as current, so kind 3 gives
// "Io(A)_for_Reference_step_(inner_loop)". On false the text holds just this title line, and the
// caller must not write it.
bool CCtrolDoc::GetTransientTable(const CMatrix& table, double shift, int step, int kind, CString& text)
{
    static constexpr const char* kVoltage = "Time\tVo(V)_for_";
    static constexpr const char* kCurrent = "Time\tIo(A)_for_";
    const char* first = "";
    if (CPlant* plant = m_outerRecord.GetPlant()) {
        if (plant->IsVoltageLoop())
            first = kVoltage;
        else if (plant->IsCurrentLoop())
            first = kCurrent;
        else if (plant->IsDoubleLoop() || plant->IsPFC())
            first = kind >= 0 && kind <= 2 ? kVoltage : kind >= 3 && kind <= 5 ? kCurrent : "";
        else {
            const int userKind = plant->GetUserPlantKind();
            first = userKind == 1 ? kVoltage : userKind == 2 ? kCurrent : "";
        }
    }
    // Indexed by kind, so the order must stay that of cases 0 to 5 in GetTransientSource.
    static constexpr const char* kSecond[] = {"Reference_step",
                                              "Output_current_step",
                                              "Input_voltage_step",
                                              "Reference_step_(inner_loop)",
                                              "Output_current_step_(inner_loop)",
                                              "Input_voltage_step_(inner_loop)"};
    text = first;
    text += kind >= 0 && kind <= 5 ? kSecond[kind] : "Time\tAmplitude";
    text += "\r\n";
    // A step below 1 would never advance through the rows.
    if (table.GetRowCount() < 1 || table.GetColumnCount() < 2 || step < 1)
        return false;
    // A wide index: a huge step must not wrap around.
    for (long long i = 0; i < table.GetRowCount(); i += step) {
        // The index is below the row count here, so narrowing it back to int loses nothing. Step
        // counts rows, not time: 10 rows with a step of 4 give rows 0, 4 and 8.
        const double* row = table[static_cast<int>(i)];
        dv::AppendG(text, shift + row[0]);
        text += "\t";
        dv::AppendG(text, row[1]);
        text += "\r\n";
    }
    return true;
}

// Lists the active loop's plant first, then copies of its sensor, compensator and modulator. The
// plant stays the record's, while the copies belong to `owned`, which the caller must keep as long
// as it uses the returned pointers. An entry may be null, so users of the list test each one.
// Without an active record both lists come back empty.
std::vector<CGraphicInterface*> CCtrolDoc::GetTransferFunctionSources(std::vector<std::unique_ptr<CGraphicInterface>>& owned)
{
    std::vector<CGraphicInterface*> sources;
    owned.clear();
    CDocDat* record = GetActiveDocDat();
    if (!record)
        return sources;
    sources.push_back(record->GetPlant());
    std::unique_ptr<CGraphicInterface> sensor = CloneSensor(record->m_sensor);
    std::unique_ptr<CGraphicInterface> compensator = CloneCompensatorOld(record->m_compensator);
    std::unique_ptr<CGraphicInterface> modulator = CloneModulatorOld(record->m_modulator);
    for (auto* copy : {&sensor, &compensator, &modulator}) {
        // The raw pointer is taken before the move empties the local one; the object itself stays
        // where it is, so the pointer remains good.
        sources.push_back(copy->get());
        owned.push_back(std::move(*copy));
    }
    return sources;
}

// The choice is stored before the file is asked for, so cancelling the file dialog still keeps the
// settings.
bool CCtrolDoc::SaveTransferFunctionsChosen(const std::vector<CGraphicInterface*>& sources,
                                            const BodeExportChoice& choice)
{
    m_exportPoints = choice.points;
    m_exportSpacing = choice.spacing;
    m_exportFmin = choice.fmin;
    m_exportFmax = choice.fmax;
    m_exportSeparator = choice.separator;
    CString path;
    if (!SelectFileToSave("txt", kTxtFilter, "Saving transfer function...", path))
        return false;
    // First pass: a source that has the function among its own curves. The order of the list
    // decides when several have it.
    CGraphicInterface* source = nullptr;
    for (CGraphicInterface* candidate : sources)
        if (candidate && Contains(candidate->GetCurveIds(), choice.functionId)) {
            source = candidate;
            break;
        }
    // Loop curves are searched only when no source claimed the id as its own. If this finds
    // nothing either, the source stays null and the file gets only the header.
    if (!source)
        for (CGraphicInterface* candidate : sources)
            if (candidate && Contains(candidate->GetLoopCurveIds(), choice.functionId)) {
                source = candidate;
                break;
            }
    CString text;
    MakeBodeTable(choice.functionId, m_exportFmin, m_exportFmax, m_exportPoints, m_exportSpacing,
                  m_exportSeparator, source, text);
    return WriteExportText(path, text);
}

bool CCtrolDoc::ExportDigitalFunctionChosen(const CString& name, const CDocDat& record, const BodeExportChoice& choice)
{
    m_exportPoints = choice.points;
    m_exportSpacing = choice.spacing;
    m_exportFmin = choice.fmin;
    m_exportFmax = choice.fmax;
    m_exportSeparator = choice.separator;
    CString path;
    if (!SelectFileToSave("txt", kTxtFilter, "Saving transfer function...", path))
        return false;
    CString text;
    // An unknown name ends the export after the file was chosen but before anything is written to
    // it.
    if (!GetDigitalFunctionTable(name, m_exportFmin, m_exportFmax, m_exportPoints, m_exportSpacing,
                                 m_exportSeparator, record, text))
        return false;
    return WriteExportText(path, text);
}

bool CCtrolDoc::SaveWaveformsChosen(CGraphicInterface* source, const WaveformExportChoice& choice)
{
    // A source may dictate its number of points; 0 means that the typed count applies. A dictated
    // count is used for this export but not stored, so the user's own number survives for the next
    // one.
    const int fixed = source ? source->GetTimePointCount() : 0;
    m_exportTimeShift = choice.timeShift;
    if (fixed == 0)
        m_exportPoints = choice.points;
    m_exportSeparator = choice.separator;
    if (!source)
        return false;
    // The count is typed by the user: keep a negative one from sizing the vectors.
    const int n = std::max(fixed != 0 ? fixed : m_exportPoints, 0);
    std::vector<double> times(static_cast<size_t>(n)), values(static_cast<size_t>(n));
    // The time base must be filled first, since the waveform is computed at these times.
    source->GetTimeBase(times);
    // Ids up to 89 are filled from the source alone; higher ones are also handed both loop
    // records.
    if (choice.functionId <= 89)
        source->FillWaveform(choice.functionId, times, values, nullptr);
    else
        source->FillWaveformWithDesign(choice.functionId, times, values, &m_outerRecord, &m_innerRecord);
    // The source is handed the vectors themselves, so their length is restored before they are
    // paired.
    times.resize(static_cast<size_t>(n));
    values.resize(static_cast<size_t>(n));
    // Shifted only after the values are computed: the offset moves the printed times, not the
    // points where the waveform is evaluated.
    for (double& t : times)
        t += m_exportTimeShift;
    CString path;
    if (!SelectFileToSave("txt", kTxtFilter, "Saving waveform...", path))
        return false;
    return WriteExportText(path,
                           MakeTwoColumnText(choice.title1, choice.title2, n, times, values, m_exportSeparator));
}

// Kinds 0 to 2 are the outer record's step responses and 3 to 5 the inner one's, taken as they
// stand; an empty one is refused later, by GetTransientTable. Kinds 6 and 7 are sampled here on
// demand, and false means there was nothing to sample.
bool CCtrolDoc::GetTransientSource(int kind, CMatrix& table)
{
    constexpr int kRows = 512;
    switch (kind) {
    case 0: table = m_outerRecord.m_refStep; return true;
    case 1: table = m_outerRecord.m_ioStep; return true;
    case 2: table = m_outerRecord.m_vinStep; return true;
    case 3: table = m_innerRecord.m_refStep; return true;
    case 4: table = m_innerRecord.m_ioStep; return true;
    case 5: table = m_innerRecord.m_vinStep; return true;
    case 6: {
        // Two line periods; without a line frequency there is no line current to sample.
        const double omega = m_outerRecord.m_values.pfcLine[DocDatValues::kPfcOmega];
        if (omega == 0 || !std::isfinite(omega))
            return false;
        // 512 points have 511 intervals, so the last sample falls on the end of the second period.
        // At 50 Hz, omega is about 314.16, the span 40 ms and the step about 78.3 µs.
        const double step = 2.0 * (2.0 * std::numbers::pi / omega) / (kRows - 1);
        table.Allocate(kRows, 2);
        double t = 0.0;
        for (int i = 0; i < kRows; ++i) {
            if (i > 0)
                t += step;
            table[i][0] = t;
            table[i][1] = m_outerRecord.GetLineCurrent(t);
        }
        return true;
    }
    case 7: {
        // The plant of the inner loop supplies both time base and waveform, so without one there
        // is nothing to export.
        CPlant* plant = m_innerRecord.GetPlant();
        if (!plant)
            return false;
        std::vector<double> times(kRows), values(kRows);
        plant->GetDesignTimeBase(times);
        plant->FillWaveformWithDesign(104, times, values, &m_outerRecord, &m_innerRecord);
        table.Allocate(kRows, 2);
        for (int i = 0; i < kRows; ++i) {
            // The plant may leave the vectors at another length: missing entries become 0 and
            // surplus ones are dropped, keeping the table at 512 rows.
            table[i][0] = i < static_cast<int>(times.size()) ? times[static_cast<size_t>(i)] : 0.0;
            table[i][1] = i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : 0.0;
        }
        return true;
    }
    default: return false;
    }
}

// The source is fetched first, so a kind with no data changes nothing. The two texts are
// remembered before they are read, so even one that isn't a number is kept; the export then ends
// before the file dialog.
bool CCtrolDoc::ExportTransientChosen(int kind, const CString& offsetText, const CString& scaleText)
{
    CMatrix table;
    if (!GetTransientSource(kind, table))
        return false;
    m_transientOffsetText = offsetText;
    m_transientScaleText = scaleText;
    double shift = 0.0, scale = 0.0;
    if (!ElectToNumb(offsetText, shift) || !ElectToNumb(scaleText, scale))
        return false;
    // Truncated toward zero; a value outside the int range becomes INT32_MIN and is refused below.
    const int step = TruncToInt32(scale);
    CString path;
    if (!SelectFileToSave("txt,smv", kTransientFilter, "Saving transient function...", path))
        return false;
    CString text;
    if (!GetTransientTable(table, shift, step, kind, text))
        return false;
    if (!WriteExportText(path, text))
        return false;
    AfxMessageBox(kind == 6   ? "Line current was successfully exported"
                  : kind == 7 ? "Internal compensator output was successfully exported"
                              : "Transient was successfully exported",
                  MB_OK | MB_ICONINFORMATION);
    return true;
}

// The path is asked first, so a cancelled dialog doesn't build the report.
bool CCtrolDoc::OnReportToTextFile()
{
    CString path;
    if (!SelectFileToSave("txt", kTxtFilter, "Saving report...", path))
        return false;
    CString text;
    GetFullReportText(text);
    return WriteReadableText(path, text);
}

bool CCtrolDoc::OnReportToNotepad()
{
    CString path;
    // Fills in the path that the next call opens, so a failed write leaves nothing to show.
    if (!WriteReportFile(path))
        return false;
    return ShowTextFile(path) != FALSE;
}

// Reads the outer loop's compensator whichever loop is active. The result is cleared first, so on
// false it carries only the type and, if there is a plant, the output voltage, with no
// coefficients from an earlier call.
bool CCtrolDoc::GetFpgaCoefficients(FpgaCoefficients& out)
{
    const CMetaFunci& c = m_outerRecord.m_compensator;
    out = FpgaCoefficients{};
    out.type = c.m_type;
    if (CPlant* plant = m_outerRecord.GetPlant())
        out.outputVoltage = plant->GetParamA();
    if (c.m_type == 4) {
        for (int i = 0; i < 4; ++i) {
            // The b coefficients take slots 0 to 3 and the a coefficients slots 4 to 7.
            out.coefficients[static_cast<size_t>(i)] = c.m_qb[i];
            out.coefficients[static_cast<size_t>(i + 4)] = c.m_qa[i];
        }
        out.samplingFrequency = c.m_fs;
        return true;
    }
    if (c.m_type == 56 || c.m_type == 57) {
        const CDigitalCompAlgor& d = c.m_digitalComp;
        // Same two groups of four, but these types have three coefficients each, so slots 0 and 4
        // are filled with 0.
        out.coefficients = {0.0, d.b0, d.b1, d.b2, 0.0, d.a0, d.a1, d.a2};
        out.samplingFrequency = d.Fsamp;
        return true;
    }
    return false;
}
