#include "core/Subject.h"

#include <algorithm>

void CSubject::Attach(CObserver* observer)
{
    if (!observer) return;
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CSubject::Notify(std::vector<int> eventIds)
{
    // Ids from 64 up are not counted (negative ones are).
    const int count = static_cast<int>(std::count_if(eventIds.begin(), eventIds.end(), [](int id) { return id < 64; }));
    // Indexes rather than iterators: an observer may attach others meanwhile, which the contract
    // leaves undefined, but it must not invalidate what is being walked.
    for (size_t i = 0; i < m_observers.size(); ++i) m_observers[i]->BeginUpdate(count);
    for (int id : eventIds) {
        for (size_t i = 0; i < m_observers.size(); ++i) m_observers[i]->Update(this, id);
    }
}

void CSubject::Notify(int eventId)
{
    for (size_t i = 0; i < m_observers.size(); ++i) m_observers[i]->Update(this, eventId);
}
