#pragma once
// The blocks of a three-phase design, by entity type, for a converter.
#include "blocks/EntityFactory.h"

// 0 the single-line diagram, 1 the power stage, 2 the EMI filter, 3 the current sensor, 4 the grid
// voltage sensor, 5 the output-voltage sensor, 6 the phase-locked loop, 7 the control, 8 the
// modulator, 9 the current-loop model, 10 the current compensator, 11 the voltage-loop model,
// 12 the voltage compensator and 13 the closed-loop model; any other number answers null.
std::unique_ptr<CEntity> CreateEntity(int type, CConverter* converter);
