#pragma once
// The compensator-component sweep's model: which of the five components (R1, C1, R2, C2, C3) a
// compensator type has, their texts from the record's component set, the check before a
// recalculation and the compensator rebuilt from the typed components (it is not designed again;
// the design point moves to where the changed loop crosses 0 dB).
#include "tools/SweepMaps.h"

#include "libs/common/ValueRange.h"
#include "platform/base/String.h"

#include <array>

class CCtrolDoc;
class CDocDat;
class Ccc;

namespace sweep {

enum Component { kR1 = 0, kC1 = 1, kR2 = 2, kC2 = 3, kC3 = 4 };
constexpr int kComponentCount = 5;
using ComponentTexts = std::array<RangeTexts, kComponentCount>;

// Whether the sweep rebuilds compensators of the type from their components: 4, 35 (Type 3),
// 17, 34 (Type 2), 30, 36 (PI analog), 31, 37 (single pole).
bool IsComponentType(int compensatorType);
// The components shown for the type; all five for a type the sweep does not rebuild.
std::array<bool, kComponentCount> ShownComponents(int compensatorType);
// The component selected when the window opens on the type: R1 for the Type 3s, C3 for the
// unattenuated single pole (its only shown part), R2 for the others; -1 for other types.
int FirstComponent(int compensatorType);
// The components' texts of the type from the component set with the range share d: value x,
// minimum (1 − d)·x, maximum (1 + d)·x. Types the sweep does not rebuild leave the texts alone.
void FillComponents(const Ccc& components, int compensatorType, double share, ComponentTexts& texts);

// What is wrong with the components' texts before a recalculation: the first shown component (in
// the type's order) with a text that is no number or lies outside the component's range, the text
// (0 value, 1 minimum, 2 maximum) and the message, which names the component, the text and the
// range. A value of 0 or less keeps its own reason ("R2 should be greater than zero").
struct ComponentProblem {
    int component = -1;
    int column = 0;
    CString message;
};
ComponentProblem CheckComponentTexts(int compensatorType, const ComponentTexts& texts);
// The component of CheckComponentTexts; -1 when every text reads within its range.
int CheckComponents(int compensatorType, const ComponentTexts& texts);
// "R1 should be greater than zero", ...
CString ComponentRefusal(int component);
// The label of a component's row ("R1 (Ohms)") and the range of its values.
CString ComponentLabel(int component);
const dv::ValueRange& ComponentRange(int component);

// The typed components into the record's component set (texts that do not parse keep the stored
// value), the zero, pole and integrator frequencies of the Type 3 and Type 2 from them, the
// compensator rebuilt, the limit-cycle index and the step responses. `inner` is the inner record
// of a double loop's outer loop.
void RecomputeCompensator(CDocDat& record, CDocDat* inner, int compensatorType, const ComponentTexts& texts);

// A whole step of the sweep on the document: the check (its refusal shown unless `silent`), the
// compensator rebuilt, the design point moved to the loop's crossing (kept without one) and the
// document refreshed. false when the check refused. `said`, when given, receives what the step did,
// for the window to show: AppliedSummary, or "Nothing applied: " and the refusal's first line.
bool RecalculateComponents(CCtrolDoc& doc, CDocDat& record, CDocDat* inner, int compensatorType,
                           const ComponentTexts& texts, bool silent, CString* said = nullptr);

// What a step applied: the shown components of the type as they now stand, then where the loop
// crosses 0 dB with its phase margin, or that it does not cross and the design point is kept.
CString AppliedSummary(int compensatorType, const Ccc& components, bool crossed, double fc, double phM);

// Whether any of the five components differs between two component sets (what a sweep changed).
bool ComponentsDiffer(const Ccc& a, const Ccc& b);

} // namespace sweep
