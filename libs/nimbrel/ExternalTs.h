#pragma once
// The process-wide external sampling period and its switch. Programs read them on the main thread;
// they are atomics only so that a stray call from another thread is not undefined behaviour.
#include "libs/nimbrel/Nimbrel.h"

namespace nimbrel {

double ExternalTs();
bool ExternalTsOn();

// Turns the switch off again. The program never does this (it turns the switch on once at start);
// tests use it to check both states in one process.
NIMBREL_API void SetExternalTsSwitchForTesting(bool on);

} // namespace nimbrel
