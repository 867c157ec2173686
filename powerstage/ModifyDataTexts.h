#pragma once
// The two text tabs of the "Modify Data" dialog as runs of coloured text: the compensator's
// coefficients and the part list of the complete design. The window hands the runs to its rich
// edit in a fixed-pitch face; headings are blue, lines black.
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <array>
#include <vector>

namespace modify_data {

inline constexpr COLORREF kHeadingBlue = RGB(0, 0, 255);
inline constexpr const char* kTextFace = "Courier new";
inline constexpr int kTextMargin = 15;

struct TextRun {
    CString text;
    COLORREF colour = 0;
    bool operator==(const TextRun&) const = default;
};
using TextRuns = std::vector<TextRun>;

// The unit after a blank when the value's text ends in a digit ("22 F"), directly after the SI
// prefix otherwise ("22uF").
CString AppendUnit(const CString& text, const char* unit);

// The continuous compensator's coefficients b2, b1, b0, a3, a2, a1, a0.
TextRuns CoefficientsText(const std::array<double, 7>& coefficients);

// What the part list shows; an empty name means the part was not found.
struct PartListValues {
    CString topology;
    CString mosfet, diode;
    // The capacitor the design asked for, and the one chosen: its name, how many in parallel and
    // the values of one of them.
    double capC = 0, capV = 0, capI = 0;
    CString capName;
    int capParallel = 0;
    double capCr = 0, capVr = 0, capIr = 0, capESR = 0;
    CString material;
    double Bsat = 0, Kc = 0, alfa = 0, beta = 0;
    CString core;
    double turns = 0, fill = 0, gap = 0, L = 0, Ae = 0, Wa = 0, le = 0, Cf = 0, Ve = 0, lm = 0, lw = 0;
    CString conductor;
    double strands = 0, D = 0, Dext = 0;
    bool flyback = false;
    double snubR = 0, snubC = 0, snubCoefficient = 0;
};

TextRuns PartListText(const PartListValues& values);

// The runs as one text, for a look at what the rich edit holds.
CString Joined(const TextRuns& runs);

} // namespace modify_data
