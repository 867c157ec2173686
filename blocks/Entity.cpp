/*
 * Implements the common behaviour of a design block: neutral defaults, event propagation, curve
 * filling and design from a picked point. An event from an observed subject enters Update, which
 * looks it up in the observation table, recalculates and passes on the listed events, so a change
 * runs through the dependent blocks by nested calls. Bode curves and solution-map bounds share one
 * order of calls: BeginEvaluation once, then SetEvaluationPoint before the response is read at
 * each frequency. The edit group is shared state that ApplyDesignPoint changes for the length of
 * one calculation.
 */
#include "blocks/Entity.h"

#include "blocks/Converter.h"
#include "blocks/CurveEvaluation.h"
#include "blocks/EntityEvents.h"
#include "core/GraphPresets.h"
#include "core/NumericHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CEntity::CEntity(int type, CConverter* owner) : m_type(type), m_owner(owner) {}

CEntity::~CEntity() = default;

// The copy constructor is deleted, so a copy is constructed first and then assigned. The virtual
// AssignFrom of the left-hand object decides which fields are taken over.
CEntity& CEntity::operator=(const CEntity& other)
{
    if (this != &other) AssignFrom(other);
    return *this;
}

void CEntity::AssignFrom(const CEntity& other)
{
    // The observers come along: a copy names the same observers, but no subject names the copy.
    CSubject::operator=(other);
    m_type = other.m_type;
    m_owner = other.m_owner;
    m_observations = other.m_observations;
    m_pictureId = other.m_pictureId;
    m_editGroup = other.m_editGroup;
    m_graphSet = other.m_graphSet;
}

// A second call for the same pair replaces the earlier list. An empty list still registers the
// event: the block then recalculates and emits nothing.
void CEntity::Observe(int subjectType, int eventId, std::vector<int> reemitted)
{
    m_observations[subjectType][eventId] = std::move(reemitted);
}

bool CEntity::IsParamZero(int) { return false; }
int CEntity::GetDesignPointGroup() { return 0; }
bool CEntity::IsDesignGroup(int group) { return IsParamZero(group); }
void CEntity::Calculate() {}
CString CEntity::GetName() { return CString(); }
int CEntity::GetPictureId() { return kDefaultPictureId; }
void CEntity::Serialize(CArchive&) {}
void CEntity::NotifyInputsChanged() {}
bool CEntity::IsLogScale(int) { return false; }
void CEntity::NotifyDesignChanged() {}
void CEntity::Recalculate() {}
std::vector<double> CEntity::GetSweepValues() { return {}; }
std::vector<int> CEntity::GetSweepIndices() { return {}; }
bool CEntity::HasSweep() { return false; }
void CEntity::FillNyquistCurves(CGraphicsSetData&) {}
void CEntity::SetOperatingPair(double, double) {}
void CEntity::GetOperatingPair(double*, double*) {}
CEntity::Complex CEntity::ApplyTransfer(Complex s) { return s; }
void CEntity::NotifyTuningChanged() {}
CString CEntity::GetDesignProblem() { return CString(); }
CString CEntity::GetLoopStatus() { return CString(); }

bool CEntity::AnalyseOwnLoop(loop_analysis::LoopAnalysis*) { return false; }

void CEntity::MarginBounds(double, double phaseDeg, double& low, double& high)
{
    // A compensator adds at most 90 degrees (fMin) or 180 degrees (fMax) of phase, and no margin
    // below 0 is offered.
    low = std::max(0.0, phaseDeg + 90.0);
    // At a phase of -120 degrees, low is -30 raised to 0 and high is 60. At -180 or below, both
    // are 0.
    high = std::max(0.0, phaseDeg + 180.0);
}
CString CEntity::GetPythonBlock(CString) { return CString(); }
CString CEntity::GetCCodeBlock() { return CString(); }
CString CEntity::GetReport() { return CString(); }
CString CEntity::GetReportDetails() { return CString(); }
int CEntity::GetHelpId() { return 0; }

// Subjects that are not entities, and pairs missing from the table, are ignored without
// recalculating.
void CEntity::Update(CSubject* subject, int eventId)
{
    const auto* source = dynamic_cast<CEntity*>(subject);
    if (!source) return;
    const auto bySubject = m_observations.find(source->m_type);
    if (bySubject == m_observations.end()) return;
    const auto byEvent = bySubject->second.find(eventId);
    if (byEvent == bySubject->second.end()) return;
    // A copy: a re-emission may reach code that looks at this table again.
    const std::vector<int> reemitted = byEvent->second;
    // Recalculating comes first, so observers of the re-emitted events read the new values.
    Recalculate();
    for (int id : reemitted) Notify(id);
}

void CEntity::FillBodeMatrix(CGraphicsSetData& set)
{
    const std::vector<CurveSlot> slots =
        FindCurveSlots(set, {this}, [](CGraphicInterface& e) { return e.GetCurveIds(); });
    // Leaves before BeginEvaluation, so a set without frequencies costs no preparation.
    if (GetCurveIds().empty() || !HasFrequencies(set)) return;
    BeginEvaluation();
    // The scope object lives until the function returns and so spans the whole sweep; blocks that
    // are not compensator-like pass null.
    const CConverter::SweepScope sweep(IsCompensatorLike() ? GetOwner() : nullptr);
    FillBodeSlots(set, slots, [this](Complex s) { SetEvaluationPoint(s); });
}

void CEntity::FillGraphs(CGraphicsSetData& set)
{
    const std::vector<CurveSlot> slots =
        FindCurveSlots(set, {this}, [](CGraphicInterface& e) { return e.GetMagnitudeCurveIds(); });
    // The curves were just made with the sweep's frequencies.
    if (slots.empty()) return;
    // This must be a copy: FillMagnitudeSlots rewrites the x values of each curve, including the
    // one read here, and later curves would otherwise start from the first curve's refined
    // frequencies.
    const std::vector<double> sweep = *set.getXptr(0, slots.front().index);
    FillMagnitudeSlots(set, slots, sweep);
}

std::vector<int> CEntity::GetObservedSubjects() const
{
    std::vector<int> types;
    for (const auto& [type, events] : m_observations) types.push_back(type);
    return types;
}

std::vector<int> CEntity::GetObservedEvents(int subjectType) const
{
    std::vector<int> ids;
    if (const auto it = m_observations.find(subjectType); it != m_observations.end())
        for (const auto& [id, reemitted] : it->second) ids.push_back(id);
    return ids;
}

// An empty result means either an unknown pair or a registered one that re-emits nothing.
std::vector<int> CEntity::GetReemittedEvents(int subjectType, int eventId) const
{
    if (const auto it = m_observations.find(subjectType); it != m_observations.end())
        if (const auto e = it->second.find(eventId); e != it->second.end()) return e->second;
    return {};
}

void CEntity::SetEditGroup(int group)
{
    m_editGroup = group;
    Notify(entity_event::kDesignChanged);
}

void CEntity::SetPictureId(int id, bool notify)
{
    m_pictureId = id;
    if (notify) Notify(entity_event::kPictureChanged);
}

void CEntity::NotifySolutionMapChanged() { Notify(entity_event::kSolutionMapReady); }

void CEntity::NotifyDesignPointChanged() { Notify(entity_event::kDesignPointMoved); }

void CEntity::ApplyDesignPoint(double x, double y)
{
    double x0 = 0.0, y0 = 0.0;
    GetOperatingPair(&x0, &y0);
    SetOperatingPair(x, y);
    // The design runs in the design-point group; the user's group comes back silently, so the
    // picked point changes no window's choice of group.
    const int remembered = m_editGroup;
    // A block already in a design-point group keeps that group for the calculation.
    const bool switched = !IsParamZero(remembered);
    if (switched) m_editGroup = GetDesignPointGroup();
    Calculate();
    if (switched) m_editGroup = remembered;
    // A point without a design changes nothing: the pair goes back and the map's point with it.
    if (!GetDesignProblem().IsEmpty()) {
        // Only the pair needs restoring, because a block that finds no design keeps its previous
        // one.
        SetOperatingPair(x0, y0);
        NotifyDesignPointChanged();
    }
    // Sent whether or not the point gave a design.
    NotifyTuningChanged();
}

void CEntity::FillSolutionMapBounds(CGraphicsSetData& set)
{
    constexpr int kPoints = 300;
    std::vector<double> frequencies(kPoints);
    LogSpace(frequencies, 1.0, 999000.0);

    const int g = AddGraphSolutionMap(set);
    const int cMin = AddFunctionFMin(g, kPoints, set);
    const int cMax = AddFunctionFMax(g, kPoints, set);
    *set.getXptr(g, cMin) = frequencies;
    *set.getXptr(g, cMax) = frequencies;

    // The models are prepared once and stand at each frequency before its transfer is asked.
    std::vector<double> phase(kPoints);
    std::vector<Complex> values(kPoints);
    {
        BeginEvaluation();
        const CConverter::SweepScope sweep(IsCompensatorLike() ? GetOwner() : nullptr);
        for (int i = 0; i < kPoints; ++i) {
            const Complex s(0.0, 2.0 * std::numbers::pi * frequencies[i]);
            SetEvaluationPoint(s);
            values[i] = ApplyTransfer(s);
            phase[i] = std::atan2(values[i].imag(), values[i].real()) * 180.0 / std::numbers::pi;
        }
    }
    // atan2 jumps from -179 to 179 degrees where the phase passes -180. With the base bounds, high
    // would leap from 1 to 359 there, so the phase is made continuous first.
    UnwrapPhase(phase);
    MarginBoundsOfSweep(frequencies, values, phase, *set.getYptr(g, cMin), *set.getYptr(g, cMax));
}

// Results are written by index, so low and high must already hold as many elements as f.
void CEntity::MarginBoundsOfSweep(const std::vector<double>& f, const std::vector<Complex>&,
                                  const std::vector<double>& phaseDeg, std::vector<double>& low, std::vector<double>& high)
{
    for (size_t i = 0; i < f.size(); ++i) MarginBounds(f[i], phaseDeg[i], low[i], high[i]);
}

// With indices 1 and 3 offered, row 0 gives 1, row 1 gives 3 and row 2 gives the value count. Rows
// follow ascending index, whatever the order of the offered list; a negative row also gives the
// count.
int CEntity::GetSweepValueIndex(int row)
{
    const int n = static_cast<int>(GetSweepValues().size());
    const std::vector<int> offered = GetSweepIndices();
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (std::find(offered.begin(), offered.end(), i) == offered.end()) continue;
        if (++count == row + 1) return i;
    }
    return n;
}
