// What the plant reads of a design record; answers "nothing" until the record lands.
#include "plants/PlantContext.h"

namespace plant_context {

const CMetaFunci* Sensor(const CDocDat*) { return nullptr; }
const CMetaFunci* Modulator(const CDocDat*) { return nullptr; }
const CMetaFunci* Compensator(const CDocDat*) { return nullptr; }
double CrossoverFrequency(const CDocDat*) { return 0.0; }
double DividerComponent(const CDocDat*) { return 0.0; }
double CompensatorRar(const CDocDat*) { return 0.0; }
bool Carrier(const CDocDat*, double&, double&, double&) { return false; }

} // namespace plant_context
