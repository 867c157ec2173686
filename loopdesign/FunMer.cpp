#include "loopdesign/FunMer.h"

#include <cstdint>

IMPLEMENT_SERIAL(CFunMer, CObject, 1)
IMPLEMENT_SERIAL(CFunMerLst, CObject, 1)

CFunMer::CFunMer() = default;

CFunMer::~CFunMer()
{
    ResetContent();
}

CFunMer::CFunMer(const CFunMer& other) : CObject()
{
    *this = other;
}

CFunMer& CFunMer::operator=(const CFunMer& other)
{
    if (this == &other) return *this;
    m_type = other.m_type;
    m_color = other.m_color;
    m_count = other.m_count;
    m_freq = other.m_freq;
    m_mag = other.m_mag;
    m_phase = other.m_phase;
    m_path = other.m_path;
    m_comment = other.m_comment;
    return *this;
}

void CFunMer::ResetContent()
{
    m_path = CString();
    m_comment = CString();
    m_type = -1;
    m_color = 0;
    m_count = 0;
    m_freq.clear();
    m_mag.clear();
    m_phase.clear();
}

bool CFunMer::Set(const CString& path, const CString& comment, int type, COLORREF color, int count,
                  const double* frequencies, const double* magnitudes, const double* phases)
{
    if (type < kG || type > kGeneric || count <= 0) return false;
    if (!frequencies || !magnitudes || !phases) return false;
    std::vector<double> f(frequencies, frequencies + count);
    std::vector<double> m(magnitudes, magnitudes + count);
    std::vector<double> p(phases, phases + count);
    ResetContent();
    m_path = path;
    m_comment = comment;
    m_type = type;
    m_color = color;
    m_count = count;
    m_freq = std::move(f);
    m_mag = std::move(m);
    m_phase = std::move(p);
    return true;
}

double CFunMer::GetFrequency(int index) const
{
    return (index >= 0 && index < m_count) ? m_freq[static_cast<size_t>(index)] : -1.0;
}

double CFunMer::GetMagnitude(int index) const
{
    return (index >= 0 && index < m_count) ? m_mag[static_cast<size_t>(index)] : -1.0;
}

double CFunMer::GetPhase(int index) const
{
    return (index >= 0 && index < m_count) ? m_phase[static_cast<size_t>(index)] : -1.0;
}

void CFunMer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_path << m_comment << static_cast<std::int32_t>(m_type) << static_cast<std::uint32_t>(m_color)
           << static_cast<std::int32_t>(m_count);
        for (int i = 0; i < m_count; ++i) {
            const auto k = static_cast<size_t>(i);
            ar << m_freq[k] << m_mag[k] << m_phase[k];
        }
        return;
    }
    CString path, comment;
    std::int32_t type = 0, count = 0;
    std::uint32_t color = 0;
    ar >> path >> comment >> type >> color >> count;
    std::vector<double> f, m, p;
    if (count > 0) {
        ar.EnsureAvailable(static_cast<std::uint64_t>(count), 3 * sizeof(double));
        f.resize(static_cast<size_t>(count));
        m.resize(static_cast<size_t>(count));
        p.resize(static_cast<size_t>(count));
        for (size_t k = 0; k < f.size(); ++k) ar >> f[k] >> m[k] >> p[k];
    }
    // The curve changes only once the whole record has been read.
    m_path = path;
    m_comment = comment;
    m_type = type;
    m_color = color;
    m_count = count > 0 ? count : 0;
    m_freq = std::move(f);
    m_mag = std::move(m);
    m_phase = std::move(p);
}

CFunMerLst::CFunMerLst() = default;

CFunMerLst::~CFunMerLst() = default;

CFunMerLst::CFunMerLst(const CFunMerLst& other) : CObject()
{
    *this = other;
}

CFunMerLst& CFunMerLst::operator=(const CFunMerLst& other)
{
    if (this == &other) return *this;
    std::vector<std::unique_ptr<CFunMer>> copy;
    copy.reserve(other.m_curves.size());
    for (const auto& c : other.m_curves) copy.push_back(std::make_unique<CFunMer>(*c));
    m_curves = std::move(copy);
    return *this;
}

void CFunMerLst::AddFunMer(const CFunMer& curve)
{
    m_curves.push_back(std::make_unique<CFunMer>(curve));
}

void CFunMerLst::DeleteFunMer(int index)
{
    if (index < 0 || index >= GetCount()) return;
    m_curves.erase(m_curves.begin() + index);
}

void CFunMerLst::ResetContent()
{
    m_curves.clear();
}

CFunMer* CFunMerLst::getFunMerPtr(int index)
{
    return (index >= 0 && index < GetCount()) ? m_curves[static_cast<size_t>(index)].get() : nullptr;
}

const CFunMer* CFunMerLst::getFunMerPtr(int index) const
{
    return (index >= 0 && index < GetCount()) ? m_curves[static_cast<size_t>(index)].get() : nullptr;
}

// Smallest curve record: two empty strings (one length byte each), type, colour and count.
static constexpr std::uint64_t kMinCurveBytes = 1 + 1 + 3 * 4;

void CFunMerLst::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_curves.size());
        for (auto& c : m_curves) c->Serialize(ar);
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    std::vector<std::unique_ptr<CFunMer>> curves;
    if (count > 0) {
        ar.EnsureAvailable(static_cast<std::uint64_t>(count), kMinCurveBytes);
        // Curves are allocated as they are read, so a corrupt count costs nothing.
        for (std::int32_t i = 0; i < count; ++i) {
            auto c = std::make_unique<CFunMer>();
            c->Serialize(ar);
            curves.push_back(std::move(c));
        }
    }
    m_curves = std::move(curves);
}
