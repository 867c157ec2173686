/*
 * Fills the three-level peak-current-mode tree and looks up its levels by the ids chosen so far.
 * Until Init has run, the lookups return empty lists.
 */
#include "document/tables/TcPeak.h"

#include "document/tables/CompensatorLists.h"

using namespace combination;

void CTcPeak::Init()
{
    // The flyback and forward are isolated: their output is sensed through an isolated sensor.
    const List<2> direct{{18, kAnalog}, {19, kUnattenuated}, {85, kAnalog}};
    const List<2> isolated{{50, kAnalog}, {19, kUnattenuated}, {85, kAnalog}};
    // Both sensor lists lead to 5 + 3 + 5 = 13 compensator entries, so the five plants give 65
    // paths.
    m_table = List<3>{{80, direct}, {81, direct}, {82, direct}, {83, isolated}, {84, isolated}};
}

std::vector<int> CTcPeak::GetPlants() const { return Query<3>(m_table, {}); }

std::vector<int> CTcPeak::GetSensors(int plant) const
{
    const int keys[] = {plant};
    return Query<3>(m_table, keys);
}

std::vector<int> CTcPeak::GetCompensators(int plant, int sensor) const
{
    const int keys[] = {plant, sensor};
    return Query<3>(m_table, keys);
}
