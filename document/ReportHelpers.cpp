// Small text builders of the design reports: the Kgain line, line prefixing, the steady-state
// block of the input-data report, the report file and two plant labels.
#include "document/CtrolDoc.h"
#include "document/ReportValues.h"

#include "core/NumericHelpers.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"

#include "platform/base/Paths.h"
#include "platform/base/SafeWrite.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Engineering notation as the reports write it: no blank before the prefix, and none inside.
CString En(double value) { return DeleteSpaces(report_values::En(value)); }

void AddValueLine(CString& text, const char* format, double value)
{
    CString line;
    // A level that does not apply (a plant without switching frequency has no carrier to hold a
    // duty cycle on) is left empty rather than written as a number that is none.
    line.Format(format, std::isfinite(value) ? En(value).c_str() : "");
    text += line;
    text += "\r\n";
}

// The capacitor levels of one compensator: which of C3, C2 and C1 carry a dc level by type.
struct LevelLines {
    bool c3 = false, c2 = false, c1 = false;
};

LevelLines OuterLevels(int type)
{
    switch (type) {
    case 4: case 35: return {true, true, true};
    case 17: case 34: return {true, true, false};
    case 30: case 36: case 39: return {false, true, false};
    default: return {};
    }
}

LevelLines InnerLevels(int type)
{
    switch (type) {
    case 4: return {true, true, true};
    case 17: return {true, true, false};
    case 30: case 39: return {false, true, false};
    default: return {};
    }
}

void AddLevels(CString& text, const LevelLines& lines, double level, bool inner)
{
    // C1 sits between the sensed output and the inverting input, both at the reference: no level.
    if (lines.c3) AddValueLine(text, inner ? "        IC_C3_i(V) = %s" : "        IC_C3(V)  = %s", level);
    if (lines.c2) AddValueLine(text, inner ? "        IC_C2_i(V) = %s" : "        IC_C2(V)  = %s", level);
    if (lines.c1) AddValueLine(text, inner ? "        IC_C1_i(V) = %s" : "        IC_C1(V)  = %s", 0.0);
}

} // namespace

CString CCtrolDoc::GetKgainLine(const CDocDat& record, const char* suffix) const
{
    const int type = record.m_compensator.m_type;
    if (type != 4 && type != 17) return CString();
    const Ccc& c = record.m_ccc;
    const double divisor = (c.C2 + c.C3) * c.R11;
    if (divisor == 0) return CString();
    CString line;
    line.Format("        Kgain%s = %s", suffix ? suffix : "", En(c.R2 * c.C2 / divisor).c_str());
    return line;
}

CString CCtrolDoc::PrefixLines(const CString& text, const char* prefix)
{
    CString out;
    const std::string& s = text.str();
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find_first_of("\r\n", start);
        if (end == std::string::npos) end = s.size();
        if (end > start) {
            out += prefix ? prefix : "";
            out += CString(s.substr(start, end - start));
            out += "\r\n";
        }
        start = end + 1;
    }
    return out;
}

CString CCtrolDoc::GetSteadyStateText(int loop)
{
    if (m_designType != kDesignSingleLoop && m_designType != kDesignDoubleLoop) return CString();
    const CMetaFunci& compensator = loop == 1 ? m_innerRecord.m_compensator : m_outerRecord.m_compensator;
    const CPlant* plant = m_designType == kDesignSingleLoop ? m_outerRecord.GetPlant() : m_innerRecord.GetPlant();
    if (!plant) return CString();

    CString text("\r\n        Steady-state dc operating point\r\n        -----------------------------------\r\n");
    // The compensator output that holds the plant's duty cycle on the carrier ramp.
    const double x = report_values::SteadyControlVoltage(compensator, *plant);
    if (m_designType == kDesignSingleLoop) {
        AddLevels(text, OuterLevels(compensator.m_type), GetReferenceVoltage() - x, false);
        return text;
    }
    // Double loop: the inner loop's reference is the sensed inductor current.
    const double y = report_values::InnerSensedLevel(m_innerRecord);
    if (loop == 1)
        AddLevels(text, InnerLevels(compensator.m_type), y - x, true);
    else
        AddLevels(text, OuterLevels(compensator.m_type), GetReferenceVoltage() - y, false);
    return text;
}

BOOL CCtrolDoc::WriteReportFile(CString& path)
{
    CString text;
    GetFullReportText(text);
    const CString folder = dv::UserDataFolder();
    if (!dv::MakeFolders(folder)) return FALSE;
    const CString target = dv::JoinPath(folder, "Report.txt");
    if (!dv::WriteFileSafely(target, ReadableTextBytes(text))) return FALSE;
    path = target;
    return TRUE;
}

void CCtrolDoc::GetOperatingValueLabel(const CDocDat& record, CString& text) const
{
    const CPlant* plant = record.GetPlant();
    text = plant ? plant->GetOperatingValueLabel() : CString();
}

void CCtrolDoc::GetControlledMagnitudeName(const CDocDat& record, CString& text) const
{
    const CPlant* plant = record.GetPlant();
    text = plant ? plant->GetControlledMagnitudeName() : CString();
}
