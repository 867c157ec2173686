// Auto-scaling: the union of the series bounds, rounded to a scale of minimum, maximum, major and
// minor step, and the texts of the tick labels.
#include "libs/orvand/ElectroString.h"
#include "libs/orvand/Grafi.h"

#include <algorithm>
#include <cmath>

namespace {

// The rounding walks to the grid ends by repeated floating addition of the step from 0, as the
// scales have always been computed (the sums carry that rounding). The walk has |bound| / step
// stages, so ranges are kept where it is short and certain to move:
//  - bounds must be finite and within +-kMaxBound (then no sum overflows);
//  - a range narrower than kMinRelativeSpan of its larger bound is widened about its middle to that
//    span. The step is then above 1e-7 of the bound, and its tenth is tried only when the range
//    holds fewer than about three steps, so a walk takes at most some 2e7 additions (about 10 ms),
//    each far above the rounding unit of the sum, so every addition moves. A plot's range is never
//    that narrow but by accident (a constant that carries rounding noise);
//  - a range narrower than kMinSpan is refused (its steps would underflow).
constexpr double kMaxBound = 1e300;
constexpr double kMinRelativeSpan = 1e-6;
constexpr double kMinSpan = 1e-290;

struct Fit {
    double hi;
    double lo;
};

// Grid ends for step s: hi the first multiple above b (with a twentieth of a step to spare), lo
// the first below a.
Fit gridFit(double a, double b, double s)
{
    Fit f{0, 0};
    if (b > 0) {
        do f.hi += s; while (!(f.hi > b + s / 20));
    } else {
        double t = s + b + s / 20;
        if (t < 0) {
            do f.hi -= s; while (!(f.hi <= t));
        }
    }
    f.lo = f.hi;
    do f.lo -= s; while (f.lo >= a - s / 20);
    return f;
}

struct Range {
    double a;
    double b;
    double r;
};

// Steps 1 and the guards: the ordered, non-degenerate range, or false when it is refused.
bool prepareRange(double a, double b, Range* out)
{
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > kMaxBound || std::fabs(b) > kMaxBound)
        return false;
    if (a == b) a = a == 0 ? -1 : 0; // 5..5 becomes 0..5, -3..-3 becomes 0..-3, 0..0 becomes -1..0
    if (a > b) std::swap(a, b);
    double m = std::max(std::fabs(a), std::fabs(b));
    if (b - a < m * kMinRelativeSpan) {
        double c = a + (b - a) / 2;
        a = c - m * kMinRelativeSpan / 2;
        b = c + m * kMinRelativeSpan / 2;
    }
    if (!(b - a >= kMinSpan)) return false;
    *out = Range{a, b, b - a};
    return true;
}

// Largest power of ten not above r when r >= 1, smallest not below r when r < 1.
double baseStep(double r) { return std::pow(10.0, std::trunc(std::log10(r))); }

// The number of steps s from lo to hi. The ends are multiples of the step, so the count is a whole
// number but for the rounding the ends carry (6.000000000000001 for -0.3 .. 0.3 in steps of 0.1);
// the comparisons of counts (fewer than 3, 4 or 14 steps, more than 6) are made on the whole
// number.
double stepsBetween(double lo, double hi, double s)
{
    const double n = (hi - lo) / s;
    const double whole = std::nearbyint(n);
    return std::fabs(n - whole) < 1e-9 * std::max(1.0, whole) ? whole : n;
}

// Whether the part of the grid that the data fill (r over the grid's extent) is below `limit`. The
// grid's ends are sums of repeated steps and carry their rounding: 0..40 m fills 0.8 of a grid to
// 50 m as 0..40 fills it of one to 50, but computed a hair below 0.8. A ratio that only rounding
// puts below the limit is not below it, so that a range gets the same steps at every power of ten
// (0, 10 m, 20 m, 30 m, 40 m as 0, 10, 20, 30, 40) rather than steps halved by the accident.
bool fillBelow(double r, double extent, double limit) { return r / extent < limit * (1 - 1e-9); }

// Finer try: a tenth of the step when the fit is loose or has fewer than three steps, and the
// finer fit has fewer than 14 steps. Returns true when taken.
bool finerTry(const Range& g, Fit* f, double* s)
{
    if (fillBelow(g.r, f->hi - f->lo, 0.5) || stepsBetween(f->lo, f->hi, *s) < 3) {
        double fs = *s / 10;
        Fit fine = gridFit(g.a, g.b, fs);
        if (stepsBetween(fine.lo, fine.hi, fs) < 14) {
            *f = fine;
            *s = fs;
            return true;
        }
    }
    return false;
}

double minorStep(double s, double n) { return n > 6 ? s * 0.5 : s / 5; }

// The ends are sums of repeated additions of the step and carry their rounding: 0 reached from 0.9
// by nine subtractions of 0.1 is 2.8e-17. Comparisons of an end with the data allow this much of
// a step, far above that rounding and far below a pixel, so that data starting at a grid value
// (0 above all) gets an axis starting there and not one step further out.
double slackOf(double s) { return s * 1e-9; }

// Lower snap and trims, with the slack above.
bool canRaiseLow(const Fit& f, double s, double a) { return f.lo + s - slackOf(s) <= a; }
bool canLowerHigh(const Fit& f, double s, double b) { return f.hi - s + slackOf(s) >= b; }

// An end that the slack let past the data by its rounding is the data's own bound (0, not
// 2.8e-17): the axis always holds its data.
void holdData(Fit* f, double a, double b)
{
    if (f->lo > a) f->lo = a;
    if (f->hi < b) f->hi = b;
}

// On a logarithmic axis the scale is in decade exponents, and a grid line that is not a whole
// decade (316 Hz, 3.16 kHz) reads as one: the major step becomes a whole number of decades (at
// least one) and the ends whole exponents that still hold the range.
void wholeDecades(double a, double b, double* lo, double* hi, double* s, double* n)
{
    if (*s < 1) *s = 1;
    else *s = std::floor(*s);
    *lo = std::min(std::floor(*lo + slackOf(*s)), std::floor(a));
    double steps = std::max(1.0, std::ceil((*hi - *lo) / *s - slackOf(1)));
    if (*lo + steps * *s < b) steps += 1;
    *hi = *lo + steps * *s;
    *n = stepsBetween(*lo, *hi, *s);
}

} // namespace

void CGrafi::CalculaEscala(double a, double b, double* min, double* max, double* major, double* minor, int log)
{
    Range g;
    if (!prepareRange(a, b, &g)) return;
    double s = baseStep(g.r);
    Fit f = gridFit(g.a, g.b, s);
    finerTry(g, &f, &s);
    // Lower snap: the fit may start a whole step below the data.
    if (canRaiseLow(f, s, g.a)) f.lo += s;
    // Halving: too loose a fit, or fewer than four divisions.
    double n = stepsBetween(f.lo, f.hi, s);
    if (fillBelow(g.r, f.hi - f.lo, 0.8) || n < 4) {
        s /= 2;
        n *= 2;
    }
    for (int i = 0; i < 4 && canLowerHigh(f, s, g.b); ++i) f.hi -= s;
    for (int i = 0; i < 4 && canRaiseLow(f, s, g.a); ++i) f.lo += s;
    holdData(&f, g.a, g.b);
    if (log) wholeDecades(g.a, g.b, &f.lo, &f.hi, &s, &n);
    *min = f.lo;
    *max = f.hi;
    *major = s;
    *minor = minorStep(s, n);
}

void CGrafi::CalculaEscala(double a, double b, double* min, double* max, double* major, double* minor, int log,
                           int limit)
{
    Range g;
    if (!prepareRange(a, b, &g)) return;
    double s = baseStep(g.r);
    Fit f = gridFit(g.a, g.b, s);
    const bool loose0 = fillBelow(g.r, f.hi - f.lo, 0.8);
    double n = stepsBetween(f.lo, f.hi, s);
    if (finerTry(g, &f, &s)) n = stepsBetween(f.lo, f.hi, s);
    // Coarser try: more divisions than the limit allows.
    if (limit != 0 && n > limit) {
        s *= 10;
        f = gridFit(g.a, g.b, s);
    }
    // Trims in four passes of at most four moves each.
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 0; i < 4 && canLowerHigh(f, s, g.b); ++i) f.hi -= s;
        for (int i = 0; i < 4 && canRaiseLow(f, s, g.a); ++i) f.lo += s;
    }
    n = stepsBetween(f.lo, f.hi, s);
    // Halving while the limit leaves room for twice the divisions; judged on the first fit's ratio.
    for (int pass = 0; pass < 4; ++pass) {
        if ((loose0 || n < 4) && limit >= 2 * n) {
            s /= 2;
            n *= 2;
        }
    }
    holdData(&f, g.a, g.b);
    if (log) wholeDecades(g.a, g.b, &f.lo, &f.hi, &s, &n);
    *min = f.lo;
    *max = f.hi;
    *major = s;
    *minor = minorStep(s, n);
}

void CGrafi::getCotasGeneral(int i, double* xMax, double* xMin, double* yMax, double* yMin, int* flat) const
{
    const CFunci* f = getPtrFunci(i);
    if (!f) return;
    double lxMax, lxMin, lyMax, lyMin;
    f->getCotas(xMax, xMin, yMax, yMin, flat);
    // A series' logarithms are only worked out for a logarithmic axis.
    if (m_ejeY.IsLog()) f->getCotasLog(&lxMax, &lxMin, &lyMax, &lyMin, flat);
    else if (m_ejeX.IsLog()) f->getCotasLogX(&lxMax, &lxMin);
    if (m_ejeX.IsLog()) {
        *xMax = lxMax;
        *xMin = lxMin;
    }
    if (m_ejeY.IsLog()) {
        *yMax = lyMax;
        *yMin = lyMin;
    }
}

bool CGrafi::unionOfSeries(double* xMin, double* xMax, double* yMin, double* yMax, bool flatByMiddle) const
{
    const int n = getnNumFuncis();
    if (n == 0) return false;
    for (int i = 0; i < n; ++i) {
        double sxMax = 0, sxMin = 0, syMax = 0, syMin = 0;
        int flat = 0;
        getCotasGeneral(i, &sxMax, &sxMin, &syMax, &syMin, &flat);
        // A flat series (a horizontal line) counts with its middle only, not the margin its own
        // bounds were widened by.
        if (flatByMiddle && flat == 1) syMax = syMin = (syMax + syMin) * 0.5;
        if (i == 0 || sxMin < *xMin) *xMin = sxMin;
        if (i == 0 || sxMax > *xMax) *xMax = sxMax;
        if (i == 0 || syMin < *yMin) *yMin = syMin;
        if (i == 0 || syMax > *yMax) *yMax = syMax;
    }
    return true;
}

void CGrafi::CalMinMaxDivMayMen()
{
    double xMin, xMax, yMin, yMax;
    if (!unionOfSeries(&xMin, &xMax, &yMin, &yMax)) return;
    CalculaEscala(yMin, yMax, &m_yMin, &m_yMax, &m_yDivMayor, &m_yDivMenor, m_ejeY.IsLog());
    CalculaEscala(xMin, xMax, &m_xMin, &m_xMax, &m_xDivMayor, &m_xDivMenor, m_ejeX.IsLog());
}

void CGrafi::CalMinMaxDivMayMen(int xLimit, int yLimit)
{
    double xMin, xMax, yMin, yMax;
    if (!unionOfSeries(&xMin, &xMax, &yMin, &yMax)) return;
    CalculaEscala(yMin, yMax, &m_yMin, &m_yMax, &m_yDivMayor, &m_yDivMenor, m_ejeY.IsLog(), yLimit);
    CalculaEscala(xMin, xMax, &m_xMin, &m_xMax, &m_xDivMayor, &m_xDivMenor, m_ejeX.IsLog(), xLimit);
}

void CGrafi::CalMinMaxDivMayMenImponeLasCotasY(double yMin, double yMax)
{
    double xMin, xMax, sMin, sMax;
    if (!unionOfSeries(&xMin, &xMax, &sMin, &sMax)) return;
    CalculaEscala(yMin, yMax, &m_yMin, &m_yMax, &m_yDivMayor, &m_yDivMenor, m_ejeY.IsLog());
    CalculaEscala(xMin, xMax, &m_xMin, &m_xMax, &m_xDivMayor, &m_xDivMenor, m_ejeX.IsLog());
}

void CGrafi::CalculaCotas()
{
    // The plain union: a flat series keeps the margin its bounds were widened by, or a graph of
    // only flat series would get Y minimum equal to Y maximum and no plot.
    double xMin, xMax, yMin, yMax;
    if (!unionOfSeries(&xMin, &xMax, &yMin, &yMax, false)) return;
    m_xMin = xMin;
    m_xMax = xMax;
    m_yMin = yMin;
    m_yMax = yMax;
}

void CGrafi::FijoAreaDeDibujoExternamente(double x1, double y1, double x2, double y2)
{
    CalculaEscala(y1, y2, &m_yMin, &m_yMax, &m_yDivMayor, &m_yDivMenor, m_ejeY.IsLog());
    CalculaEscala(x1, x2, &m_xMin, &m_xMax, &m_xDivMayor, &m_xDivMenor, m_ejeX.IsLog());
}

void CGrafi::setMinMaxDivmayDivmen(double xMin, double xMax, double xMajor, double xMinor, double yMin, double yMax,
                                   double yMajor, double yMinor)
{
    setMinMaxDivmayDivmenEjeX(xMin, xMax, xMajor, xMinor);
    setMinMaxDivmayDivmenEjeY(yMin, yMax, yMajor, yMinor);
}

void CGrafi::setMinMaxDivmayDivmenEjeX(double min, double max, double major, double minor)
{
    m_xMin = min;
    m_xMax = max;
    m_xDivMayor = major;
    m_xDivMenor = minor;
}

void CGrafi::setMinMaxDivmayDivmenEjeY(double min, double max, double major, double minor)
{
    m_yMin = min;
    m_yMax = max;
    m_yDivMayor = major;
    m_yDivMenor = minor;
}

void CGrafi::getMinMaxDivmayDivmen(double* xMin, double* xMax, double* xMajor, double* xMinor, double* yMin,
                                   double* yMax, double* yMajor, double* yMinor) const
{
    *xMin = m_xMin;
    *xMax = m_xMax;
    *xMajor = m_xDivMayor;
    *xMinor = m_xDivMenor;
    *yMin = m_yMin;
    *yMax = m_yMax;
    *yMajor = m_yDivMayor;
    *yMinor = m_yDivMenor;
}

void CGrafi::getCotasInPhysicalCoord(double* xMin, double* xMax, double* yMin, double* yMax) const
{
    *xMin = m_xMin;
    *xMax = m_xMax;
    *yMin = m_yMin;
    *yMax = m_yMax;
}

CString CGrafi::CalStrFromVal(double v)
{
    CString s;
    s.Format("%3g", v);
    return s;
}

CString CGrafi::CalStrFromVal1(double v, double step)
{
    // A tick that should be 0 but carries the rounding of the accumulated steps.
    if (std::fabs(step) * 1e-5 > std::fabs(v)) return CString("0");
    return CalStrFromVal(v);
}

CString CGrafi::CalStrFromVal1Electr(double v, double step)
{
    if (std::fabs(step) * 1e-5 > std::fabs(v)) return CString("0");
    return getElectroStringFromNum(v);
}

CString CGrafi::CalStrLogFromVal(double exponent) { return getElectroStringFromNum(std::pow(10.0, exponent)); }
