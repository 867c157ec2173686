#include "blocks/CurveEvaluation.h"

#include "core/NumericHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

std::complex<double> AxisPoint(double f) { return {0.0, 2.0 * std::numbers::pi * f}; }

} // namespace

std::vector<CurveSlot> FindCurveSlots(const CGraphicsSetData& set, const std::vector<CGraphicInterface*>& elements,
                                      const std::function<std::vector<int>(CGraphicInterface&)>& ids)
{
    std::vector<CurveSlot> slots;
    if (set.getNumGraphics() == 0) return slots;
    for (CGraphicInterface* element : elements) {
        for (int id : ids(*element)) {
            const int c = set.FindFunction(0, id);
            if (c >= 0) slots.push_back({element, id, c});
        }
    }
    return slots;
}

bool HasFrequencies(const CGraphicsSetData& set)
{
    return set.getNumGraphics() > 0 && set.getNumFunctions(0) > 0;
}

void FillBodeSlots(CGraphicsSetData& set, const std::vector<CurveSlot>& slots,
                   const std::function<void(std::complex<double>)>& atPoint)
{
    if (!HasFrequencies(set) || set.getNumGraphics() < 2) return;
    // The sweep is the longest curve's: a curve of a sampled loop ends at half its sampling
    // frequency, and the same curve may run over the whole sweep again after a change of mode.
    std::vector<double> frequencies;
    for (int c = 0; c < set.getNumFunctions(0); ++c)
        if (set.getXptr(0, c)->size() > frequencies.size()) frequencies = *set.getXptr(0, c);
    for (const CurveSlot& slot : slots) {
        const double top = slot.element->GetCurveTopFrequency(slot.functionId);
        const size_t count = static_cast<size_t>(
            std::count_if(frequencies.begin(), frequencies.end(), [top](double f) { return f < top; }));
        for (int g : {0, 1}) {
            std::vector<double>& x = *set.getXptr(g, slot.index);
            x.assign(frequencies.begin(), frequencies.begin() + static_cast<std::ptrdiff_t>(count));
            set.getYptr(g, slot.index)->resize(count);
        }
    }
    for (size_t i = 0; i < frequencies.size(); ++i) {
        const std::complex<double> s = AxisPoint(frequencies[i]);
        if (atPoint) atPoint(s);
        for (const CurveSlot& slot : slots) {
            const std::complex<double> h = slot.element->EvaluateCurve(slot.functionId, s);
            std::vector<double>& magnitude = *set.getYptr(0, slot.index);
            std::vector<double>& phase = *set.getYptr(1, slot.index);
            if (i < magnitude.size()) magnitude[i] = 20.0 * std::log10(std::abs(h));
            if (i < phase.size()) phase[i] = std::atan2(h.imag(), h.real()) * 180.0 / std::numbers::pi;
        }
    }
    for (const CurveSlot& slot : slots) UnwrapPhase(*set.getYptr(1, slot.index));
}

void FillMagnitudeSlots(CGraphicsSetData& set, const std::vector<CurveSlot>& slots, const std::vector<double>& sweep)
{
    if (!HasFrequencies(set)) return;
    for (const CurveSlot& slot : slots) {
        std::vector<double>& x = *set.getXptr(0, slot.index);
        std::vector<double>& y = *set.getYptr(0, slot.index);
        ResolveMagnitude(
            sweep, [&slot](double f) { return slot.element->EvaluateMagnitudeCurve(slot.functionId, AxisPoint(f)); }, x, y);
    }
}

namespace {

struct Sample {
    double f;
    std::complex<double> h;
    double db;
};

// How far the response may stray from the straight line drawn between two points (dB), and how
// far its phase may turn between them: a resonance turns the phase by half a turn across its
// width, even where the points on both sides of it have about the same magnitude.
constexpr double kBendDb = 0.05;
constexpr double kTurn = 10.0 * std::numbers::pi / 180.0;
// Two points closer than this (relative) are not split any further.
constexpr double kClosest = 1e-9;
// A rise smaller than this (dB) is rounding, not a peak.
constexpr double kFlat = 1e-6;

class Resolver {
public:
    Resolver(const std::function<std::complex<double>(double)>& h, size_t limit) : m_h(h), m_budget(limit) {}

    Sample At(double f)
    {
        if (m_budget) --m_budget;
        const std::complex<double> h = m_h(f);
        return {f, h, 20.0 * std::log10(std::abs(h))};
    }
    bool Spent() const { return m_budget == 0; }

    // The points between a and b that the drawing needs, in order, onto out.
    void Split(const Sample& a, const Sample& b, std::vector<Sample>& out)
    {
        if (Spent() || b.f <= a.f * (1 + kClosest)) return;
        const Sample m = At(std::sqrt(a.f * b.f));
        if (!Straying(a, m, b)) return;
        Split(a, m, out);
        out.push_back(m);
        Split(m, b, out);
    }

    // The top of the peak that the samples show around b (above both neighbours), by a search
    // of the golden section over log f between the neighbours.
    Sample Top(const Sample& a, const Sample& b, const Sample& c)
    {
        constexpr double g = 0.6180339887498949;
        double lo = std::log(a.f), hi = std::log(c.f);
        double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        Sample s1 = At(std::exp(x1)), s2 = At(std::exp(x2));
        Sample best = b;
        while (hi - lo > kClosest && !Spent()) {
            if (s1.db >= s2.db) {
                hi = x2;
                x2 = x1;
                s2 = s1;
                x1 = hi - g * (hi - lo);
                s1 = At(std::exp(x1));
            } else {
                lo = x1;
                x1 = x2;
                s1 = s2;
                x2 = lo + g * (hi - lo);
                s2 = At(std::exp(x2));
            }
        }
        for (const Sample& s : {s1, s2})
            if (s.db > best.db) best = s;
        return best;
    }

private:
    static bool Straying(const Sample& a, const Sample& m, const Sample& b)
    {
        if (!std::isfinite(a.db) || !std::isfinite(m.db) || !std::isfinite(b.db)) return false;
        if (std::fabs(m.db - (a.db + b.db) / 2) > kBendDb) return true;
        return std::fabs(std::arg(m.h / a.h)) + std::fabs(std::arg(b.h / m.h)) > kTurn;
    }

    const std::function<std::complex<double>(double)>& m_h;
    size_t m_budget;
};

} // namespace

void ResolveMagnitude(const std::vector<double>& sweep, const std::function<std::complex<double>(double f)>& h,
                      std::vector<double>& frequencies, std::vector<double>& magnitude, size_t limit)
{
    Resolver r(h, limit);
    std::vector<Sample> base;
    base.reserve(sweep.size());
    for (double f : sweep) base.push_back(r.At(f));
    std::vector<Sample> drawn;
    for (size_t i = 0; i < base.size(); ++i) {
        if (i > 0 && base[i - 1].f > 0) r.Split(base[i - 1], base[i], drawn);
        drawn.push_back(base[i]);
    }
    // Each peak at its top: a sample standing above both neighbours gets the summit between them.
    std::vector<Sample> topped;
    topped.reserve(drawn.size() + 8);
    for (size_t i = 0; i < drawn.size(); ++i) {
        const bool peak = i > 0 && i + 1 < drawn.size() && std::isfinite(drawn[i].db) &&
                          drawn[i].db > drawn[i - 1].db && drawn[i].db >= drawn[i + 1].db && drawn[i - 1].f > 0 &&
                          drawn[i].db - std::min(drawn[i - 1].db, drawn[i + 1].db) > kFlat;
        if (!peak || r.Spent()) {
            topped.push_back(drawn[i]);
            continue;
        }
        const Sample top = r.Top(drawn[i - 1], drawn[i], drawn[i + 1]);
        if (top.f < drawn[i].f) topped.push_back(top);
        topped.push_back(drawn[i]);
        if (top.f > drawn[i].f) topped.push_back(top);
    }
    frequencies.resize(topped.size());
    magnitude.resize(topped.size());
    for (size_t i = 0; i < topped.size(); ++i) {
        frequencies[i] = topped[i].f;
        magnitude[i] = topped[i].db;
    }
}
