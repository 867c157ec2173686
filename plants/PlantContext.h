#pragma once
// What the plant's loop operations read from the design record of a loop: its sensor K, modulator
// Fm and compensator R (elements evaluated at s), the design point's crossover frequency, two
// component values of the compensator, and the modulator's carrier. Every accessor accepts a null
// record and then answers "nothing": a null element, 0, or false.
class CDocDat;
class CMetaFunci;

namespace plant_context {

const CMetaFunci* Sensor(const CDocDat* record);
const CMetaFunci* Modulator(const CDocDat* record);
const CMetaFunci* Compensator(const CDocDat* record);
// The crossover frequency fc of the design point (Hz).
double CrossoverFrequency(const CDocDat* record);
// The component X of the embedded divider and the compensator resistor Rar.
double DividerComponent(const CDocDat* record);
double CompensatorRar(const CDocDat* record);
// The carrier of the analog modulator: peak Vp, valley Vv and rise time tr. False without one.
bool Carrier(const CDocDat* record, double& Vp, double& Vv, double& tr);

} // namespace plant_context
