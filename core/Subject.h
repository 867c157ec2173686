#pragma once
// CSubject: the publishing half of the observer pattern. It keeps its observers in attachment
// order, without duplicates, and never owns them.
#include "core/Observer.h"

#include <vector>

class CSubject {
public:
    CSubject() = default;
    virtual ~CSubject() = default;

    // Appends the observer unless it is already attached.
    void Attach(CObserver* observer);
    // BeginUpdate(number of ids below 64) on every observer, then each id in order to every
    // observer in order: all observers receive one id before any receives the next.
    void Notify(std::vector<int> eventIds);
    // Update(this, id) on every observer in order.
    void Notify(int eventId);

    const std::vector<CObserver*>& GetObservers() const { return m_observers; }

private:
    std::vector<CObserver*> m_observers;
};
