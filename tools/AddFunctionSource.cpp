#include "tools/AddFunctionSource.h"

#include "document/CtrolDoc.h"
#include "document/DesignFileHeader.h"
#include "libs/common/PathHelpers.h"
#include "core/ReadTabla.h"
#include "plants/Plant.h"

#include "platform/base/Archive.h"
#include "platform/base/CountingMessageBoxes.h"
#include "platform/base/File.h"
#include "platform/base/Paths.h"
#include "platform/base/Services.h"

#include <cmath>
#include <new>

namespace addfun {

namespace {

// Design files are a few hundred kilobytes; anything far larger is not one.
constexpr std::uint64_t kMaxDesignFileBytes = 256ull * 1024 * 1024;

constexpr int kPlantCurve = 1;      // G in the plant's curve catalogue
constexpr int kLoopWithoutR = 39;   // A
constexpr int kLoopGain = 40;       // T
constexpr int kClosedLoop = 41;     // CL

} // namespace

bool CheckTable(const CTabla& table) { return CReadTabla::CheckTable(table, table.GetRowCount()); }

TableRead ReadTableFile(const CString& path, Points& points)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary)) return TableRead::kUnopened;
    CReadTabla reader;
    const bool read = reader.ReadTabla(file);
    file.Close();
    if (!read || !CheckTable(reader.getTabla())) return TableRead::kRefused;
    Points loaded;
    reader.GetFreqMagnitude(loaded.frequencies, loaded.magnitudes);
    std::vector<double> f;
    reader.GetFreqPhase(f, loaded.phases);
    // A checked table has at least one row; an empty one would leave the curve without points.
    if (loaded.Empty()) return TableRead::kRefused;
    points = std::move(loaded);
    return TableRead::kOpened;
}

CString ClipboardTablePath() { return dv::UserDataFolder() + "/DVLClip.txt"; }

DesignFile::DesignFile() = default;
DesignFile::~DesignFile() = default;

CDocDat& DesignFile::Outer() const { return doc->m_outerRecord; }
CDocDat& DesignFile::Inner() const { return doc->m_innerRecord; }

bool DesignFile::IsDoubleLoop() const
{
    const CPlant* plant = doc ? doc->m_innerRecord.GetPlant() : nullptr;
    return plant && !plant->IsEmpty();
}

bool ReadDesignFile(const std::vector<std::uint8_t>& bytes, const CString& path, DesignFile& file)
{
    auto doc = std::make_unique<CCtrolDoc>();
    int shown = 0;
    bool failed = false;
    try {
        dv::CountingMessageBoxes counting;
        try {
            CMemFile memory(bytes);
            CArchive ar(&memory, CArchive::load);
            const CString identifier = ar.ReadCString();
            if (!CCtrolDoc::SameIdentifier(identifier, CString(CCtrolDoc::kIdentifier))) {
                AfxMessageBox("Format file isn't correct", MB_OK);
                return false;
            }
            const int version = CCtrolDoc::ParseFileVersion(identifier);
            ar.SetFormatVersion(version);
            SkipDesignFileHeader(ar, version);
            doc->m_outerRecord.Serialize(ar);
            doc->m_innerRecord.Serialize(ar);
        } catch (...) {
            shown = counting.shown;
            throw;
        }
    } catch (const CException&) {
        failed = true;
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (failed) {
        if (shown == 0) AfxMessageBox(CString("Unable to read file ") + path + CString("."), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    for (CDocDat* record : {&doc->m_outerRecord, &doc->m_innerRecord})
        if (CPlant* plant = record->GetPlant()) plant->m_pDoc = doc.get();
    file.doc = std::move(doc);
    return true;
}

bool ReadDesignFile(const CString& path, DesignFile& file)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path.c_str(), kMaxDesignFileBytes, bytes)) {
        AfxMessageBox("It wasn't possible to open document file.", MB_ICONINFORMATION);
        return false;
    }
    return ReadDesignFile(bytes, path, file);
}

std::vector<double> AnalogGrid(double fmin, double fmax, int n)
{
    std::vector<double> f(static_cast<size_t>(n));
    const double lmin = std::log10(fmin);
    const double step = (std::log10(fmax) - lmin) / (n - 1);
    for (int k = 0; k < n; ++k) f[static_cast<size_t>(k)] = std::pow(10.0, lmin + k * step);
    return f;
}

std::vector<double> DigitalGrid(double fmin, double fmax, double fs, int n)
{
    // A digital function repeats itself mirrored above half the sampling frequency.
    const double fu = fs / 2 <= fmax ? fs / 2 : fmax;
    const double lmin = std::log10(fmin);
    const double step = (std::log10(fu) - lmin) / (2 * n - 1);
    // 2n steps would reach fu itself; the curve stops one step below it.
    std::vector<double> f(static_cast<size_t>(2 * n - 1));
    for (int k = 0; k < 2 * n - 1; ++k) f[static_cast<size_t>(k)] = std::pow(10.0, lmin + k * step);
    return f;
}

double SamplingFrequency(const CDocDat& record)
{
    const double fs = record.m_compensator.m_digitalParams[7];
    return fs > 0 ? fs : record.m_compensator.m_fs;
}

bool ComputeFunction(const CDocDat& record, const CDocDat* inner, int type, Points& points)
{
    CPlant* plant = record.GetPlant();
    const int n = record.m_values.bodePoints;
    const double fmin = record.m_dat.fmin;
    const double fmax = record.m_dat.fmax;
    if (type < CFunMer::kG || type > CFunMer::kCLz || !plant || n < 2 || n > kMaxPoints) return false;
    if (!(fmin > 0) || !(fmax > fmin) || !std::isfinite(fmax)) return false;
    const bool digital = type >= CFunMer::kRz;
    const double fs = SamplingFrequency(record);
    if (digital && !(fs / 2 > fmin)) return false;
    // The loop functions of a sampled loop end at half its sampling frequency as well.
    const bool loop = type == CFunMer::kA || type == CFunMer::kT || type == CFunMer::kCL;
    const double top = loop && record.LoopTopFrequency() > fmin ? record.LoopTopFrequency() : fmax;

    Points out;
    out.frequencies = digital ? DigitalGrid(fmin, fmax, fs, n) : AnalogGrid(fmin, top, n);
    const std::vector<double>& f = out.frequencies;
    auto each = [&](double (CDocDat::*magnitude)(double) const, double (CDocDat::*phase)(double) const) {
        out.magnitudes.resize(f.size());
        out.phases.resize(f.size());
        for (size_t k = 0; k < f.size(); ++k) {
            out.magnitudes[k] = (record.*magnitude)(f[k]);
            out.phases[k] = (record.*phase)(f[k]);
        }
    };
    // The plant evaluates the loop functions with the records it is given; its loop records are
    // only read.
    CDocDat* self = const_cast<CDocDat*>(&record);
    CDocDat* other = const_cast<CDocDat*>(inner ? inner : &record);
    switch (type) {
    case CFunMer::kG: plant->getBode(kPlantCurve, f, out.magnitudes, out.phases); break;
    case CFunMer::kK: each(&CDocDat::GetKModdB, &CDocDat::GetKArg); break;
    case CFunMer::kA: plant->GetBode(kLoopWithoutR, f, out.magnitudes, out.phases, self, other); break;
    case CFunMer::kR: each(&CDocDat::GetRModdB, &CDocDat::GetRArg); break;
    case CFunMer::kKR: each(&CDocDat::GetKRModdB, &CDocDat::GetKRArg); break;
    case CFunMer::kT: plant->GetBode(kLoopGain, f, out.magnitudes, out.phases, self, other); break;
    case CFunMer::kCL: plant->GetBode(kClosedLoop, f, out.magnitudes, out.phases, self, other); break;
    case CFunMer::kRz:
        out.magnitudes.resize(f.size());
        out.phases.resize(f.size());
        for (size_t k = 0; k < f.size(); ++k) {
            out.magnitudes[k] = record.m_compensator.getDigitalMagnitude(f[k]);
            out.phases[k] = record.m_compensator.getDigitalPhase(f[k]);
        }
        break;
    case CFunMer::kTz: each(&CDocDat::GetTzModdB, &CDocDat::GetTzArg); break;
    case CFunMer::kCLz: each(&CDocDat::GetCLzModdB, &CDocDat::GetCLzArg); break;
    default: return false;
    }
    out.magnitudes.resize(f.size());
    out.phases.resize(f.size());
    points = std::move(out);
    return true;
}

} // namespace addfun
