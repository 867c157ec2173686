/*
 * Builds the six-level tree of PFC choices and answers each level by walking it with the choices
 * already made. Init has to run first, since the tree starts empty and a query on it then returns
 * an empty list. The getters pass their arguments as keys in level order, multiplier first;
 * swapping two would look an id up in the wrong level.
 */
#include "document/tables/TcPFC.h"

#include "document/tables/CompensatorLists.h"

using namespace combination;

namespace {

// Only the PFC outer loop offers the single-pole compensators.
const std::vector<int> kOuterAll{17, 4, 30, 39, 31, 86};
const std::vector<int> kOuterNoType3{17, 30, 39, 31, 86};
const std::vector<int> kOuterUnattenuated{34, 36, 37};
const std::vector<int> kInnerNoType3{17, 30, 39, 86};

// The plants 52 and 53, both with the same inner compensators, all of them with the same outer
// sensors.
List<4> Plants(const std::vector<int>& innerCompensators, const List<2>& outer)
{
    // The outer list is copied under each inner compensator and the finished inner list under both
    // plants, so no branch shares storage with another.
    List<3> inner;
    for (int id : innerCompensators) inner.push_back({id, outer});
    return List<4>{{52, inner}, {53, inner}};
}

} // namespace

void CTcPFC::Init()
{
    const List<2> hallOuter{{50, kOuterAll}, {85, kOuterAll}};
    const List<2> resistiveOuter{{18, kOuterNoType3}, {19, kOuterUnattenuated}, {85, kOuterNoType3}};
    // The multiplier fixes the inner sensor: 61 goes with 21, 62 with 70. Paths: 2 x 5 x (6 + 6) =
    // 120 for 61 and 2 x 4 x (5 + 3 + 5) = 104 for 62, 224 in all.
    m_table = List<6>{
        {61, List<5>{{21, Plants(kAnalog, hallOuter)}}},
        {62, List<5>{{70, Plants(kInnerNoType3, resistiveOuter)}}},
    };
}

std::vector<int> CTcPFC::GetMultipliers() const { return Query<6>(m_table, {}); }

std::vector<int> CTcPFC::GetInnerSensors(int multiplier) const
{
    const int keys[] = {multiplier};
    return Query<6>(m_table, keys);
}

std::vector<int> CTcPFC::GetPlants(int multiplier, int innerSensor) const
{
    const int keys[] = {multiplier, innerSensor};
    return Query<6>(m_table, keys);
}

std::vector<int> CTcPFC::GetInnerCompensators(int multiplier, int innerSensor, int plant) const
{
    const int keys[] = {multiplier, innerSensor, plant};
    return Query<6>(m_table, keys);
}

std::vector<int> CTcPFC::GetOuterSensors(int multiplier, int innerSensor, int plant, int innerCompensator) const
{
    const int keys[] = {multiplier, innerSensor, plant, innerCompensator};
    return Query<6>(m_table, keys);
}

std::vector<int> CTcPFC::GetOuterCompensators(int multiplier, int innerSensor, int plant, int innerCompensator,
                                              int outerSensor) const
{
    const int keys[] = {multiplier, innerSensor, plant, innerCompensator, outerSensor};
    return Query<6>(m_table, keys);
}
