/*
 * Builds the text of each export file in memory and writes it only when its builder answers that
 * there is something to give. WriteFiles drives this: it tests the check states, lets a builder
 * fill one shared text, and collects the paths whose write failed. The function files take their
 * frequencies from BandFrequencies and their curves from the plant or the loop record, and
 * FunctionTable lays both out as columns. The check states live in a small archive file;
 * InitChecks loads them, clears what the design cannot use and saves them again.
 */
#include "export/GlobalExportTexts.h"

#include "core/NumericHelpers.h"
#include "document/CtrolDoc.h"
#include "libs/common/PathHelpers.h"
#include "document/ReportValues.h"
#include "document/ZeltTexts.h"
#include "plants/Plant.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/Paths.h"
#include "platform/base/SafeWrite.h"

#include <cmath>
#include <cstdint>

namespace rv = report_values;
using C = GlobalExportChecks;

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr double kTwoPi = 6.283185307179586;
// The boxes kept in the settings file, in its order; the other three start cleared each time.
constexpr std::array<int, 24> kStored{C::kInnerLoopData, C::kOuterLoopData, C::kRefStep, C::kIoStep, C::kVinStep,
                                      C::kG, C::kK, C::kA, C::kKR, C::kR, C::kT, C::kCL, C::kOuterTF, C::kInnerTF,
                                      C::kGvv, C::kGvi, C::kGiLvi, C::kGiLio, C::kGiDvi, C::kGtvvi, C::kGtvio,
                                      C::kGtivi, C::kGtiio, C::kZi};

// %g keeps six significant digits and drops trailing zeros, so 1234567 comes out as 1.23457e+06
// and 50 as 50.
CString G(double value)
{
    CString text;
    text.Format("%g", value);
    return text;
}
// For fields that are whole numbers, such as types and counts. The conversion is needed because %d
// must be given an int; passing the double itself would be undefined.
CString D(double value)
{
    CString text;
    text.Format("%d", TruncToInt32(value));
    return text;
}

// The string's bytes go to the writer one for one, so the CR LF ends and the single-byte degree
// sign (0xBA) are not re-encoded here.
bool WriteText(const CString& path, const CString& text)
{
    const std::string& bytes = text.str();
    return dv::WriteFileSafely(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// The columns of a function file: names and, per frequency, magnitude (dB) and unwrapped phase.
struct Column {
    const char* magnitudeName;
    const char* phaseName;
    // One value per frequency in both vectors. FunctionTable indexes them without a check, so a
    // shorter one would be read past its end.
    std::vector<double> magnitude;
    std::vector<double> phase;
};

// Gives a header line, then one line per frequency with a magnitude and phase pair for each
// column. The columns are not const because their phases are unwrapped in place before printing.
// With a comma as separator and one column the header reads Freq(Hz),Gmod(dB),Garg(º).
CString FunctionTable(const std::vector<double>& f, std::vector<Column>& columns, int separator)
{
    const char* sep = CCtrolDoc::ExportSeparator(separator);
    CString text("Freq(Hz)");
    for (Column& c : columns) {
        text += CString(sep) + c.magnitudeName + sep + c.phaseName;
        UnwrapPhase(c.phase);
    }
    text += kCrLf;
    for (size_t i = 0; i < f.size(); ++i) {
        text += G(f[i]);
        for (const Column& c : columns) text += CString(sep) + G(c.magnitude[i]) + sep + G(c.phase[i]);
        text += kCrLf;
    }
    return text;
}

} // namespace

// A first use ticks the outer loop's data, its transients and all of its loop functions; the inner
// loop and the additional functions stay cleared.
void GlobalExportChecks::SetDefaults()
{
    states.fill(0);
    for (int box : {kOuterLoopData, kRefStep, kIoStep, kVinStep, kG, kK, kA, kKR, kR, kT, kCL, kOuterTF})
        states[box] = 1;
}

bool GlobalExportChecks::AnyAdditional() const
{
    for (int box : kAdditionalBoxes)
        if (states[box]) return true;
    return false;
}

namespace global_export {

CString SettingsPath() { return dv::JoinPath(dv::ConfigFolder(), "DVLGlobalExp.cfg"); }

// Reads into a copy of the states and assigns it only at the end, so a file that breaks off
// halfway changes nothing. Boxes outside kStored keep the caller's values.
bool LoadSettings(GlobalExportChecks& checks, const CString& path)
{
    if (!dv::FileExists(path)) return false;
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead)) return false;
        CArchive ar(&file, CArchive::load);
        const CString word = ar.ReadCString();
        // Compares 17 characters, the length of kSettingsWord, so a longer word that begins with
        // it passes too. Changing the word's length means changing this number.
        if (word.Left(17) != kSettingsWord) return false;
        std::array<int, GlobalExportChecks::kBoxCount> states = checks.states;
        // These 23 values are required: running out of data here throws to the outer catch and the
        // whole file is refused.
        for (size_t i = 0; i < 23; ++i) {
            std::int32_t value = 0;
            ar >> value;
            states[kStored[i]] = value;
        }
        // The last state came later: a file without it leaves the box cleared.
        states[GlobalExportChecks::kZi] = 0;
        // The inner try keeps an end of file at this one value from reaching the outer catch,
        // which would throw away the 23 states already read.
        try {
            std::int32_t value = 0;
            ar >> value;
            states[GlobalExportChecks::kZi] = value;
        } catch (const CException&) {
        }
        checks.states = states;
        return true;
    } catch (const CException&) {
        return false;
    }
}

// The archive is built in memory first, so the file is written in one go from finished bytes. The
// order of kStored is the file format: moving an entry would make existing files load into the
// wrong boxes.
bool SaveSettings(const GlobalExportChecks& checks, const CString& path)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar << CString(kSettingsWord);
        for (int box : kStored) ar << static_cast<std::int32_t>(checks.states[box]);
        // The archive buffers its output, so it must be closed before mem.Data() is taken below,
        // or the last bytes could be absent.
        ar.Close();
    }
    if (!dv::MakeFolders(dv::FolderOf(path))) return false;
    return dv::WriteFileSafely(path, mem.Data());
}

// The order matters: load or default the states, enable everything, then switch off. As the result
// is saved, a stored box cleared for one design also opens cleared for a later design that could
// use it.
void InitChecks(GlobalExportChecks& checks, CCtrolDoc& doc, const CString& settingsPath)
{
    if (!LoadSettings(checks, settingsPath)) checks.SetDefaults();
    checks.enabled.fill(true);
    const auto off = [&](int box) {
        checks.enabled[box] = false;
        checks.states[box] = 0;
    };
    if (doc.m_designType == CCtrolDoc::kDesignSingleLoop) {
        off(GlobalExportChecks::kInnerLoopData);
        off(GlobalExportChecks::kInnerTF);
    }
    const DocDatValues& v = doc.m_outerRecord.m_values;
    if (!v.refStepEnable) off(GlobalExportChecks::kRefStep);
    if (!v.ioStepEnable) off(GlobalExportChecks::kIoStep);
    if (!v.vinStepEnable) off(GlobalExportChecks::kVinStep);
    SaveSettings(checks, settingsPath);
}

// The file has no labels: a value is known only by its line, so every branch must add exactly one
// line, with "0" or a filler where nothing applies. That gives 49 lines for any plant or sensor.
// `text` is touched only once all of them are collected.
bool MakeLoopDataText(CCtrolDoc& doc, const char* tag, CString& text)
{
    // The tag is wrapped in a CString because == on two char pointers would compare addresses, not
    // characters.
    const bool outer = CString(tag) == "OUTERLOOP";
    if (!outer && CString(tag) != "INNERLOOP") return false;
    const CDocDat& r = outer ? doc.m_outerRecord : doc.m_innerRecord;
    const CPlant* plant = r.GetPlant();
    if (!plant) return false;
    const CMetaFunci& s = r.m_sensor;
    const CMetaFunci& c = r.m_compensator;
    const Ccc& cc = r.m_ccc;
    const CDat& point = r.m_dat;
    std::vector<CString> lines;
    lines.push_back(G(point.fmin));
    lines.push_back(G(point.fmax));
    lines.push_back(G(point.getFc()));
    lines.push_back(G(point.getPhM()));
    lines.push_back(D(plant->m_type));
    for (double v : {plant->m_R, plant->m_L, plant->m_RL, plant->m_C, plant->m_Rc, plant->GetParamB(), plant->GetParamA(),
                     plant->m_Fsw})
        lines.push_back(G(v));
    lines.push_back(D(plant->m_mode));
    lines.push_back(G(plant->GetParamC()));
    lines.push_back(G(zelt_text::LoopCurrent(*plant)));
    lines.push_back(G(plant->GetParamE()));
    lines.push_back(D(s.m_type));
    lines.push_back(G(s.m_sensorGain));
    // Only sensor types 21 and 50 supply their own value; the others print the filler 1e+20.
    double tau = 1e20;
    if (s.m_type == 21 || s.m_type == 50) tau = s.m_sensorTau;
    lines.push_back(G(tau));
    for (double v : {rv::DividerUpper(s), rv::DividerLower(s), rv::DividerUpperPower(s), rv::DividerLowerPower(s)})
        lines.push_back(G(v));
    lines.push_back(D(c.m_type));
    lines.push_back(G(rv::ConstantGain(r.m_modulator)));
    lines.push_back(G(cc.R11));
    // One line whose source depends on the sensor type: 18 and 50 give the sensor's auxiliary
    // value, 19 the compensator's reference, the rest 0.
    if (s.m_type == 18 || s.m_type == 50) lines.push_back(G(s.m_aux));
    else if (s.m_type == 19) lines.push_back(G(rv::CompensatorReference(c)));
    else lines.push_back("0");
    for (double v : {cc.R1, cc.R2, cc.Rar, cc.C1, cc.C2, cc.C3, cc.fz1, cc.fz2, cc.fp1, cc.fp2, cc.fi})
        lines.push_back(G(v));
    lines.push_back(G(rv::CarrierPeak(c)));
    lines.push_back(G(rv::CarrierValley(c)));
    lines.push_back(G(rv::CarrierRiseTime(c)));
    lines.push_back(G(r.m_values.phaseCrossover));
    lines.push_back(G(r.m_values.gainMargin));
    lines.push_back(G(point.getAttenuationFsw()));
    // The transient settings are the outer loop's for both files.
    const DocDatValues& ov = doc.m_outerRecord.m_values;
    const double n = ov.transientPoints;
    const double span = ov.transientBandwidth;
    // n is a double, so nothing here is an integer division. With 100 points and a bandwidth of
    // 1000 it gives 100 / (101 · 2 · 1000) = 0.00049505; a zero bandwidth gives 0 instead of a
    // division by zero.
    lines.push_back(G(span != 0 ? n / ((n + 1) * 2 * span) : 0.0));
    lines.push_back(D(n));
    lines.push_back(G(0.001));
    // The plant's m_Nt is printed only for a flyback or forward that is not PCMC; otherwise "0"
    // holds the line's place.
    const bool turns = (plant->IsFlyback() || plant->IsForward()) && !plant->IsPCMC();
    lines.push_back(turns ? G(plant->m_Nt) : CString("0"));
    text.Empty();
    for (const CString& line : lines) text += line + kCrLf;
    return true;
}

// Takes its curves from the outer record alone. An unknown tag, an empty matrix or one with fewer
// than the two columns read below answers false and leaves `text` as it was.
bool MakeTransientText(CCtrolDoc& doc, const char* tag, CString& text)
{
    CDocDat& r = doc.m_outerRecord;
    const CString t(tag);
    CMatrix* m = nullptr;
    if (t == "REF_STEP") m = &r.m_refStep;
    else if (t == "IOC_STEP") m = &r.m_ioStep;
    else if (t == "VIN_STEP") m = &r.m_vinStep;
    if (!m || m->GetRowCount() < 1 || m->GetColumnCount() < 2) return false;
    const int n = m->GetRowCount();
    CString head;
    // The first line holds the row count twice, so 200 rows give 200, a tab and 200.
    head.Format("%d\t%d", n, n);
    text = head + kCrLf;
    double** rows = m->GetRows();
    for (int i = 0; i < n; ++i) {
        CString line;
        // Fixed notation with eight decimals: columns line up, but a value smaller than 5e-9
        // prints as zero.
        line.Format("%12.8f\t%12.8f", rows[i][0], rows[i][1]);
        text += line + kCrLf;
    }
    return true;
}

// Both ends are included. Four points from 10 to 100 in linear spacing give 10, 40, 70, 100; four
// from 1 to 1000 in logarithmic spacing give 1, 10, 100, 1000. One point gives fmin alone, which
// avoids dividing by n - 1 = 0, and a count of zero or less gives an empty vector. Logarithmic
// spacing needs both limits above zero.
std::vector<double> BandFrequencies(const GlobalExportBand& band)
{
    const int n = band.points;
    std::vector<double> f(n > 0 ? n : 0);
    if (n == 1) f[0] = band.fmin;
    if (n < 2) return f;
    for (int j = 0; j < n; ++j) {
        if (band.spacing == 1) {
            f[j] = band.fmin + j * (band.fmax - band.fmin) / (n - 1);
        } else {
            const double a = std::log10(band.fmin), b = std::log10(band.fmax);
            f[j] = std::pow(10.0, a + j * (b - a) / (n - 1));
        }
    }
    return f;
}

// The target must be sized beforehand, and `values` must point to at least that many numbers, as
// its length cannot be checked here.
void CopyArrayToVector(const double* values, std::vector<double>& target)
{
    for (size_t i = 0; i < target.size(); ++i) target[i] = values[i];
}

bool MakeLoopFunctionsText(CCtrolDoc& doc, CDocDat& record, const GlobalExportChecks& checks,
                           const GlobalExportBand& band, CString& text)
{
    CPlant* plant = record.GetPlant();
    // A loop without a plant (the inner loop of a single loop) has no functions to give.
    if (!plant || plant->IsEmpty()) return false;
    const std::vector<double> f = BandFrequencies(band);
    // The other loop is found by address, so `record` must be one of the document's own two
    // records. A copy of the outer record would be taken for the inner one.
    CDocDat* other = &record == &doc.m_outerRecord ? &doc.m_innerRecord : &doc.m_outerRecord;
    std::vector<Column> columns;
    // The two calls differ only in the case of their first letter: GetBode also receives both loop
    // records, getBode works from the plant alone.
    const auto plantCurve = [&](const char* m, const char* p, int id, bool withRecords) {
        Column c{m, p, {}, {}};
        if (withRecords) plant->GetBode(id, f, c.magnitude, c.phase, &record, other);
        else plant->getBode(id, f, c.magnitude, c.phase);
        // Brings both vectors to the length FunctionTable indexes; values the plant did not
        // deliver become 0.
        c.magnitude.resize(f.size());
        c.phase.resize(f.size());
        columns.push_back(std::move(c));
    };
    // For curves the record computes itself: the two member pointers pick the magnitude and phase
    // functions, which are called once per frequency.
    const auto recordCurve = [&](const char* m, const char* p, double (CDocDat::*mag)(double) const,
                                 double (CDocDat::*arg)(double) const) {
        Column c{m, p, {}, {}};
        for (double x : f) {
            c.magnitude.push_back((record.*mag)(x));
            c.phase.push_back((record.*arg)(x));
        }
        columns.push_back(std::move(c));
    };
    using S = GlobalExportChecks;
    if (checks.states[S::kG]) plantCurve("Gmod(dB)", "Garg(\xBA)", 1, false);
    if (checks.states[S::kK]) recordCurve("Kmod(dB)", "Karg(\xBA)", &CDocDat::GetKModdB, &CDocDat::GetKArg);
    if (checks.states[S::kA]) plantCurve("Amod(dB)", "Aarg(\xBA)", 39, true);
    if (checks.states[S::kKR]) recordCurve("KRmod(dB)", "KRarg(\xBA)", &CDocDat::GetKRModdB, &CDocDat::GetKRArg);
    if (checks.states[S::kR]) recordCurve("Rmod(dB)", "Rarg(\xBA)", &CDocDat::GetRModdB, &CDocDat::GetRArg);
    if (checks.states[S::kT]) plantCurve("Tmod(dB)", "Targ(\xBA)", 40, true);
    if (checks.states[S::kCL]) plantCurve("CLmod(dB)", "CLarg(\xBA)", 41, true);
    // The file's own box may be ticked with no function chosen; then no file is written rather
    // than one with frequencies only.
    if (columns.empty()) return false;
    text = FunctionTable(f, columns, band.separator);
    return true;
}

bool MakeAdditionalFunctionsText(CCtrolDoc& doc, const GlobalExportChecks& checks, const GlobalExportBand& band,
                                 CString& text)
{
    CDocDat& record = doc.m_outerRecord;
    CPlant* plant = record.GetPlant();
    if (!plant) return false;
    const std::vector<double> f = BandFrequencies(band);
    using S = GlobalExportChecks;
    // The columns appear in this table's order, which is not the order of the Box enum. The rows
    // with ids 42 to 47 are computed with the loop records, those with 2 to 8 from the plant
    // alone.
    const struct {
        int box;
        const char* magnitude;
        const char* phase;
        int id;
        bool withRecords;
    } table[] = {
        {S::kGvv, "Gvv(dB)", "Gvvarg(\xBA)", 2, false},          {S::kGvi, "Gvi(dB)", "Gviarg(\xBA)", 3, false},
        {S::kGiLvi, "Gilvi(dB)", "Gilviarg(\xBA)", 4, false},    {S::kGiLio, "Gilio(dB)", "Gilioarg(\xBA)", 5, false},
        {S::kGiDvi, "Gidvi(dB)", "Gidviarg(\xBA)", 6, false},    {S::kGi2viOl, "Gi2vi_OL(dB)", "Gi2vi_OLarg(\xBA)", 7, false},
        {S::kZiOl, "Zi_OL(dB)", "Zi_OLarg(\xBA)", 8, false},     {S::kGtvvi, "Gtvvi(dB)", "Gtvviarg(\xBA)", 42, true},
        {S::kGtvio, "Gtvio(dB)", "Gtvioarg(\xBA)", 43, true},    {S::kGtivi, "Gtivi(dB)", "Gtiviarg(\xBA)", 44, true},
        {S::kGtiio, "Gtiio(dB)", "Gtiioarg(\xBA)", 45, true},    {S::kGi2vi, "Gi2vi(dB)", "Gi2viarg(\xBA)", 46, true},
        {S::kZi, "Zi(dB)", "Ziarg(\xBA)", 47, true},
    };
    std::vector<Column> columns;
    for (const auto& row : table) {
        if (!checks.states[row.box]) continue;
        Column c{row.magnitude, row.phase, {}, {}};
        if (row.withRecords) plant->GetBode(row.id, f, c.magnitude, c.phase, &record, &doc.m_innerRecord);
        else plant->getBode(row.id, f, c.magnitude, c.phase);
        c.magnitude.resize(f.size());
        c.phase.resize(f.size());
        columns.push_back(std::move(c));
    }
    if (columns.empty()) return false;
    text = FunctionTable(f, columns, band.separator);
    return true;
}

// A builder that answers false is skipped silently and is not reported; only a failed write puts a
// path in the result.
std::vector<CString> WriteFiles(CCtrolDoc& doc, const GlobalExportChecks& checks, const GlobalExportBand& band,
                                const CString& prefix)
{
    using S = GlobalExportChecks;
    std::vector<CString> unwritten;
    // `text` must stay a reference. The calls below fill it in the argument beside it, and
    // arguments are evaluated in no fixed order, so a copy could be taken before the builder has
    // run.
    const auto write = [&](const char* suffix, bool ok, const CString& text) {
        if (!ok) return;
        const CString path = prefix + suffix;
        if (!WriteText(path, text)) unwritten.push_back(path);
    };
    const auto plantOf = [](const CDocDat& r) { return r.GetPlant() && !r.GetPlant()->IsEmpty(); };
    const DocDatValues& v = doc.m_outerRecord.m_values;
    CString text;
    if (checks.states[S::kOuterLoopData] && plantOf(doc.m_outerRecord))
        write("_Loop.txt", MakeLoopDataText(doc, "OUTERLOOP", text), text);
    // The inner loop's data is limited to these two design types, even if its box is ticked and
    // its record holds a plant.
    const bool doubleLoop = doc.m_designType == CCtrolDoc::kDesignDoubleLoop || doc.m_designType == CCtrolDoc::kDesignPfc;
    if (checks.states[S::kInnerLoopData] && plantOf(doc.m_innerRecord) && doubleLoop)
        write("_InnerLoop.txt", MakeLoopDataText(doc, "INNERLOOP", text), text);
    // The enable flags are tested along with the states, so a box ticked without its transient
    // writes no file.
    if (checks.states[S::kRefStep] && v.refStepEnable) write("_TransRefe.txt", MakeTransientText(doc, "REF_STEP", text), text);
    if (checks.states[S::kIoStep] && v.ioStepEnable) write("_TransIoCu.txt", MakeTransientText(doc, "IOC_STEP", text), text);
    if (checks.states[S::kVinStep] && v.vinStepEnable) write("_TransVinp.txt", MakeTransientText(doc, "VIN_STEP", text), text);
    // The outer and inner function files share one set of function boxes and one band, so they
    // have the same columns unless a loop has no plant.
    if (checks.states[S::kOuterTF])
        write("_TF.txt", MakeLoopFunctionsText(doc, doc.m_outerRecord, checks, band, text), text);
    if (checks.states[S::kInnerTF])
        write("_InnerTF.txt", MakeLoopFunctionsText(doc, doc.m_innerRecord, checks, band, text), text);
    if (checks.AnyAdditional()) write("_ATF.txt", MakeAdditionalFunctionsText(doc, checks, band, text), text);
    return unwritten;
}

CString UnwrittenMessage(const std::vector<CString>& paths)
{
    if (paths.empty()) return CString();
    CString text("These files could not be written:");
    for (const CString& p : paths) text += "\n" + p;
    return text;
}

} // namespace global_export
