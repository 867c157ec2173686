/*
 * Holds the allowed peak-current-mode combinations as a tree; each lookup takes the choices above
 * its level and returns the ids that may follow, or nothing for an unknown key.
 */
#pragma once
// The peak-current-mode combination table: plant, sensor, compensator.
#include "document/tables/CombinationList.h"
#include "platform/base/Object.h"

class CTcPeak : public CObject {
public:
    CTcPeak() = default;
    ~CTcPeak() override = default;

    void Init();

    std::vector<int> GetPlants() const;
    std::vector<int> GetSensors(int plant) const;
    std::vector<int> GetCompensators(int plant, int sensor) const;

    long CountPaths() const { return combination::CountPaths<3>(m_table); }

private:
    combination::List<3> m_table;
};
