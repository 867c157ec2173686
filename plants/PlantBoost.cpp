// CPlantBoost: the boost's input-current functions, natural frequency and topology code.
#include "plants/PlantBoost.h"

#include "plants/DcDcPlant.h"
#include "plants/PlantTopology.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;
using namespace plant_topology;

Complex CPlantBoost::EvalInputCurrentPerDuty(Complex s, const CMetaFunci* sensor) const
{
    switch (ModeOf(m_mode)) {
    case 0: return RealOverInductor(m_Vo, s, m_RL, m_L);
    case 1: return {2.0 * m_Po / std::sqrt((m_Vo * m_Vo - m_Vo * m_Vin) * SensorDcModulus(sensor)), 0.0};
    default: return {0.0, 0.0};
    }
}

Complex CPlantBoost::EvalInputCurrentPerOutputVoltage(Complex s) const
{
    switch (ModeOf(m_mode)) {
    case 0: return RealOverInductor(m_Vin / m_Vo, s, m_RL, m_L);
    case 1: return {m_Po / ((m_Vo - m_Vin) * m_Vo), 0.0};
    default: return {0.0, 0.0};
    }
}

Complex CPlantBoost::EvalInputCurrentPerInputVoltage(Complex s) const
{
    switch (ModeOf(m_mode)) {
    case 0: return RealOverInductor(1.0, s, m_RL, m_L);
    case 1: return {m_Vo * m_Po / (m_Vin * m_Vin * (m_Vo - m_Vin)), 0.0};
    default: return {0.0, 0.0};
    }
}

// Continuous conduction: 1/(2π·sqrt(L·C/(1 − D²))), the factor 1 − D² being the one the step
// response span has always used. Discontinuous conduction: the output pole of the reduced-order
// model, (2M − 1)/((M − 1)·R·C), in rad/s.
bool CPlantBoost::GetNaturalFrequency(double& f) const
{
    switch (ModeOf(m_mode)) {
    case 0: return ResonanceFrequency(m_L * m_C / (1.0 - m_D * m_D), f);
    case 1: {
        const double M = m_Vo / m_Vin;
        const double den = (M - 1.0) * m_R * m_C;
        if (den == 0.0) return false;
        f = (2.0 * M - 1.0) / den;
        return true;
    }
    default: return true;
    }
}

bool CPlantBoost::IsBoost() const { return true; }
int CPlantBoost::GetTopologyCode() const { return kTopologyBoost; }

int CPlantBoost::ComputeOperatingPoint()
{
    dcdc::BoostOperatingPoint(*this);
    return 1;
}

CheckResult CPlantBoost::CheckInputs()
{
    return dcdc::VoltageFamilyCheckInputs(
        *this, {{m_Vin == m_Vo, dcdc::kVinEqualsVo, 0}, {m_Vin > m_Vo, dcdc::kVoNotAboveVin, 0}});
}

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBoost::GetDefaultValues()
{
    return {311, 1e-9, 0.5e-3, 1e-9, 47e-6, 2000, 100000, 400};
}

dcdc::Topology CPlantBoost::DcDcTopology() const { return dcdc::Topology::Boost; }
