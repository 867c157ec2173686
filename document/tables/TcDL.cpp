#include "document/tables/TcDL.h"

#include "document/tables/CompensatorLists.h"

using namespace combination;

namespace {

// The inner compensators of one (plant, inner sensor), each with the outer sensors it allows.
template <class OuterOf>
List<3> InnerCompensators(OuterOf outerOf)
{
    List<3> list;
    for (int id : kAnalog) list.push_back({id, outerOf(id)});
    return list;
}

} // namespace

void CTcDL::Init()
{
    // The outer compensators depend on the outer sensor alone.
    const List<2> direct{{18, kAnalog}, {19, kUnattenuated}, {85, kAnalog}};
    const List<2> isolated{{50, kAnalog}, {19, kUnattenuated}, {85, kAnalog}};

    const List<3> directInner = InnerCompensators([&](int) { return direct; });
    // The isolated flyback and forward with a real current sensor sense their output through an
    // isolated sensor, except behind the PI inner compensator.
    const List<3> isolatedInner = InnerCompensators([&](int inner) { return inner == 39 ? direct : isolated; });

    const List<4> nonIsolatedPlant{{20, directInner}, {21, directInner}, {85, directInner}};
    const List<4> isolatedPlant{{20, isolatedInner}, {21, isolatedInner}, {85, directInner}};

    m_table = List<5>{{40, nonIsolatedPlant}, {41, nonIsolatedPlant}, {42, nonIsolatedPlant},
                      {43, nonIsolatedPlant}, {45, isolatedPlant},    {46, isolatedPlant}};
}

std::vector<int> CTcDL::GetPlants() const { return Query<5>(m_table, {}); }

std::vector<int> CTcDL::GetInnerSensors(int plant) const
{
    const int keys[] = {plant};
    return Query<5>(m_table, keys);
}

std::vector<int> CTcDL::GetInnerCompensators(int plant, int innerSensor) const
{
    const int keys[] = {plant, innerSensor};
    return Query<5>(m_table, keys);
}

std::vector<int> CTcDL::GetOuterSensors(int plant, int innerSensor, int innerCompensator) const
{
    const int keys[] = {plant, innerSensor, innerCompensator};
    return Query<5>(m_table, keys);
}

std::vector<int> CTcDL::GetOuterCompensators(int plant, int innerSensor, int innerCompensator, int outerSensor) const
{
    const int keys[] = {plant, innerSensor, innerCompensator, outerSensor};
    return Query<5>(m_table, keys);
}
