#pragma once
// CMessageController: gathers the events of one user action into a batch. The converter is the
// first observer of every block, so it hears each event before the dependants react; the
// controller counts the re-emissions the dependants still owe (from their observation tables) and
// the first-level events of a list notification still to come, and the batch is complete when both
// reach zero.
#include <functional>
#include <list>
#include <map>
#include <vector>

class CEntity;

class CMessageController {
public:
    virtual ~CMessageController() = default;

    // A list notification starts: a new batch, expecting `count` first-level events.
    void BeginUpdate(int count);
    // Records an event of `subject` and the re-emissions its dependants owe for it.
    void AddEvent(CEntity* subject, int eventId);
    bool IsComplete() const { return m_pending.empty() && m_counter == 0; }
    // The batch's entity types, ascending, with at least one event that satisfies the predicate.
    std::vector<int> SelectTypes(const std::function<bool(int)>& predicate) const;

    // Entity type -> event ids in order of arrival, each once.
    const std::map<int, std::vector<int>>& GetBatch() const { return m_batch; }

private:
    std::map<int, std::vector<int>> m_batch;
    std::list<CEntity*> m_pending; // one entry per model event a dependant is still to emit
    int m_counter = 0;
};
