// CConverter: the queries answered by the sensors (types 3, 5), the modulator (8) and the two
// compensators (10, 12).
#include "blocks/Converter.h"

#include "blocks/BlockRoles.h"

#include <limits>

namespace {

// These lookups give null when the block is absent, and the queries below then answer 0 or false.
CSensorRole* CurrentSensor(CConverter& c) { return c.GetTypedBlocks().currentSensor; }
CUpdateTechniqueRole* UpdateTechnique(CConverter& c) { return c.GetTypedBlocks().updateTechnique; }
CSensorRole* VoltageSensor(CConverter& c) { return c.GetTypedBlocks().voltageSensor; }

} // namespace

std::complex<double> CConverter::GetCurrentSensorResponse(std::complex<double> s)
{
    // A missing sensor gives 0, not unity, so a loop gain formed with it vanishes.
    CSensorRole* b = CurrentSensor(*this);
    return b ? b->Evaluate(s) : 0.0;
}
double CConverter::GetCurrentSensorDelay()
{
    // Despite the name, the delay comes from the update technique block, not from the sensor.
    CUpdateTechniqueRole* b = UpdateTechnique(*this);
    return b ? b->GetDelay() : 0.0;
}
double CConverter::GetCurrentUpdatePeriod()
{
    CUpdateTechniqueRole* b = UpdateTechnique(*this);
    return b ? b->GetUpdatePeriod() : 0.0;
}
double CConverter::GetSampledModelTopFrequency()
{
    const double T = GetCurrentUpdatePeriod();
    // Half the update rate: T = 50 µs gives 0.5 / 0.00005 = 10 kHz. A period of 0, also the answer
    // without the block, gives infinity, which sets no upper limit on the curves.
    return T > 0.0 ? 0.5 / T : std::numeric_limits<double>::infinity();
}
double CConverter::GetCurrentSensorNs()
{
    CSensorRole* b = CurrentSensor(*this);
    return b ? b->GetNs() : 0.0;
}
bool CConverter::IsSingleUpdate()
{
    // Without the block both this and IsDoubleUpdate are false, so one must not be taken as the
    // negation of the other.
    CUpdateTechniqueRole* b = UpdateTechnique(*this);
    return b && b->IsSingleUpdate();
}
bool CConverter::IsDoubleUpdate()
{
    CUpdateTechniqueRole* b = UpdateTechnique(*this);
    return b && b->IsDoubleUpdate();
}
bool CConverter::HasCurrentSensorConditioning()
{
    CSensorRole* b = CurrentSensor(*this);
    return b && b->HasConditioning();
}
bool CConverter::HasCurrentSensorLowPass()
{
    CSensorRole* b = CurrentSensor(*this);
    return b && b->HasLowPass();
}
bool CConverter::HasCurrentSensorUnityGain()
{
    CSensorRole* b = CurrentSensor(*this);
    return b && b->HasUnityGain();
}
std::complex<double> CConverter::GetVoltageSensorResponse(std::complex<double> s)
{
    CSensorRole* b = VoltageSensor(*this);
    return b ? b->Evaluate(s) : 0.0;
}
double CConverter::GetVoltageSensorNs()
{
    CSensorRole* b = VoltageSensor(*this);
    return b ? b->GetNs() : 0.0;
}
bool CConverter::HasVoltageSensorConditioning()
{
    CSensorRole* b = VoltageSensor(*this);
    return b && b->HasConditioning();
}
bool CConverter::HasVoltageSensorLowPass()
{
    CSensorRole* b = VoltageSensor(*this);
    return b && b->HasLowPass();
}
bool CConverter::HasVoltageSensorUnityGain()
{
    CSensorRole* b = VoltageSensor(*this);
    return b && b->HasUnityGain();
}
double CConverter::GetCarrierPeak()
{
    // A 0 here means there is no modulator, so code that divides by the peak has to allow for it.
    CModulatorRole* b = m_typedBlocks.modulator;
    return b ? b->GetCarrierPeak() : 0.0;
}
std::complex<double> CConverter::GetCurrentCompensatorResponse(std::complex<double> s)
{
    CCompensatorRole* b = m_typedBlocks.currentCompensator;
    return b ? b->Evaluate(s) : 0.0;
}
std::complex<double> CConverter::GetVoltageCompensatorResponse(std::complex<double> s)
{
    // Evaluated at each call, so a changed setting of the compensator shows at once, with no sweep
    // to prepare.
    CCompensatorRole* b = m_typedBlocks.voltageCompensator;
    return b ? b->Evaluate(s) : 0.0;
}
