/*
 * Picks an assignment line out of a plant's or sensor's equation text, rewrites it with another
 * value and gives the new text to the element. SplitAroundLine isolates the line, ParseAssignment
 * judges it, and RebuildSource joins the parts around the new value. The result goes through
 * ApplySource, which tabulates the element first and then the loop that depends on it.
 */
#include "tools/SourceSweep.h"

#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"

#include <cstdlib>
#include <string>

namespace sweep {

namespace {

const char* const kExpectedFormat = "The line expected should fulfill the following format... \nParameter name = Parameter value";

bool IsNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e'; }

bool Apply(CCtrolDoc& doc, CMetaFunci* element, const CString& text)
{
    // GetPlant may give null, in which case there is nothing to apply and no message is shown.
    if (!element) return false;
    const CDat& dat = doc.m_outerRecord.m_dat;
    if (!element->LoadTableFromEquation(kSourcePoints, dat.fmin, dat.fmax, text)) {
        // The element keeps its text and table; the user sees why the new text was refused.
        CString message;
        int line = 0;
        // The failed table load gives no reason, so the text is compiled once more, at the lowest
        // frequency, to obtain the error message.
        Compilar(text, dat.fmin, nullptr, nullptr, nullptr, &message, &line);
        AfxMessageBox(message, MB_OK | MB_ICONERROR);
        return false;
    }
    // The text is stored only after its table was built, so the two stay in step.
    element->m_equation = text;
    // The design reads the loop's tabulated response: it follows the element.
    doc.m_outerRecord.TabulateLoopWithoutCompensator();
    return true;
}

} // namespace

// Returns the first refusal that applies and leaves `name` and `value` untouched then. For
// example, "R=" ends with the equal sign, and "a=b=3" has two of them.
int ParseAssignment(const CString& line, CString& name, double& value)
{
    const std::string s(line.c_str());
    const size_t equal = s.find('=');
    if (equal == std::string::npos) return kAssignmentNoEqual;
    if (equal + 1 == s.size()) return kAssignmentEndsWithEqual;
    if (s.find('=', equal + 1) != std::string::npos) return kAssignmentTwoEquals;
    for (size_t i = equal + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (!IsNumberCharacter(c)) return kAssignmentNotANumber;
        const bool sign = c == '+' || c == '-';
        // A sign may open the number or follow the exponent letter: "1e-3" passes, "1-3" is
        // refused.
        if (sign && i != equal + 1 && s[i - 1] != 'e' && s[i - 1] != 'E') return kAssignmentNotANumber;
    }
    name = CString(s.substr(0, equal).c_str());
    value = std::strtod(s.c_str() + equal + 1, nullptr);
    return kAssignmentOk;
}

CString AssignmentRefusal(int code)
{
    const char* first = code == kAssignmentNotANumber
                            ? "Characters at the right of the equal sign cannot be converted to a number.\n"
                            : "The line selected doesn't represent a valid assignment.\n";
    return CString(first) + kExpectedFormat;
}

// Walks the text in pieces that keep their line ends, so `before` and `after` can be joined again
// unchanged. In "a=1\r\nb=2\r\n" position 5 is the "b", which gives before "a=1\r\n", line "b=2"
// and an empty after.
SourceSplit SplitAroundLine(const CString& text, int position)
{
    const std::string s(text.c_str());
    SourceSplit split;
    size_t start = 0;
    bool reached = false;
    // The comparison includes the size, so an empty text, or one ending in a newline, still yields
    // a last empty piece.
    while (start <= s.size()) {
        const size_t newline = s.find('\n', start);
        const size_t end = newline == std::string::npos ? s.size() : newline + 1;
        const std::string piece = s.substr(start, end - start);
        const bool holds = !reached && static_cast<size_t>(position) < end;
        // A position at or past the end falls to the last piece; a negative one does too, because
        // the cast makes it huge.
        if (holds || (!reached && newline == std::string::npos)) {
            std::string line = piece;
            if (!line.empty() && line.back() == '\n') line.pop_back();
            if (!line.empty() && line.back() == '\r') line.pop_back();
            split.line = CString(line.c_str());
            reached = true;
        } else if (reached) {
            split.after += CString(piece.c_str());
        } else {
            split.before += CString(piece.c_str());
        }
        if (newline == std::string::npos) break;
        start = end;
    }
    return split;
}

// The rewritten line ends in CR LF even if it was the last line and had no end. As the split is
// not changed, one split can serve every value of a sweep.
CString RebuildSource(const SourceSplit& split, const CString& name, const CString& valueText)
{
    return split.before + name + " = " + valueText + "\r\n" + split.after;
}

bool ApplyToPlant(CCtrolDoc& doc, const CString& text) { return Apply(doc, doc.m_outerRecord.GetPlant(), text); }

bool ApplyToSensor(CCtrolDoc& doc, const CString& text) { return Apply(doc, &doc.m_outerRecord.m_sensor, text); }

bool ApplySource(CCtrolDoc& doc, int source, const CString& text)
{
    if (source == 0) return ApplyToPlant(doc, text);
    if (source == 1) return ApplyToSensor(doc, text);
    return false;
}

CString SourceText(CCtrolDoc& doc, int source)
{
    if (source == 0 && doc.m_outerRecord.GetPlant()) return doc.m_outerRecord.GetPlant()->m_equation;
    if (source == 1) return doc.m_outerRecord.m_sensor.m_equation;
    return "";
}

} // namespace sweep
