/*
 * Collects the events that follow from one user action. AddEvent files each event under its
 * subject's type and queues the dependants that must answer it; their own events later take those
 * entries off again.
 */
#include "blocks/MessageController.h"

#include "blocks/Entity.h"
#include "blocks/EntityEvents.h"

#include <algorithm>

void CMessageController::BeginUpdate(int count)
{
    m_batch.clear();
    m_counter = count;
}

void CMessageController::AddEvent(CEntity* subject, int eventId)
{
    // With nothing owed, the event is first-level: it uses up one expected event or, outside a
    // list notification, starts a new batch.
    if (m_pending.empty()) {
        if (m_counter > 0) --m_counter;
        else m_batch.clear();
    }
    std::vector<int>& events = m_batch[subject->GetType()];
    if (std::find(events.begin(), events.end(), eventId) == events.end()) events.push_back(eventId);

    for (CObserver* observer : subject->GetObservers()) {
        auto* dependant = dynamic_cast<CEntity*>(observer);
        if (!dependant) continue;
        const std::vector<int> observed = dependant->GetObservedEvents(subject->GetType());
        if (std::find(observed.begin(), observed.end(), eventId) == observed.end()) continue;
        // A load change (type 0, id 3) makes the power stage owe id 7; a re-emitted 67 would not
        // count.
        for (int reemitted : dependant->GetReemittedEvents(subject->GetType(), eventId))
            if (reemitted < entity_event::kFirstWindowEvent) m_pending.push_back(dependant);
    }
    // This event is one that the subject owed, if it owed any.
    if (const auto it = std::find(m_pending.begin(), m_pending.end(), subject); it != m_pending.end())
        m_pending.erase(it);
}

std::vector<int> CMessageController::SelectTypes(const std::function<bool(int)>& predicate) const
{
    std::vector<int> types;
    for (const auto& [type, events] : m_batch)
        if (std::any_of(events.begin(), events.end(), predicate)) types.push_back(type);
    return types;
}
