// CPlantBuckBoost: the buck-boost's input-current functions, natural frequency and topology code.
#include "plants/PlantBuckBoost.h"

#include "plants/DcDcPlant.h"
#include "plants/PlantTopology.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;
using namespace plant_topology;

Complex CPlantBuckBoost::EvalInputCurrentPerDuty(Complex s, const CMetaFunci* sensor) const
{
    switch (ModeOf(m_mode)) {
    case 0: return RealOverInductor(m_Vo, s, m_RL, m_L) + (m_Vin + m_Vo) * m_Po / (m_Vin * m_Vo);
    case 1: return {2.0 * m_Po / (m_Vo * std::sqrt(SensorDcModulus(sensor))), 0.0};
    default: return {0.0, 0.0};
    }
}

Complex CPlantBuckBoost::EvalInputCurrentPerOutputVoltage(Complex s) const
{
    switch (ModeOf(m_mode)) {
    case 0: {
        const double sum = m_Vo + m_Vin;
        return RealOverInductor(m_Vo * m_Vin / (sum * sum), s, m_RL, m_L);
    }
    default: return {0.0, 0.0}; // discontinuous conduction included: the input current ignores Vo
    }
}

Complex CPlantBuckBoost::EvalInputCurrentPerInputVoltage(Complex s) const
{
    switch (ModeOf(m_mode)) {
    case 0: {
        const double r = m_Vo / (m_Vo + m_Vin);
        return RealOverInductor(r * r, s, m_RL, m_L);
    }
    case 1: return {m_Po / (m_Vin * m_Vin), 0.0};
    default: return {0.0, 0.0};
    }
}

// Continuous conduction as the boost (factor 1 − D²); discontinuous conduction: the output pole
// 2/(R·C) of the reduced-order model, in rad/s.
bool CPlantBuckBoost::GetNaturalFrequency(double& f) const
{
    switch (ModeOf(m_mode)) {
    case 0: return ResonanceFrequency(m_L * m_C / (1.0 - m_D * m_D), f);
    case 1: {
        const double den = m_R * m_C;
        if (den == 0.0) return false;
        f = 2.0 / den;
        return true;
    }
    default: return true;
    }
}

int CPlantBuckBoost::GetTopologyCode() const { return kTopologyBuckBoost; }

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBuckBoost::GetDefaultValues()
{
    return {48, 1e-9, 100e-6, 1e-9, 120e-6, 100, 100000, 12};
}

CheckResult CPlantBuckBoost::CheckInputs() { return dcdc::VoltageFamilyCheckInputs(*this, {}); }

int CPlantBuckBoost::ComputeOperatingPoint()
{
    dcdc::BuckBoostOperatingPoint(*this);
    return 1;
}

dcdc::Topology CPlantBuckBoost::DcDcTopology() const { return dcdc::Topology::BuckBoost; }
