// CConverter: the full fills of the graph sets and the refreshes of a complete batch.
#include "blocks/Converter.h"

#include "blocks/CurveEvaluation.h"
#include "blocks/Entity.h"
#include "blocks/EntityEvents.h"
#include "core/NumericHelpers.h"

#include <algorithm>

void CConverter::FillBodeSet(int n, double fmin, double fmax)
{
    // The set is emptied and refilled for the whole iteration set, so indices into it from before
    // this call no longer hold.
    m_bodeSet.RemoveAll();
    for (CEntity* e : EntitiesOf({m_iterationSet.begin(), m_iterationSet.end()}))
        FillBodeGraphics(m_bodeSet, *e, n, fmin, fmax);
    Notify(entity_event::kBodeSetReady);
}

void CConverter::FillEMISet(int n, double fmin, double fmax)
{
    m_attenuationSet.RemoveAll();
    // A negative n would become a huge size when cast, so it is raised to 0. The frequencies are
    // kept because RefreshEMICurves recomputes its curves on this same grid.
    m_attenuationSweep.assign(static_cast<size_t>(std::max(n, 0)), 0.0);
    LogSpace(m_attenuationSweep, fmin, fmax);
    for (CEntity* e : EntitiesOf({m_iterationSet.begin(), m_iterationSet.end()}))
        FillMagnitudeGraphics(m_attenuationSet, *e, n, fmin, fmax);
    Notify(entity_event::kAttenuationSetReady);
}

void CConverter::FillWaveformSet()
{
    m_waveformSet.RemoveAll();
    for (CEntity* e : EntitiesOf({m_iterationSet.begin(), m_iterationSet.end()}))
        FillWaveformGraphics(m_waveformSet, *e, e->GetTimePointCount());
    Notify(entity_event::kWaveformSetReady);
}

void CConverter::FillNyquistSet()
{
    m_nyquistSet.RemoveAll();
    for (CEntity* e : EntitiesOf({m_iterationSet.begin(), m_iterationSet.end()})) e->FillNyquistCurves(m_nyquistSet);
    Notify(entity_event::kNyquistSetReady);
}

void CConverter::FillTransientSet()
{
    m_transientSet.RemoveAll();
    for (CEntity* e : EntitiesOf({m_iterationSet.begin(), m_iterationSet.end()}))
        e->FillTransients(m_transientSet, nullptr, nullptr);
    Notify(entity_event::kTransientSetReady);
}

void CConverter::FillSolutionMaps()
{
    std::vector<int> types;
    // Only the keys count here: the types that have a solution map window are the ones refreshed.
    for (const auto& [type, window] : m_solutionMapWindows) types.push_back(type);
    RefreshSolutionMaps(types);
}

void CConverter::RefreshSolutionMaps(const std::vector<int>& types)
{
    for (CEntity* e : EntitiesOf(types)) {
        // Each entity draws into its own graph set, which is cleared first so that old bounds do
        // not pile up under the new ones.
        e->GetGraphSet().RemoveAll();
        e->FillSolutionMapBounds(e->GetGraphSet());
        e->NotifySolutionMapChanged();
    }
}

void CConverter::RefreshBodeCurves(const std::vector<int>& types)
{
    const std::vector<CEntity*> entities = EntitiesOf(types);
    // The power-stage models and compensators prepare their matrices in one place: the last
    // (highest type) of them prepares for all, as the higher models run the lower ones' steps.
    CEntity* driver = nullptr;
    // The last match wins, which gives the highest type only if EntitiesOf keeps ascending order.
    // With types 9 and 11 the driver is 11, whose BeginEvaluation runs that of 9 as well.
    for (CEntity* e : entities)
        if (e->IsCompensatorLike()) driver = e;
    if (driver) driver->BeginEvaluation();

    const std::vector<CurveSlot> slots =
        FindCurveSlots(m_bodeSet, {entities.begin(), entities.end()}, [](CGraphicInterface& e) { return e.GetCurveIds(); });
    const SweepScope sweep(driver ? this : nullptr);
    FillBodeSlots(m_bodeSet, slots, [driver](CGraphicInterface::Complex s) {
        // The curves read the matrices of the last point, so the driver has to be moved to s
        // before they are evaluated there. Without a driver there are no shared matrices to
        // prepare.
        if (driver) driver->SetEvaluationPoint(s);
    });
    // The loop below writes to graphs 0 and 1, so both have to exist.
    if (m_bodeSet.getNumGraphics() >= 2) {
        for (const CurveSlot& slot : slots) {
            const bool enabled = slot.element->HasCurves(slot.functionId);
            const bool marked = slot.element->HasMarkerLine(slot.functionId);
            // The position is asked for only when the curve has a marker line; otherwise x stays 0
            // and is not used.
            const double x = marked ? slot.element->GetMarkerLine(slot.functionId) : 0.0;
            for (int g : {0, 1}) {
                m_bodeSet.setEnabled(g, slot.index, enabled);
                if (marked) {
                    m_bodeSet.setHasVertLine(g, slot.index, true);
                    m_bodeSet.setVertLine(g, slot.index, x);
                }
            }
        }
    }
    Notify(entity_event::kBodeSetReady);
}

void CConverter::RefreshEMICurves(const std::vector<int>& types)
{
    const std::vector<CEntity*> entities = EntitiesOf(types);
    FillMagnitudeSlots(m_attenuationSet, FindCurveSlots(m_attenuationSet, {entities.begin(), entities.end()},
                                                        [](CGraphicInterface& e) { return e.GetMagnitudeCurveIds(); }),
                       m_attenuationSweep);
    Notify(entity_event::kAttenuationSetReady);
}

void CConverter::RebuildWaveforms(const std::vector<int>& types)
{
    // An empty list leaves the present waveforms in place and sends no notice. Any other list
    // replaces the whole set, so types left out of it lose their waveforms.
    if (types.empty()) return;
    m_waveformSet.RemoveAll();
    for (CEntity* e : EntitiesOf(types)) FillWaveformGraphics(m_waveformSet, *e, e->GetTimePointCount());
    Notify(entity_event::kWaveformSetReady);
}
