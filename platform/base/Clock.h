#pragma once
// The local date and time as a service, so that what depends on the calendar day (the update
// check's once a day) can be tested on a day of the test's choosing.
#include "platform/base/Services.h"

#include <ctime>

namespace dv {

class Clock {
public:
    virtual ~Clock() = default;
    // The local date and time now.
    virtual std::tm LocalNow() = 0;
};

class SystemClock : public Clock {
public:
    std::tm LocalNow() override;
};

// Test double: always the same moment (tm_mday, tm_mon from 0, tm_year from 1900).
class FixedClock : public Clock {
public:
    FixedClock(int year, int month, int day);
    std::tm LocalNow() override { return now; }
    std::tm now{};
};

Clock& Clocks();
Clock* SetClock(Clock* clock);

using ClockScope = ServiceScope<Clock, SetClock>;

} // namespace dv
