/*
 * One process-wide pointer names the clock in force; SetClock swaps it and returns the previous
 * one for a scope to restore.
 */
#include "platform/base/Clock.h"

namespace dv {

namespace {
SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;
} // namespace

std::tm SystemClock::LocalNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

FixedClock::FixedClock(int year, int month, int day)
{
    now.tm_year = year - 1900;
    now.tm_mon = month - 1;
    now.tm_mday = day;
    now.tm_hour = 12;
}

Clock& Clocks() { return *g_clock; }

Clock* SetClock(Clock* clock)
{
    Clock* previous = g_clock;
    // Null brings the system clock back, so Clocks() can dereference.
    g_clock = clock ? clock : &g_systemClock;
    return previous;
}

} // namespace dv
