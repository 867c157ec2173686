#include "libs/orvand/Funci.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CFunci, CObject, 1)

namespace {

// log10 of each positive value, 0 for the others; the availability: 0 when every value is
// positive, 1 when some are, 2 when none is.
int logsOf(const std::vector<double>& v, std::vector<double>& lv)
{
    int avail = 2;
    bool allPositive = true;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] > 0) {
            lv[i] = std::log10(v[i]);
            avail = 1;
        } else {
            lv[i] = 0;
            allPositive = false;
        }
    }
    return allPositive ? 0 : avail;
}

// Bounds of the values that are numbers: an infinite or undefined value (a magnitude of -inf dB
// from a zero response) would make every later scaling and conversion meaningless, so it is left
// out. `use` selects the values that count (all, or the positive ones for the log bounds). The
// first value that counts sets both bounds, a later one moves the bound it passes (of equal values
// the first stays). Returns false, leaving the bounds as they were, when no value counts.
template <class Use>
bool boundsOf(const std::vector<double>& v, Use use, const std::vector<double>& from, double& mx, double& mn)
{
    const size_t n = v.size();
    size_t i = 0;
    while (i < n && (!use(v[i]) || !std::isfinite(from[i]))) ++i;
    if (i == n) return false;
    double hi = from[i], lo = hi;
    for (++i; i < n; ++i) {
        const double f = from[i];
        if (!use(v[i]) || !std::isfinite(f)) continue;
        hi = f > hi ? f : hi;
        lo = f < lo ? f : lo;
    }
    mx = hi;
    mn = lo;
    return true;
}

constexpr auto always = [](double) { return true; };
constexpr auto positive = [](double v) { return v > 0; };

} // namespace

unsigned char OrvandLightnessChannel(unsigned char c, int percentage)
{
    double v = percentage > 0 ? (1.0 - percentage / 100.0) * c : c - (255 - c) / 100.0 * percentage;
    // Truncated toward zero and the low byte kept. Out of the int range (a percentage far beyond
    // 100 from a file) the x86 conversion gives 0x80000000, whose low byte is 0.
    if (!(std::fabs(v) < 2147483648.0)) return 0;
    return static_cast<unsigned char>(static_cast<int>(v) & 0xFF);
}

CFunci::CFunci()
    : m_xMax(0), m_xMin(0), m_yMax(0), m_yMin(0), m_color(0xFF0000), m_tipoGraf(kLine), m_lightness(0),
      m_shadeMode(0), m_shadeColor(0xF0F0F0), m_flat(-1)
{
}

CFunci::CFunci(const CFunci& other) : CObject(), m_flat(-1) { copyFrom(other); }

CFunci& CFunci::operator=(const CFunci& other)
{
    if (this != &other) copyFrom(other);
    return *this;
}

CFunci::CFunci(CFunci&& other) noexcept = default;
CFunci& CFunci::operator=(CFunci&& other) noexcept = default;

CFunci::~CFunci() { ResetContent(); }

void CFunci::copyFrom(const CFunci& o)
{
    m_name = o.m_name;
    m_x = o.m_x;
    m_y = o.m_y;
    m_logX = o.m_logX;
    m_logY = o.m_logY;
    m_atribC = o.m_atribC;
    m_atribF = o.m_atribF;
    m_xMax = o.m_xMax;
    m_xMin = o.m_xMin;
    m_yMax = o.m_yMax;
    m_yMin = o.m_yMin;
    m_color = o.m_color;
    m_tipoGraf = o.m_tipoGraf;
    m_lightness = o.m_lightness;
    m_shadeMode = o.m_shadeMode;
    m_shadeColor = o.m_shadeColor;
}

void CFunci::clearPoints()
{
    m_x.clear();
    m_y.clear();
    m_logX.values.clear();
    m_logY.values.clear();
    m_logX.pending = m_logY.pending = false;
    m_atribC.clear();
    m_atribF.clear();
}

void CFunci::ResetContent()
{
    clearPoints();
    m_name.Empty();
    m_logX = {};
    m_logY = {};
    m_xMax = m_xMin = m_yMax = m_yMin = 0;
    m_color = 0xFF0000;
    m_tipoGraf = kLine;
    m_lightness = 0;
    m_shadeMode = 0;
    m_shadeColor = 0xF0F0F0;
}

int CFunci::AllocNumPoints(int n)
{
    if (n <= 0) return 0;
    // The availability and bounds stay those of the points before.
    settleAllLogs();
    const size_t count = static_cast<size_t>(n);
    m_x.assign(count, 0.0);
    m_y.assign(count, 0.0);
    m_logX.values.assign(count, 0.0);
    m_logY.values.assign(count, 0.0);
    m_atribC.assign(count, 0);
    m_atribF.assign(count, 0);
    return 1;
}

int CFunci::LoadFunci(int n, const double* x, const double* y)
{
    return LoadFunciConAtrib(n, x, y, nullptr, nullptr);
}

int CFunci::LoadFunciConAtrib(int n, const double* x, const double* y, const int* atribC, const int* atribF)
{
    if (n < 1 || !x || !y) return 0;
    // What AllocNumPoints and a copy of each value leave, each array written once; the
    // logarithms wait until asked for. Values of which none is positive and finite keep the log
    // bounds the series had: those of a load still pending are settled first.
    const auto nonePositive = [n](const double* v) {
        return std::none_of(v, v + n, [](double a) { return a > 0 && std::isfinite(a); });
    };
    if (m_logX.pending && nonePositive(x)) logsX();
    if (m_logY.pending && nonePositive(y)) logsY();
    const size_t count = static_cast<size_t>(n);
    m_x.assign(x, x + count);
    m_y.assign(y, y + count);
    if (atribC) m_atribC.assign(atribC, atribC + count);
    else m_atribC.assign(count, 0);
    if (atribF) m_atribF.assign(atribF, atribF + count);
    else m_atribF.assign(count, 0);
    m_logX.pending = m_logY.pending = true;
    cotasConMargen();
    return 1;
}

void CFunci::settleLogs(LogCopy& copy, const std::vector<double>& v, bool keptSets)
{
    copy.pending = false;
    copy.values.resize(v.size());
    // The series of the graphs share their X values (the frequencies of the Bode graphs, the
    // instants of the step responses), recalculation after recalculation: the logarithms of the
    // last few X value sets are kept and taken again for the same values, bit for bit.
    struct KeptLogs {
        std::vector<double> x, lx;
        int avail = 2;
    };
    thread_local std::array<KeptLogs, 4> kept;
    thread_local size_t next = 0;
    const auto same = [&](const KeptLogs& k) {
        return !v.empty() && k.x.size() == v.size() && std::memcmp(k.x.data(), v.data(), v.size() * sizeof(double)) == 0;
    };
    const auto found = keptSets ? std::find_if(kept.begin(), kept.end(), same) : kept.end();
    if (found != kept.end()) {
        copy.values = found->lx;
        copy.avail = found->avail;
    } else {
        copy.avail = logsOf(v, copy.values);
        if (keptSets) {
            KeptLogs& k = kept[next];
            next = (next + 1) % kept.size();
            k.x = v;
            k.lx = copy.values;
            k.avail = copy.avail;
        }
    }
    logBounds(copy, v);
}

void CFunci::logBounds(LogCopy& copy, const std::vector<double>& v)
{
    // Whole decades that hold the positive values: a minimum rounds down (-2.5 becomes -3, so
    // 3 mOhm stays in view), a maximum becomes its integer part, truncated toward zero, plus one
    // (2.0 becomes 3: the last decade may stay empty, as stored graphs have always shown it). With
    // no positive value the bounds before are rounded out again.
    boundsOf(v, positive, copy.values, copy.max, copy.min);
    copy.max = std::trunc(copy.max) + 1;
    copy.min = std::floor(copy.min);
}

int CFunci::CalculaCotas()
{
    if (m_x.empty()) return 0;
    settleAllLogs();
    if (!boundsOf(m_x, always, m_x, m_xMax, m_xMin)) m_xMax = m_xMin = 0;
    if (!boundsOf(m_y, always, m_y, m_yMax, m_yMin)) m_yMax = m_yMin = 0;
    boundsOf(m_x, positive, m_logX.values, m_logX.max, m_logX.min);
    boundsOf(m_y, positive, m_logY.values, m_logY.max, m_logY.min);
    return 1;
}

int CFunci::CalculaCotasConMargen()
{
    if (m_x.empty()) return 0;
    settleAllLogs();
    cotasConMargen();
    logBounds(m_logX, m_x);
    logBounds(m_logY, m_y);
    return 1;
}

void CFunci::cotasConMargen()
{
    if (!boundsOf(m_x, always, m_x, m_xMax, m_xMin)) m_xMax = m_xMin = 0;
    if (!boundsOf(m_y, always, m_y, m_yMax, m_yMin)) m_yMax = m_yMin = 0;
    if (m_xMax - m_xMin == 0) {
        double d = std::fabs(m_xMin);
        m_xMax += d;
        m_xMin -= d;
    }
    m_flat = m_yMax == m_yMin ? 1 : 0;
    if (m_yMax - m_yMin == 0) {
        double d = 0.05 * std::fabs(m_yMin);
        m_yMax += d;
        m_yMin -= d;
    }
}

void CFunci::getCotas(double* xMax, double* xMin, double* yMax, double* yMin, int* flat) const
{
    *xMax = m_xMax;
    *xMin = m_xMin;
    *yMax = m_yMax;
    *yMin = m_yMin;
    *flat = m_flat;
}

void CFunci::getCotasLog(double* xMax, double* xMin, double* yMax, double* yMin, int* flat) const
{
    const LogCopy &x = logsX(), &y = logsY();
    *xMax = x.max;
    *xMin = x.min;
    *yMax = y.max;
    *yMin = y.min;
    *flat = m_flat;
}

void CFunci::getCotasLogX(double* xMax, double* xMin) const
{
    const LogCopy& x = logsX();
    *xMax = x.max;
    *xMin = x.min;
}

unsigned char CFunci::CambiaColor(unsigned char c) const { return OrvandLightnessChannel(c, m_lightness); }

COLORREF CFunci::getColor() const
{
    if (m_lightness == 0) return m_color;
    return RGB(CambiaColor(GetRValue(m_color)), CambiaColor(GetGValue(m_color)), CambiaColor(GetBValue(m_color)));
}

void CFunci::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        settleAllLogs();
        ar << m_name;
        const int n = getnNumPoints();
        ar << n;
        for (size_t i = 0; i < m_x.size(); ++i) ar << m_x[i] << m_y[i];
        for (size_t i = 0; i < m_x.size(); ++i) ar << m_logX.values[i] << m_logY.values[i];
        for (size_t i = 0; i < m_x.size(); ++i) ar << m_atribC[i] << m_atribF[i];
        ar << m_logX.avail << m_logY.avail << m_xMax << m_xMin << m_yMax << m_yMin << m_logX.max << m_logX.min
           << m_logY.max << m_logY.min << m_color << m_tipoGraf << m_lightness << m_shadeMode << m_shadeColor;
        return;
    }
    ar >> m_name;
    int n = 0;
    ar >> n;
    if (n > 0) {
        // A count that the rest of the archive cannot hold is a corrupt file, not an allocation.
        ar.EnsureAvailable(static_cast<unsigned>(n), kPointRecordBytes);
        AllocNumPoints(n);
        for (size_t i = 0; i < m_x.size(); ++i) ar >> m_x[i] >> m_y[i];
        for (size_t i = 0; i < m_x.size(); ++i) ar >> m_logX.values[i] >> m_logY.values[i];
        for (size_t i = 0; i < m_x.size(); ++i) ar >> m_atribC[i] >> m_atribF[i];
    } else {
        clearPoints();
    }
    ar >> m_logX.avail >> m_logY.avail >> m_xMax >> m_xMin >> m_yMax >> m_yMin >> m_logX.max >> m_logX.min >>
        m_logY.max >> m_logY.min >> m_color >> m_tipoGraf >> m_lightness >> m_shadeMode >> m_shadeColor;
}
