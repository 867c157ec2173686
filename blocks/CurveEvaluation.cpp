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

void FillMagnitudeSlots(CGraphicsSetData& set, const std::vector<CurveSlot>& slots)
{
    if (!HasFrequencies(set)) return;
    const std::vector<double> frequencies = *set.getXptr(0, 0);
    for (size_t i = 0; i < frequencies.size(); ++i) {
        const std::complex<double> s = AxisPoint(frequencies[i]);
        for (const CurveSlot& slot : slots) {
            std::vector<double>& magnitude = *set.getYptr(0, slot.index);
            if (i < magnitude.size())
                magnitude[i] = 20.0 * std::log10(std::abs(slot.element->EvaluateMagnitudeCurve(slot.functionId, s)));
        }
    }
}
