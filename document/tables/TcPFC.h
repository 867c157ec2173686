/*
 * Keeps the allowed PFC combinations as one tree with one lookup per level. Each lookup takes the
 * ids chosen on the levels above and returns those allowed next, in offering order, or an empty
 * list when a key does not fit.
 */
#pragma once
// The PFC combination table: multiplier, inner sensor, plant, inner compensator, outer sensor,
// outer compensator.
#include "document/tables/CombinationList.h"
#include "platform/base/Object.h"

class CTcPFC : public CObject {
public:
    CTcPFC() = default;
    ~CTcPFC() override = default;

    void Init();

    std::vector<int> GetMultipliers() const;
    std::vector<int> GetInnerSensors(int multiplier) const;
    std::vector<int> GetPlants(int multiplier, int innerSensor) const;
    std::vector<int> GetInnerCompensators(int multiplier, int innerSensor, int plant) const;
    std::vector<int> GetOuterSensors(int multiplier, int innerSensor, int plant, int innerCompensator) const;
    std::vector<int> GetOuterCompensators(int multiplier, int innerSensor, int plant, int innerCompensator,
                                          int outerSensor) const;

    long CountPaths() const { return combination::CountPaths<6>(m_table); }

private:
    // Empty until Init fills it; CountPaths then goes from 0 to 224.
    combination::List<6> m_table;
};
