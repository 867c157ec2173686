/*
 * Holds the power stage's values and answers for them according to the filter, load and EMI
 * choices, which it asks of the owning converter at each call. Names, input pointers, picture and
 * help id follow the chosen filter, while storing, loading and defaults run over all eighteen
 * values. The pointers lead straight into m_values, so a write through them raises no event until
 * NotifyInputsChanged is called.
 */
#include "blocks/PlantNovel.h"

#include "blocks/Converter.h"
#include "blocks/EntityEvents.h"
#include "platform/base/Archive.h"

#include <cmath>

namespace {

constexpr int kPowerStageChanged = 7;
constexpr int kRefreshDialog = 67; // the window re-reads its inputs and picture

using Complex = std::complex<double>;

// Product over sum: a and b must not cancel, or the denominator is zero.
Complex Parallel(Complex a, Complex b) { return a * b / (a + b); }

} // namespace

CPlantNovel::CPlantNovel(CConverter* owner, int type) : CEntity(type, owner)
{
    using namespace entity_event;
    // The inputs shown and the picture follow the filters; a load change changes Rload, a
    // power-stage quantity, so the blocks that depend on the stage hear it as a stage change.
    Observe(0, kMainFilterChanged, {kRefreshDialog});
    Observe(0, kLoadChanged, {kPowerStageChanged});
    Observe(0, kEMIStructureChanged, {kRefreshDialog});
}

void CPlantNovel::AssignFrom(const CEntity& other)
{
    CEntity::AssignFrom(other);
    // Another kind of block contributes only its base part; the values here then stay as they are.
    if (const auto* same = dynamic_cast<const CPlantNovel*>(&other)) m_values = same->m_values;
}

bool CPlantNovel::FilterL() { return !GetOwner() || GetOwner()->IsFilterL(); }
bool CPlantNovel::FilterLCLActive() { return GetOwner() && GetOwner()->IsFilterLCLActive(); }
bool CPlantNovel::FilterLCLPassive() { return GetOwner() && GetOwner()->IsFilterLCLPassive(); }
bool CPlantNovel::EMIFilterNone() { return !GetOwner() || GetOwner()->IsEMIFilterNone(); }

CString CPlantNovel::GetName() { return "Power Stage"; }

int CPlantNovel::GetPictureId()
{
    // Offset 0 is the L filter, 2 passive LCL and 1 any other, so passive damping with an EMI
    // filter gives 204 + 2 = 206.
    const int filter = FilterL() ? 0 : FilterLCLPassive() ? 2 : 1;
    return (EMIFilterNone() ? 201 : 204) + filter;
}

int CPlantNovel::GetHelpId()
{
    if (FilterL()) return 39;
    if (FilterLCLPassive()) return 42;
    if (FilterLCLActive()) return 41;
    return 40;
}

void CPlantNovel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Values hidden by the current filter are written too, so the record's layout does not
        // depend on the filter.
        for (double* v : GetAllValuePtrs()) ar << *v;
        return;
    }
    // Read into a copy: a short record throws and leaves the block as it was.
    CPlantNovel read(nullptr);
    for (double* v : read.GetAllValuePtrs()) ar >> *v;
    m_values = read.m_values;
}

void CPlantNovel::NotifyInputsChanged() { Notify(kPowerStageChanged); }

std::vector<CString> CPlantNovel::GetInputNames()
{
    // Names pair with GetInputPtrs by position: both lists must branch alike and keep the same
    // order.
    std::vector<CString> names{"E (line-line RMS)", "fline (Hz)", "Vo (V)", "Po (W)", "C (F)", "Rc (Ohms)", "Fsw (Hz)"};
    if (FilterL()) {
        names.insert(names.end(), {"L (H)", "RL (Ohms)"});
        return names;
    }
    names.insert(names.end(), {"L1 (H)", "RL1 (Ohms)", "L2 (H)", "RL2 (Ohms)", "Cf (F)", "Rcf (Ohms)"});
    if (FilterLCLActive()) names.push_back("Kd");
    if (FilterLCLPassive()) names.insert(names.end(), {"Rd (Ohms)", "Cd (F)"});
    return names;
}

std::vector<double*> CPlantNovel::GetInputPtrs()
{
    Values& v = m_values;
    std::vector<double*> ptrs{&v.E, &v.fline, &v.Vo, &v.Po, &v.C, &v.Rc, &v.Fsw};
    if (FilterL()) {
        ptrs.insert(ptrs.end(), {&v.L, &v.RL});
        return ptrs;
    }
    ptrs.insert(ptrs.end(), {&v.L1, &v.RL1, &v.L2, &v.RL2, &v.Cf, &v.Rcf});
    if (FilterLCLActive()) ptrs.push_back(&v.Kd);
    if (FilterLCLPassive()) ptrs.insert(ptrs.end(), {&v.Rd, &v.Cd});
    return ptrs;
}

std::vector<double> CPlantNovel::GetDefaultValues()
{
    // A fresh block supplies the member initialisers; the result lines up with GetAllValuePtrs,
    // not with the shorter GetInputPtrs.
    CPlantNovel fresh(nullptr);
    std::vector<double> defaults;
    for (double* v : fresh.GetAllValuePtrs()) defaults.push_back(*v);
    return defaults;
}

std::vector<double*> CPlantNovel::GetAllValuePtrs()
{
    Values& v = m_values;
    // Serialize reads and writes in this order, so reordering it would load existing records into
    // the wrong values.
    return {&v.E,  &v.fline, &v.Vo, &v.Po,  &v.C,  &v.Rc,  &v.Fsw, &v.L,  &v.RL,
            &v.L1, &v.RL1,   &v.L2, &v.RL2, &v.Cf, &v.Rcf, &v.Kd,  &v.Rd, &v.Cd};
}

// Line-line RMS over √3 is the phase RMS, and √2 times that its peak: 400 V gives about 326.6 V.
double CPlantNovel::GetEpeak() const { return std::sqrt(0.6666666666666666) * m_values.E; }

double CPlantNovel::GetKd() { return FilterLCLActive() ? m_values.Kd : 0.0; }

double CPlantNovel::GetRload()
{
    // The defaults give 800² / 30000, about 21.3 ohms, or −21.3 for constant power. Po must not be
    // zero.
    const double r = m_values.Vo * m_values.Vo / m_values.Po;
    if (!GetOwner() || GetOwner()->IsLoadR()) return r;
    return GetOwner()->IsLoadCPL() ? -r : 0.0;
}

std::complex<double> CPlantNovel::GetZLgrid(double re, double im)
{
    const Complex s(re, im);
    return FilterL() ? s * m_values.L + m_values.RL : s * m_values.L2 + m_values.RL2;
}

std::complex<double> CPlantNovel::GetZL1L2(double re, double im) const
{
    const Complex s(re, im);
    return (s * m_values.L1 + m_values.RL1) + (s * m_values.L2 + m_values.RL2);
}

std::complex<double> CPlantNovel::GetZLCL(double re, double im)
{
    const Complex s(re, im);
    const Complex zl1 = s * m_values.L1 + m_values.RL1;
    // The capacitor terms divide by s, so s = 0 has no finite answer here.
    const Complex zcf = m_values.Rcf + 1.0 / (s * m_values.Cf);
    // The undamped and actively damped filters have the capacitor branch alone; every other filter
    // (the "L" filter too) answers with the passive damping branch beside it.
    const bool plainShunt = (GetOwner() && GetOwner()->IsFilterLCL()) || FilterLCLActive();
    const Complex zsh = plainShunt ? zcf : Parallel(zcf, m_values.Rd + 1.0 / (s * m_values.Cd));
    // L1 lies in parallel with the shunt branch, and L2 in series with that pair.
    return (s * m_values.L2 + m_values.RL2) + Parallel(zl1, zsh);
}
