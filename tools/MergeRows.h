#pragma once
// What the merge dialog shows of a design record's comparison curves and what it asks before
// they are drawn: the three cells of each row, and for a curve of a loop function whose display
// is off, the question that offers to turn that display on.
#include "loopdesign/FunMer.h"

#include "platform/base/String.h"

struct DocDatValues;

namespace merge_rows {

inline constexpr int kCommentShown = 95; // longer comments are cut here and end in "..."
inline constexpr int kPathShown = 198;

struct Row {
    CString type;    // "G" ... "CL"; empty for the digital and generic curves
    CString comment;
    CString path;
};

// The "Type" cell of a curve type.
CString TypeText(int type);
Row RowOf(const CFunMer& curve);

// The question for a curve of `type` (0 to 6) when its function is not displayed; empty for the
// other types.
CString DisplayQuestion(int type);
// The record's display switch of that function; null for types without one.
int* DisplaySwitch(DocDatValues& values, int type);

} // namespace merge_rows
