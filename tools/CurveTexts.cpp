#include "tools/CurveTexts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace curvetext {

namespace {

void AppendNumber(std::string& out, double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    out += buffer;
}

size_t PointsOf(const BodeCurve& c)
{
    if (!c.freq || !c.mag || !c.phase) return 0;
    return std::min({c.freq->size(), c.mag->size(), c.phase->size()});
}

} // namespace

CString FunctionText(const BodeCurve& curve)
{
    std::string out = "Freq(Hz)\tAbs(dB)\tPhase(\xBA)\r\n";
    for (size_t i = 0; i < PointsOf(curve); ++i) {
        AppendNumber(out, (*curve.freq)[i]);
        out += '\t';
        AppendNumber(out, (*curve.mag)[i]);
        out += '\t';
        AppendNumber(out, (*curve.phase)[i]);
        out += "\r\n";
    }
    return CString(out.c_str());
}

CString AllFunctionsText(const std::vector<BodeCurve>& curves)
{
    if (curves.empty()) return CString();
    std::string out = "Freq(Hz)";
    size_t rows = PointsOf(curves.front());
    for (const BodeCurve& c : curves) {
        const std::string name(c.name);
        out += "\t" + name + "Abs(dB)\t" + name + "Ph(\xBA)";
        rows = std::min(rows, PointsOf(c));
    }
    out += "\r\n";
    for (size_t i = 0; i < rows; ++i) {
        AppendNumber(out, (*curves.front().freq)[i]);
        for (const BodeCurve& c : curves) {
            out += '\t';
            AppendNumber(out, (*c.mag)[i]);
            out += '\t';
            AppendNumber(out, (*c.phase)[i]);
        }
        out += "\r\n";
    }
    return CString(out.c_str());
}

} // namespace curvetext
