/*
 * Turns a comparison curve into the texts of its dialog row, and a loop function's type number
 * into the question about its display and the switch behind it. The type number links the tables
 * and the switch, so their orders must agree.
 */
#include "tools/MergeRows.h"

#include "loopdesign/DocDat.h"

namespace merge_rows {

namespace {

// Type cells of the analog loop functions, by curve type.
constexpr const char* kTypeTexts[] = {"G", "K", "A", "R", "KR", "T", "CL"};
// This count also sizes kNames: a text added above needs its name at the same index there, or that
// entry holds null pointers.
constexpr int kAnalogTypes = static_cast<int>(std::size(kTypeTexts));

// What the question calls each function: the element, and the name of its display.
struct Named {
    const char* what;
    const char* display;
};
constexpr Named kNames[kAnalogTypes] = {
    {"a plant", "plant"},
    {"a sensor", "sensor"},
    {"an open loop without regulation transference function A(s)", "A(s)"},
    {"a regulator transference function R(s)", "R(s)"},
    {"a sensor and regulator transference function K(s)*R(s)", "K(s)*R(s)"},
    {"an open loop transference function T(s)", "T(s)"},
    {"a closed loop transference function CL(s)", "CL(s)"},
};

} // namespace

CString TypeText(int type) { return type >= 0 && type < kAnalogTypes ? CString(kTypeTexts[type]) : CString(); }

Row RowOf(const CFunMer& curve)
{
    Row row;
    row.type = TypeText(curve.GetType());
    const CString& comment = curve.GetComment();
    // A comment of 95 characters is shown whole; one of 96 becomes its first 95 plus "...".
    row.comment = comment.GetLength() > kCommentShown ? comment.Left(kCommentShown) + "..." : comment;
    row.path = curve.GetPath().Left(kPathShown);
    return row;
}

CString DisplayQuestion(int type)
{
    if (type < 0 || type >= kAnalogTypes) return CString();
    const Named& n = kNames[type];
    return CString("Between the curves you are trying to compare there is ") + n.what + ",\nbut " + n.display +
           " displaying is disabled.\nDo you wish to enable " + n.display + " displaying?";
}

// The result points into `values`, so the caller can set the switch through it, but only while
// `values` exists.
int* DisplaySwitch(DocDatValues& values, int type)
{
    using V = DocDatValues;
    switch (type) {
    case CFunMer::kG: return &values.showG;
    case CFunMer::kK: return &values.showK;
    case CFunMer::kA: return &values.showLoop[V::kShowA];
    case CFunMer::kR: return &values.showLoop[V::kShowR];
    case CFunMer::kKR: return &values.showLoop[V::kShowKR];
    case CFunMer::kT: return &values.showLoop[V::kShowT];
    case CFunMer::kCL: return &values.showLoop[V::kShowCL];
    default: return nullptr;
    }
}

} // namespace merge_rows
