// CConverter: the queries answered by the grid voltage sensor (type 4).
#include "blocks/Converter.h"

#include "threephase/SensorVoltageE.h"

namespace {

CSensorVoltageE* Sensor(CConverter& converter) { return dynamic_cast<CSensorVoltageE*>(converter.GetEntity(4)); }

} // namespace

std::complex<double> CConverter::GetGridSensorResponse(std::complex<double> s)
{
    CSensorVoltageE* sensor = Sensor(*this);
    return sensor ? sensor->Evaluate(s) : std::complex<double>();
}

double CConverter::GetKes()
{
    CSensorVoltageE* sensor = Sensor(*this);
    return sensor ? sensor->GetFields().kes : 0.0;
}
