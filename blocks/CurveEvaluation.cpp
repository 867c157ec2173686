#include "blocks/CurveEvaluation.h"

#include "core/NumericHelpers.h"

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
    const std::vector<double> frequencies = *set.getXptr(0, 0);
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
