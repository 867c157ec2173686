// CCompensatorBlock: the short and the detailed report both compensators write alike.
#include "threephase/CompensatorBlock.h"

#include "core/FigureNames.h"

#include "libs/nimbrel/Nimbrel.h"

#include <cmath>

namespace {

const char* const kDashes = "--------------------------------------------";

// The labels of the report lines. Kp is written with a blank before its tab when it is paired with
// Ki or Kz.
const char* const kLabelKp = "\tKp\t\t\t\t  = ";
const char* const kLabelKpWithKi = "\tKp \t\t\t\t  = ";
const char* const kLabelTi = "\tTi\t\t\t\t  = ";
const char* const kLabelKi = "\tKi\t\t\t\t  = ";
const char* const kLabelKz = "\tKz \t\t\t\t  = ";
const char* const kLabelRz = "\tRz\t\t\t\t  = ";

CString Line(const CString& label, double value) { return label + NumbToElect(value, true) + "\r\n"; }

// The gain margin's line: not applying when the closed loop is unstable, unbounded when the
// loop's phase never reaches -180 degrees.
CString GainMarginLine(const CString& loop, double gm, bool stable)
{
    const CString label = "\t" + loop + " Loop Gain Margin (dB)\t  = ";
    if (!stable) return label + figure_names::kGainMarginUnstable + "\r\n";
    if (std::isinf(gm)) return label + figure_names::kGainMarginUnbounded + "\r\n";
    return Line(label, gm);
}

} // namespace

CString CCompensatorBlock::GetReport()
{
    const Fields& f = m_fields;
    const CString loop = m_profile.loopWord;
    CString r = CString("\r\n") + m_profile.title + "\r\n" + kDashes + "\r\n";
    if (IsResonant()) r += "\tP-resonant";
    else if (f.form == kParallelForm) r += "\tPI in parallel form";
    else r += "\tPI in standard form";
    r += "\r\n\r\n";
    switch (GetEditGroup()) {
    case kGroupPhMFc:
        r += Line("\t" + loop + " Loop Phase Margin (\xBA)\t  = ", f.PhM);
        r += Line("\t" + loop + " Loop Cross Frequency (Hz) = ", f.Fc);
        break;
    case kGroupKpTi:
        r += Line(kLabelKp, f.Kp) + Line(kLabelTi, f.Ti);
        break;
    case kGroupKpKi:
        r += Line(kLabelKpWithKi, f.Kp) + Line(kLabelKi, f.Ki);
        break;
    default:
        r += Line(kLabelKz, f.Kz) + Line(kLabelRz, f.Rz);
        break;
    }
    return r + GainMarginLine(loop, GetGainMargin(), IsLoopStable()) +
           pidesign::ReportLines(m_problem.IsEmpty() ? CString() : GetLoopStatus());
}

bool CCompensatorBlock::AnalyseOwnLoop(loop_analysis::LoopAnalysis* analysis)
{
    // A block outside a converter closes no loop.
    if (!GetOwner()) return false;
    if (analysis) *analysis = GetLoopAnalysis();
    return true;
}

CString CCompensatorBlock::GetLoopStatus()
{
    // The whole loop decides: stable or not, and the lowest margin when it crosses 0 dB again.
    const pidesign::LoopAnalysis& a = GetLoopAnalysis();
    if (m_problem.IsEmpty()) return pidesign::LoopStatus(a, m_fields.Fc, m_fields.PhM);
    // The point asked has no design: what the gains kept reach on the loop as it is.
    const pidesign::CrossoverPoint p = a.First();
    return pidesign::KeptGainsStatus(m_problem, p.Fc, p.PhM, a.GM, a.Stable());
}

CString CCompensatorBlock::GetReportDetails()
{
    const Fields& f = m_fields;
    const CString loop = m_profile.loopWord;
    const CString phm = Line("\t" + loop + " Loop Phase Margin (\xBA)\t  = ", f.PhM);
    const CString fc = Line("\t" + loop + " Loop Cross Frequency (Hz) = ", f.Fc);
    const int group = GetEditGroup();
    const bool digital = IsDigitalDesign();
    CString r = CString("\r\n") + m_profile.title + "\r\n" + kDashes + "\r\n\r\n";
    if (IsResonant() || (!digital && f.form == kParallelForm)) {
        const CString gains = Line(kLabelKpWithKi, f.Kp) + Line(kLabelKi, f.Ki);
        r += group == kGroupPhMFc ? gains : group == kGroupKpKi ? phm + fc : phm + fc + gains;
    } else if (digital) {
        if (group == kGroupPhMFc) r += Line(kLabelKp, f.Kp) + Line(kLabelTi, f.Ti) + Line(kLabelKz, f.Kz) + Line(kLabelRz, f.Rz);
        else if (group == kGroupKpTi) r += phm + fc + Line(kLabelKz, f.Kz) + Line(kLabelRz, f.Rz);
        else if (group != kGroupKpKi) r += phm + fc + Line(kLabelKp, f.Kp) + Line(kLabelTi, f.Ti);
    } else {
        const CString gains = Line(kLabelKp, f.Kp) + Line(kLabelTi, f.Ti);
        r += group == kGroupPhMFc ? gains : group == kGroupKpTi ? phm + fc : phm + fc + gains;
    }
    r += GainMarginLine(loop, GetGainMargin(), IsLoopStable());
    const CString v = digital ? "z" : "s";
    const pidesign::Coefficients& c = f.coefficients;
    r += "\r\n";
    r += Line("\tb2 ( " + v + "^2 ) \t\t\t  = ", c.b2);
    r += Line("\tb1 ( " + v + " )\t\t\t  = ", c.b1);
    r += Line("\tb0\t\t\t\t  = ", c.b0);
    r += "\r\n";
    r += Line("\ta2 ( " + v + "^2 ) \t\t\t  = ", c.a2);
    r += Line("\ta1 ( " + v + " )  \t\t\t  = ", c.a1);
    r += Line("\ta0 \t\t\t\t  = ", c.a0);
    return r + "\r\n";
}
