#include "document/tables/TcSL.h"

#include "document/tables/CompensatorLists.h"

using namespace combination;

void CTcSL::Init()
{
    using Sensors = List<2>;
    // Voltage-mode plants sense their output voltage; current-sensed plants their current.
    const Sensors voltage{{18, kAll}, {19, kUnattenuated}, {50, kAll}, {85, kAll}};
    const Sensors current{{20, kAll}, {21, kAll}, {85, kAll}};
    // Plants given as text files or voltage/current-mode equations take no digital compensator.
    const Sensors userVoltage{{18, kAnalog}, {19, kUnattenuated}, {50, kAnalog}, {85, kAnalog}};
    const Sensors userCurrent{{20, kAnalog}, {21, kAnalog}, {85, kAnalog}};
    // The general equation plant brings its own sensor equation.
    const Sensors general{{85, kAll}};

    m_table = List<3>{
        {3, voltage},       {6, current},       {5, voltage},      {7, current},      {8, current},
        {9, voltage},       {10, current},      {11, current},     {12, voltage},     {13, current},
        {32, voltage},      {33, current},      {301, voltage},    {302, voltage},    {303, voltage},
        {304, current},     {2, userVoltage},   {38, userCurrent}, {26, userVoltage}, {27, userCurrent},
        {16, general},
    };
}

std::vector<int> CTcSL::GetPlants() const { return Query<3>(m_table, {}); }

std::vector<int> CTcSL::GetSensors(int plant) const
{
    const int keys[] = {plant};
    return Query<3>(m_table, keys);
}

std::vector<int> CTcSL::GetCompensators(int plant, int sensor) const
{
    const int keys[] = {plant, sensor};
    return Query<3>(m_table, keys);
}
