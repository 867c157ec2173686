// CConverter: the queries answered by the grid voltage sensor (type 4).
#include "blocks/Converter.h"

#include "blocks/BlockRoles.h"

std::complex<double> CConverter::GetGridSensorResponse(std::complex<double> s)
{
    CGridSensorRole* sensor = m_typedBlocks.gridSensor;
    return sensor ? sensor->Evaluate(s) : std::complex<double>();
}

double CConverter::GetKes()
{
    CGridSensorRole* sensor = m_typedBlocks.gridSensor;
    return sensor ? sensor->GetKes() : 0.0;
}
