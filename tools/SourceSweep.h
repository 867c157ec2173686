#pragma once
// The source-code sweep's model: one assignment line "name = number" of a plant's or sensor's
// equation text is picked, the text is split around it, and each swept value rebuilds the text
// with the line rewritten; the element then takes the new text and is tabulated from it.
#include "platform/base/String.h"

class CCtrolDoc;
class CMetaFunci;

namespace sweep {

// The codes of ParseAssignment.
enum AssignmentCode {
    kAssignmentOk = 0,
    kAssignmentNoEqual = -1,
    kAssignmentEndsWithEqual = -2,
    kAssignmentTwoEquals = -3,
    kAssignmentNotANumber = -4,
};
// A line already cleaned of blanks and tabs: "name=number", the number a plain decimal (sign first
// or right after the exponent letter; no engineering suffix).
int ParseAssignment(const CString& line, CString& name, double& value);
// The message that refuses a line with the code.
CString AssignmentRefusal(int code);

// The text split around one of its lines (CR LF ends; the split line belongs to neither part).
struct SourceSplit {
    CString before;
    CString line; // without its line end
    CString after;
};
// The line that holds character `position`.
SourceSplit SplitAroundLine(const CString& text, int position);
// before + name + " = " + value + CR LF + after.
CString RebuildSource(const SourceSplit& split, const CString& name, const CString& valueText);

// Points and spread of the element's table.
constexpr int kSourcePoints = 200;
// The document's plant (source 0) or sensor (source 1) takes the text and is tabulated from it
// over the design's frequency range. A text that does not evaluate changes nothing and shows the
// compiler's error text; false then.
bool ApplyToPlant(CCtrolDoc& doc, const CString& text);
bool ApplyToSensor(CCtrolDoc& doc, const CString& text);
bool ApplySource(CCtrolDoc& doc, int source, const CString& text);
// The element's equation text of the source; empty for any other source or without the element.
CString SourceText(CCtrolDoc& doc, int source);

} // namespace sweep
