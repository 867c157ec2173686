#include "tools/ComponentSweep.h"

#include "document/CtrolDoc.h"
#include "libs/common/FieldRanges.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/DocDat.h"

#include "platform/base/Services.h"

#include <vector>

namespace sweep {

namespace {

// The components a type rebuilds from, in the order they are checked.
std::vector<int> TypeOrder(int type)
{
    switch (type) {
    case 4: case 35: return {kR1, kC1, kR2, kC2, kC3};
    case 17: case 34: return {kR2, kC2, kC3};
    case 30: case 36: return {kR2, kC2};
    case 31: case 37: return {kR2, kC3};
    default: return {};
    }
}

// Where each component lives in the component set.
constexpr double CccValues::*kMembers[kComponentCount] = {&CccValues::R1, &CccValues::C1, &CccValues::R2,
                                                          &CccValues::C2, &CccValues::C3};
double& ComponentOf(Ccc& c, int component) { return c.*kMembers[component]; }
double ComponentOf(const Ccc& c, int component) { return c.*kMembers[component]; }

} // namespace

bool IsComponentType(int type) { return !TypeOrder(type).empty(); }

std::array<bool, kComponentCount> ShownComponents(int type)
{
    if (!IsComponentType(type)) return {true, true, true, true, true};
    if (type == 37) return {false, false, false, false, true};
    std::array<bool, kComponentCount> shown{};
    for (int c : TypeOrder(type)) shown[static_cast<size_t>(c)] = true;
    return shown;
}

int FirstComponent(int type)
{
    if (!IsComponentType(type)) return -1;
    if (type == 4 || type == 35) return kR1;
    // The unattenuated single pole shows C3 alone: its slider moves the part the user sees.
    if (type == 37) return kC3;
    return kR2;
}

void FillComponents(const Ccc& components, int type, double share, ComponentTexts& texts)
{
    const Ccc& c = components;
    // The single-pole fill serves both single poles: the unattenuated one's hidden R2 is filled too.
    for (int k : TypeOrder(type)) {
        const double x = ComponentOf(c, k);
        RangeTexts& t = texts[static_cast<size_t>(k)];
        t.value = NumbToElect(x, false);
        t.minimum = NumbToElect((1 - share) * x, false);
        t.maximum = NumbToElect((1 + share) * x, false);
    }
}

CString ComponentLabel(int component)
{
    static const char* const kLabels[kComponentCount] = {"R1 (Ohms)", "C1 (F)", "R2 (Ohms)", "C2 (F)", "C3 (F)"};
    return kLabels[component];
}

const dv::ValueRange& ComponentRange(int component)
{
    return component == kR1 || component == kR2 ? dv::ranges::kCompensatorResistance : dv::ranges::kCompensatorCapacitance;
}

ComponentProblem CheckComponentTexts(int type, const ComponentTexts& texts)
{
    static const char* const kColumns[3] = {"Value", "Minimum", "Maximum"};
    for (int k : TypeOrder(type)) {
        const RangeTexts& t = texts[static_cast<size_t>(k)];
        const CString* column[3] = {&t.value, &t.minimum, &t.maximum};
        const dv::ValueRange& range = ComponentRange(k);
        for (int c = 0; c < 3; ++c) {
            double x = 0;
            const dv::FieldReading reading = dv::ReadField(*column[c], range, x);
            if (reading == dv::FieldReading::kOk) continue;
            const CString field = ComponentLabel(k) + ", " + kColumns[c];
            CString reason;
            if (reading == dv::FieldReading::kNotANumber) reason = field + " format isn't correct.\nFix the problem and try again.";
            else if (!(x > 0)) reason = ComponentRefusal(k);
            else reason = field + " is out of range.\nFix the problem and try again.";
            return {k, c, dv::RangeRefusal(reason, field, range)};
        }
    }
    return {};
}

int CheckComponents(int type, const ComponentTexts& texts) { return CheckComponentTexts(type, texts).component; }

CString ComponentRefusal(int component)
{
    static const char* const kNames[kComponentCount] = {"R1", "C1", "R2", "C2", "C3"};
    return CString(kNames[component]) + " should be greater than zero";
}

void RecomputeCompensator(CDocDat& record, CDocDat* inner, int type, const ComponentTexts& texts)
{
    Ccc& ccc = record.m_ccc;
    for (int k : TypeOrder(type)) {
        double x = 0;
        if (ElectToNumb(texts[static_cast<size_t>(k)].value, x)) ComponentOf(ccc, k) = x;
    }
    if (type == 4 || type == 35 || type == 17 || type == 34) {
        ccc.UpdateFrequencies(0, type);
        record.m_values.manualFreqs = {ccc.fz1, ccc.fz2, ccc.fp1, ccc.fp2, ccc.fi};
        record.m_values.savedManualFreqs = record.m_values.manualFreqs;
    }
    if (IsComponentType(type)) {
        CMetaFunci& r = record.m_compensator;
        r.SetRegulatorFromComponents(ccc.R1, ccc.R2, ccc.R11, ccc.C1, ccc.C2, ccc.C3, type, r.m_digital, r.m_td,
                                     r.m_fs, r.m_bits, r.m_K4, record.m_dat.getFc(), r.m_K1, r.m_K2, r.m_K3, r.m_K5,
                                     r.m_K6, r.m_aux, r.m_X3);
        record.CalculateLimitCycleIndex();
    }
    record.CalculateTransients(inner);
}

bool ComponentsDiffer(const Ccc& a, const Ccc& b)
{
    for (int k = 0; k < kComponentCount; ++k)
        if (ComponentOf(a, k) != ComponentOf(b, k)) return true;
    return false;
}

CString AppliedSummary(int type, const Ccc& components, bool crossed, double fc, double phM)
{
    static const char* const kNames[kComponentCount] = {"R1", "C1", "R2", "C2", "C3"};
    CString text = "Applied:";
    const char* separator = " ";
    for (int k : TypeOrder(type)) {
        // The unattenuated single pole shows C3 alone; its hidden R2 is not the user's.
        if (!ShownComponents(type)[static_cast<size_t>(k)]) continue;
        text += CString(separator) + kNames[k] + " = " + NumbToElect(ComponentOf(components, k), false);
        separator = ", ";
    }
    if (crossed)
        text += "\nThe loop crosses 0 dB at " + NumbToElect(fc, false) + "Hz, phase margin " + NumbToElect(phM, false) + "\xBA.";
    else
        text += "\nThe loop does not cross 0 dB: the design point is kept.";
    return text;
}

bool RecalculateComponents(CCtrolDoc& doc, CDocDat& record, CDocDat* inner, int type, const ComponentTexts& texts,
                           bool silent, CString* said)
{
    const ComponentProblem problem = CheckComponentTexts(type, texts);
    if (problem.component >= 0) {
        if (!silent) AfxMessageBox(problem.message, MB_OK);
        if (said) {
            const int end = problem.message.Find('\n');
            *said = "Nothing applied: " + (end < 0 ? problem.message : problem.message.Left(end));
        }
        return false;
    }
    RecomputeCompensator(record, inner, type, texts);
    double fc = 0, phM = 0;
    int count = 0;
    const bool crossed = record.FindCrossFrequency(fc, phM, count) != 0;
    if (crossed) {
        record.m_dat.setFc(fc);
        record.m_dat.setPhM(phM);
    }
    if (said) *said = AppliedSummary(type, record.m_ccc, crossed, fc, phM);
    doc.RefreshGraphs();
    doc.MakeInputReport();
    doc.MakeOutputReport();
    doc.SetModifiedFlag(TRUE);
    doc.UpdateAllWindows(nullptr, 0, nullptr);
    return true;
}

} // namespace sweep
