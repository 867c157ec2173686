#pragma once
// The double-loop (average current control) combination table: plant, inner sensor, inner
// compensator, outer sensor, outer compensator.
#include "document/tables/CombinationList.h"
#include "platform/base/Object.h"

class CTcDL : public CObject {
public:
    CTcDL() = default;
    ~CTcDL() override = default;

    void Init();

    std::vector<int> GetPlants() const;
    std::vector<int> GetInnerSensors(int plant) const;
    std::vector<int> GetInnerCompensators(int plant, int innerSensor) const;
    std::vector<int> GetOuterSensors(int plant, int innerSensor, int innerCompensator) const;
    std::vector<int> GetOuterCompensators(int plant, int innerSensor, int innerCompensator, int outerSensor) const;

    long CountPaths() const { return combination::CountPaths<5>(m_table); }

private:
    combination::List<5> m_table;
};
