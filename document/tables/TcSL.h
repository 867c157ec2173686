#pragma once
// The single-loop combination table: which sensors a plant takes and which compensators a
// (plant, sensor) pair takes. The document fills it once; the single-loop dialog fills its combo
// boxes from it.
#include "document/tables/CombinationList.h"
#include "platform/base/Object.h"

class CTcSL : public CObject {
public:
    CTcSL() = default;
    ~CTcSL() override = default;

    // Replaces the content with the fixed table (a second call gives the same table).
    void Init();

    std::vector<int> GetPlants() const;
    std::vector<int> GetSensors(int plant) const;
    std::vector<int> GetCompensators(int plant, int sensor) const;

    long CountPaths() const { return combination::CountPaths<3>(m_table); }

private:
    combination::List<3> m_table;
};
