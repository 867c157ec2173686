#pragma once
// CObserver: the listening half of the observer pattern with which the three-phase design wires
// its blocks. A subject calls BeginUpdate once before a batch of events, then Update per event.
class CSubject;

class CObserver {
public:
    virtual ~CObserver() = default;
    // Called once before a batch of events with the number of event ids below 64 in it.
    virtual void BeginUpdate(int count) { (void)count; }
    // Called once per event.
    virtual void Update(CSubject* subject, int eventId)
    {
        (void)subject;
        (void)eventId;
    }
};
