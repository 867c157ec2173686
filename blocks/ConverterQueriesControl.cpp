// CConverter: the queries answered by the sensors (types 3, 5), the modulator (8) and the two
// compensators (10, 12).
#include "blocks/Converter.h"

#include "threephase/CompensatorCurrent.h"
#include "threephase/CompensatorVoltage.h"
#include "threephase/Modulator.h"
#include "threephase/SensorCurrent.h"
#include "threephase/SensorVoltageVo.h"

namespace {

template <class Block>
Block* Find(CConverter& converter, int type)
{
    return dynamic_cast<Block*>(converter.GetEntity(type));
}

CSensorCurrent* CurrentSensor(CConverter& c) { return c.GetTypedBlocks().currentSensor; }
CSensorVoltageVo* VoltageSensor(CConverter& c) { return c.GetTypedBlocks().voltageSensor; }

} // namespace

std::complex<double> CConverter::GetCurrentSensorResponse(std::complex<double> s)
{
    CSensorCurrent* b = CurrentSensor(*this);
    return b ? b->Evaluate(s) : 0.0;
}
double CConverter::GetCurrentSensorDelay()
{
    CSensorCurrent* b = CurrentSensor(*this);
    return b ? b->GetDelay() : 0.0;
}
double CConverter::GetCurrentSensorNs()
{
    CSensorCurrent* b = CurrentSensor(*this);
    return b ? b->GetNs() : 0.0;
}
bool CConverter::IsSingleUpdate()
{
    CSensorCurrent* b = CurrentSensor(*this);
    return b && b->IsSingleUpdate();
}
bool CConverter::IsDoubleUpdate()
{
    CSensorCurrent* b = CurrentSensor(*this);
    return b && b->IsDoubleUpdate();
}
bool CConverter::HasCurrentSensorConditioning()
{
    CSensorCurrent* b = CurrentSensor(*this);
    return b && b->HasConditioning();
}
bool CConverter::HasCurrentSensorLowPass()
{
    CSensorCurrent* b = CurrentSensor(*this);
    return b && b->HasLowPass();
}
bool CConverter::HasCurrentSensorUnityGain()
{
    CSensorCurrent* b = CurrentSensor(*this);
    return b && b->HasUnityGain();
}
std::complex<double> CConverter::GetVoltageSensorResponse(std::complex<double> s)
{
    CSensorVoltageVo* b = VoltageSensor(*this);
    return b ? b->Evaluate(s) : 0.0;
}
double CConverter::GetVoltageSensorNs()
{
    CSensorVoltageVo* b = VoltageSensor(*this);
    return b ? b->GetNs() : 0.0;
}
bool CConverter::HasVoltageSensorConditioning()
{
    CSensorVoltageVo* b = VoltageSensor(*this);
    return b && b->HasConditioning();
}
bool CConverter::HasVoltageSensorLowPass()
{
    CSensorVoltageVo* b = VoltageSensor(*this);
    return b && b->HasLowPass();
}
bool CConverter::HasVoltageSensorUnityGain()
{
    CSensorVoltageVo* b = VoltageSensor(*this);
    return b && b->HasUnityGain();
}
double CConverter::GetCarrierPeak()
{
    CModulator* b = Find<CModulator>(*this, 8);
    return b ? b->GetCarrierPeak() : 0.0;
}
std::complex<double> CConverter::GetCurrentCompensatorResponse(std::complex<double> s)
{
    CCompensatorCurrent* b = m_typedBlocks.currentCompensator;
    return b ? b->Evaluate(s) : 0.0;
}
std::complex<double> CConverter::GetVoltageCompensatorResponse(std::complex<double> s)
{
    CCompensatorVoltage* b = m_typedBlocks.voltageCompensator;
    return b ? b->Evaluate(s) : 0.0;
}
