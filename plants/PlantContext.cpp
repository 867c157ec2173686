// What the plant's loop operations read from a loop's design record.
#include "plants/PlantContext.h"

#include "plants/DesignReader.h"

namespace plant_context {

const CMetaFunci* Sensor(const CDocDat* record) { return record ? &Reader().Sensor(*record) : nullptr; }
const CMetaFunci* Modulator(const CDocDat* record) { return record ? &Reader().Modulator(*record) : nullptr; }
const CMetaFunci* Compensator(const CDocDat* record) { return record ? &Reader().Compensator(*record) : nullptr; }
const CMetaFunci* Multiplier(const CDocDat* record) { return record ? &Reader().Multiplier(*record) : nullptr; }
double CrossoverFrequency(const CDocDat* record) { return record ? Reader().CrossoverFrequency(*record) : 0.0; }
// The embedded divider's lower resistor is the compensator's operating-point resistor Rar.
double DividerComponent(const CDocDat* record) { return record ? Reader().CompensatorRar(*record) : 0.0; }
double CompensatorRar(const CDocDat* record) { return record ? Reader().CompensatorRar(*record) : 0.0; }

// The compensator keeps the ramp of its analog modulator with its other settings: Vp in K1, Vv in
// K2 and the rise time tr in K3.
bool Carrier(const CDocDat* record, double& Vp, double& Vv, double& tr)
{
    if (!record) return false;
    const CMetaFunci& compensator = Reader().Compensator(*record);
    Vp = compensator.m_K1;
    Vv = compensator.m_K2;
    tr = compensator.m_K3;
    return true;
}

} // namespace plant_context
