// The selector's core material, core geometries with their turns, and winding conductors.
#include "libs/zurorezor/SeleAlgor.h"
#include "libs/zurorezor/SeleAlgorSort.h"

#include <cmath>
#include <cstring>
#include <string>

using zuro::detail::SortedIndices;

namespace {

constexpr double kMu0 = 1.2566370614355999e-6;
constexpr double kPi = 3.141592653589793;
// The conductor formulas have always used pi to twelve decimals; their limits were set with it.
constexpr double kPiConductors = 3.141592653589;
constexpr double kFillLimit = 70;        // % of the window
constexpr double kForwardEfficiency = 0.97;
constexpr double kRho20 = 0.0172e-6;     // copper, ohm m at 20 °C
constexpr double kCopperTemp = 254.45292620865138; // 1 / 0.00393, the copper temperature coefficient
// No transformer needs this many turns; the turn searches stop here rather than run on when a
// figure they divide by is zero.
constexpr int kMaxTurns = 100000;

// A null message is allowed: the text is dropped and the return value alone tells the caller of
// the failure.
void setMessage(CString* message, const char* text)
{
    if (message) *message = text;
}

const char* const kNoMaterialYet = "Core geometry cannot be calculated because core material hasn't be calculated as yet";
const char* const kNoCore = "It wasn't possible to find a core geometry in the database, with the specified conditions";
const char* const kNoTrCore =
    "It wasn't possible to find a transformer core geometry in the database, with the specified conditions";

// Ascending window area, so the first core to pass a search has the smallest window of those that
// would pass.
std::vector<int> coreOrder(const CCoreLst& list)
{
    return SortedIndices(list, [](const CCore& c) { return c.Wa; });
}

} // namespace

// Copies the chosen material's figures into the selector. The core searches refuse to run while
// m_muini is -1, so this call has to come before them. On failure the material chosen earlier
// stays in place.
int CSeleAlgor::SelectCoreMaterial(CString* message)
{
    if (!ensureLoaded()) return 0;
    if (m_FerromagLst.GetCount() == 0) {
        setMessage(message, "The data base of the core materials is empty");
        return 0;
    }
    // Three bands of switching frequency, each with the material it takes: a user's table names
    // the material by its grade, the starter table by its class and band ("Ferrite_200kHz_0.38T").
    // The latest entry of a band's name counts; the walk stops once every band has one.
    struct Band {
        double maxFsw;
        const char* grade;
        const char* starter; // the name up to its first rating after the band
        int index;
    };
    // The limits must stay ascending, because the choice below takes the first usable band whose
    // limit is not under m_Fsw.
    Band bands[] = {{200000, "3C90", "FERRITE_200KHZ", -1},
                    {400000, "3C94", "FERRITE_400KHZ", -1},
                    {HUGE_VAL, "3F3", "FERRITE_500KHZ", -1}};
    // The prefix must be followed by an underscore or the end of the name, so FERRITE_200KHZ_0.38T
    // counts while FERRITE_200KHZ2 does not.
    const auto isStarter = [](const CString& upper, const Band& band) {
        const std::string& s = upper.str();
        const size_t n = std::strlen(band.starter);
        return s.compare(0, n, band.starter) == 0 && (s.size() == n || s[n] == '_');
    };
    const auto seenAll = [&bands] {
        for (const Band& b : bands)
            if (b.index < 0) return false;
        return true;
    };
    // With 3C90 in rows 0 and 1, 3C94 in row 2 and 3F3 in row 3, the 3C90 of row 1 is kept, and a
    // further one in row 4 is not looked at.
    for (int i = 0; i < m_FerromagLst.GetCount() && !seenAll(); ++i) {
        CString& name = m_FerromagLst.getFerromagPtr(i)->Name;
        CString upper = name;
        upper.MakeUpper();
        for (Band& b : bands) {
            // A grade is taken in capitals (the selector's copy only); a starter name keeps its
            // units as written.
            if (upper == b.grade) {
                name = upper;
                b.index = i;
            } else if (isStarter(upper, b)) {
                b.index = i;
            }
        }
    }
    int chosen = -1;
    // A band without a material passes the choice upward, not downward: at 150 kHz with no 3C90
    // the 3C94 is taken, but at 450 kHz only the third band will do.
    for (const Band& b : bands)
        if (m_Fsw <= b.maxFsw && b.index >= 0) {
            chosen = b.index;
            break;
        }
    if (chosen < 0) {
        setMessage(message, "It wasn't possible to find a core material fulfilling the specified conditions");
        return 0;
    }
    const CFerromag& m = *m_FerromagLst.getFerromagPtr(chosen);
    m_MaterialName = m.Name;
    m_Bsat = m.Bsat;
    m_muini = m.muini;
    m_Kc = m.Kc;
    m_alfa = m.alfa;
    m_beta = m.beta;
    return 1;
}

template <class Fill>
int CSeleAlgor::searchCore(double L, double I, double Bmax, Fill fill, bool transformer, CString* message)
{
    if (!ensureLoaded()) return 0;
    if (m_muini == -1) {
        setMessage(message, kNoMaterialYet);
        return 0;
    }
    const double mui = m_muini;
    for (int i : coreOrder(m_CoreLst)) {
        const CCore& c = *m_CoreLst.Get(i);
        const int N = miround(L * I / (c.Ae * Bmax));
        if (N <= 0) continue; // no turn: no inductor, and nothing to divide by
        const double f = fill(c, N);
        // The negated comparison also turns away a fill that is not a number, such as 0/0; the
        // flux test below does the same.
        if (!(f <= kFillLimit)) continue;
        // The permeability that gives L with N turns; the gap makes up the difference to mui. For
        // L = 100 µH, N = 34, Cf = 500 per metre, mui = 2000 and le = 0.05 m, mue is about 34.4
        // and g about 1428 µm. The cast keeps N * N from overflowing an int.
        const double mue = c.Cf * L / (static_cast<double>(N) * N * kMu0);
        const double g = (mui / mue - 1) * c.le * 1e6 / mui; // µm for le in m
        // This undoes the two steps above, so Lg equals L apart from rounding and B is L * I / (N
        // * Ae). The strict test thus needs N above the unrounded quotient: with L * I / Ae = 10
        // and Bmax = 0.295 T the quotient is 33.9, and 34 turns give 0.294 T.
        const double Lg = mui * c.le / (g * 1e-6 * mui + c.le) * kMu0 * N * N / c.Cf;
        const double B = Lg * I / (N * c.Ae);
        if (!(Bmax > B)) continue;
        if (transformer) {
            m_TrCoreName = c.Name;
            m_TrN1 = N;
            m_TrN2 = miround(N * m_TrRatio);
            m_TrFill = f;
            m_TrGap = g;
            m_TrLgap = Lg;
            m_TrAe = c.Ae, m_TrWa = c.Wa, m_Trle = c.le, m_TrCf = c.Cf, m_TrVe = c.Ve, m_Trlm = c.lm, m_Trlw = c.lw;
        } else {
            m_CoreName = c.Name;
            m_CoreN = N;
            m_CoreFill = f;
            m_CoreGap = g;
            m_CoreLgap = Lg;
            m_CoreAe = c.Ae, m_CoreWa = c.Wa, m_Corele = c.le, m_CoreCf = c.Cf, m_CoreVe = c.Ve, m_Corelm = c.lm,
            m_Corelw = c.lw;
        }
        return 1;
    }
    setMessage(message, transformer ? kNoTrCore : kNoCore);
    return 0;
}

int CSeleAlgor::SelectCoreGeometry(CString* message)
{
    return searchCore(
        m_CoreL, m_CoreIpk, m_CoreBmax, [this](const CCore& c, int N) { return N * 100 * m_CoreCuArea / c.Wa; }, false,
        message);
}

// Both plant types leave their result in the m_Core fields. The second winding of a flyback counts
// in the fill only; its turns are not stored.
int CSeleAlgor::Nucleo(int plantType, CString* message)
{
    constexpr int kFlyback = 12; // a two-winding part: both windings share the window
    return searchCore(
        m_CoreL, m_CoreIpk, m_CoreBmax,
        [this, plantType](const CCore& c, int N) {
            // With N = 34, a ratio of 0.5, areas of 1e-6 and 2e-6 m² and Wa = 2e-4 m², this is (17
            // * 2e-6 + 34 * 1e-6) * 100 / 2e-4 = 34 %.
            if (plantType == kFlyback) return (miround(N * m_NucRatio) * m_NucA2 + N * m_NucA1) * 100 / c.Wa;
            return N * 100 * m_NucA / c.Wa;
        },
        false, message);
}

int CSeleAlgor::SelectCoreGeometry_delTrafo_Flyback(CString* message)
{
    return searchCore(
        m_TrLm, m_TrIpk, m_TrBmax,
        [this](const CCore& c, int N) { return (miround(N * m_TrRatio) * m_TrA2 + N * m_TrA1) * 100 / c.Wa; }, true,
        message);
}

// Resistivity times a * b over the conducting area of all strands. The first formula uses a ring
// of depth delta, whose area is pi * delta * (D - delta); the second uses the full circle. It
// relies on m_Rho, which the forward search below sets.
double CSeleAlgor::Rskin(double delta, double a, double b, double D, double strands) const
{
    if (D > delta) return m_Rho * a * b / (kPi * delta * (D - delta) * strands);
    return 4 * m_Rho * a * b / (kPi * D * D * strands);
}

// For each core it starts from the turns the flux swing needs, adds turns for the magnetizing
// inductance, then goes on while the estimated loss falls. The first core that also meets the
// efficiency limit wins. The winding currents, m_FwFsw and the m_Fw wire figures must be set
// before the call.
int CSeleAlgor::SelectCoreGeometry_delTrafo_Forward(CString* message)
{
    if (!ensureLoaded()) return 0;
    if (m_muini == -1) {
        setMessage(message, kNoMaterialYet);
        return 0;
    }
    m_Rho = kRho20 * (1 + (m_Temp - 20) / (kCopperTemp - (20 - m_Temp)));
    // Skin depth in metres; at 20 °C and 100 kHz it is about 0.21 mm.
    const double delta = std::sqrt(m_Rho / (m_Fsw * kPi * kMu0));
    m_FwI1 = m_Winding[0].I;
    m_FwI2 = m_Winding[1].I;
    m_FwKc = m_Kc;
    m_Fwalfa = m_alfa;
    m_Fwbeta = m_beta;
    m_FwBmax = m_TrBmax;

    const double n = m_TrRatio, Vo = m_TrVo, Vin = m_TrVin, P = m_TrPo, T = m_TrT, mui = m_muini;
    for (int i : coreOrder(m_CoreLst)) {
        const CCore& c = *m_CoreLst.Get(i);
        const auto fill = [&](int N) { return N * 100 * (m_TrA1 + n * m_TrA2) / c.Wa; };
        const auto fillFw = [&](int N) { return N * 100 * (m_FwA1 + m_FwRatio * m_FwA2) / c.Wa; };
        // The core loss is the material's loss density times the core's volume.
        const auto coreLoss = [&](double dB) {
            // The material's exponents apply to kHz and to half the peak-to-peak swing, hence the
            // division by 1000 and by 2.
            return m_FwKc * std::pow(m_FwFsw / 1000, m_Fwalfa) * std::pow(dB / 2, m_Fwbeta) * c.Ve;
        };
        const auto winding = [&](double turns, double D, double strands) {
            if (D > delta) return m_Rho * turns * c.lm / (kPi * delta * (D - delta) * strands);
            return 4 * m_Rho * turns * c.lm / (kPi * D * D * strands);
        };
        const auto copperLoss = [&](int N) {
            const double N2 = std::trunc(N * m_FwRatio);
            return m_FwI1 * m_FwI1 * winding(N, m_FwD1, m_Fwn_c1) + m_FwI2 * m_FwI2 * winding(N2, m_FwD2, m_Fwn_c2);
        };

        double Nd = std::floor(Vo * T / (n * c.Ae * m_TrBmax));
        // The range is tested while the value is still a double, since casting NaN or an oversized
        // number to int is undefined.
        if (!(Nd >= 0 && Nd < kMaxTurns)) continue;
        int N = static_cast<int>(Nd);
        const double D = (Vin != 0 && n != 0) ? Vo / (Vin * n) : 1;
        // Enough turns for the magnetizing energy; a winding that no longer fits ends the search.
        bool fits = true;
        // The right side grows with N squared. If P is zero the left side is infinite, and only
        // the fill and turn limits end the loop.
        while (Vin * Vin * D * D * D * (m_Trn31 + 1) * T / (2 * P) > kMu0 * mui * N * N / c.Cf / 100) {
            ++N;
            if (fill(N) > kFillLimit || N > kMaxTurns) {
                fits = false;
                break;
            }
        }
        if (!fits) continue;
        // The starting count was rounded down, so one more turn brings the swing under the limit:
        // 9.6 becomes 9, then 10, and a limit of 0.25 T gives 0.24 T.
        ++N;
        double dB = 0, Pcu = 0, Pfe = 0;
        for (;;) {
            if (fill(N) > kFillLimit) {
                fits = false;
                break;
            }
            dB = Vo * T / (n * N * c.Ae);
            Pcu = copperLoss(N);
            Pfe = coreLoss(dB);
            // This exit comes after the losses are computed, so dB, Pcu and Pfe belong to the N
            // that is kept.
            if (fillFw(N + 1) > kFillLimit || N >= kMaxTurns) break;
            const double dBNext = Vo * T / (m_FwRatio * (N + 1) * c.Ae);
            const double PfeNext = coreLoss(dBNext);
            const double PcuNext =
                m_Rho * (m_FwI1 * m_FwI1 * (N + 1) * c.lm / (kPi * (m_FwD1 / 2) * (m_FwD1 / 2) * m_Fwn_c1) +
                         m_FwI2 * m_FwI2 * (N + 1) * m_FwRatio * c.lm / (kPi * (m_FwD2 / 2) * (m_FwD2 / 2) * m_Fwn_c2));
            if (!(Pfe + Pcu > PfeNext + PcuNext)) break;
            ++N;
        }
        if (!fits) continue;
        // At P = 100 W a loss of 3 W gives 0.971 and passes, while 3.2 W gives 0.969 and sends the
        // search to the next core.
        if (!(fill(N) <= kFillLimit && dB <= m_FwBmax && P / (P + Pfe + Pcu) >= kForwardEfficiency)) continue;
        m_FwN1 = N;
        m_FwFill = fill(N);
        m_FwLm = kMu0 * mui * N * N / c.Cf;
        m_FwN2 = miround(N * m_FwRatio);
        m_FwN3 = miround(N * m_Fwn31);
        m_TrCoreName = c.Name;
        m_TrN1 = N;
        m_TrN2 = m_FwN2;
        m_TrFill = m_FwFill;
        m_TrAe = c.Ae, m_TrWa = c.Wa, m_Trle = c.le, m_TrCf = c.Cf, m_TrVe = c.Ve, m_Trlm = c.lm, m_Trlw = c.lw;
        return 1;
    }
    setMessage(message, kNoTrCore);
    return 0;
}

// Picks the conductor with the least copper whose current density stays strictly below Jmax. The
// four result pointers are written only on success and must not be null.
int CSeleAlgor::cable(double I, double Jmax, CString* name, double* n_c, double* D, double* D_ext, CString* message)
{
    if (!ensureLoaded()) return 0;
    if (m_ConductorLst.GetCount() == 0) {
        setMessage(message, "The data base of the conductors is empty");
        return 0;
    }
    const auto area = [](const CConductor& c) { return c.n_c * kPiConductors * c.D * c.D / 4; };
    const double delta = 0.07206 / std::sqrt(m_Fsw); // skin depth of copper, m
    for (int i : SortedIndices(m_ConductorLst, area)) {
        const CConductor& c = *m_ConductorLst.Get(i);
        // Only the outer ring of a strand thicker than twice the skin depth carries the current.
        const double k = (c.D / 2 - delta > 0) ? c.D * c.D / (c.D * c.D - (c.D - 2 * delta) * (c.D - 2 * delta)) : 1;
        // At 100 kHz delta is 0.228 mm, so a 1 mm strand has k of about 1.42; two such strands at
        // 5 A give 1.42 * 5 / 1.571 = 4.52 A/mm², under the limit of 5.
        const double J = k * I / (c.n_c * 1e6 * kPiConductors * c.D * c.D / 4); // A/mm²
        if (Jmax > J) {
            *name = c.Name;
            *n_c = c.n_c;
            *D = c.D;
            *D_ext = c.D_ext;
            return 1;
        }
    }
    setMessage(message, "It wasn't possible to find a conductor in the database, with the specified conditions");
    return 0;
}

namespace {
constexpr double kCurrentDensity = 5; // A/mm², the limit of every winding
} // namespace

int CSeleAlgor::SelectConductor(CString* message)
{
    return cable(m_LIrms, kCurrentDensity, &m_CondName, &m_Condn_c, &m_CondD, &m_CondD_ext, message);
}

// The current is read from the same winding record that receives the conductor. The areas m_TrA1
// and m_TrA2 used by the core searches are not updated here.
int CSeleAlgor::SelectConductor_1_delTrafo(CString* message)
{
    SeleWinding& w = m_Winding[0];
    return cable(w.I, kCurrentDensity, &w.Name, &w.n_c, &w.D, &w.D_ext, message);
}

int CSeleAlgor::SelectConductor_2_delTrafo(CString* message)
{
    SeleWinding& w = m_Winding[1];
    return cable(w.I, kCurrentDensity, &w.Name, &w.n_c, &w.D, &w.D_ext, message);
}

int CSeleAlgor::SelectConductor_3_delTrafo(CString* message)
{
    SeleWinding& w = m_Winding[2];
    return cable(w.I, kCurrentDensity, &w.Name, &w.n_c, &w.D, &w.D_ext, message);
}
