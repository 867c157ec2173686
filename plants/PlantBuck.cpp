// CPlantBuck: the buck's input-current functions, natural frequency, topology code and harmonic
// coefficients.
#include "plants/PlantBuck.h"

#include "plants/DcDcPlant.h"
#include "plants/OutputVoltageWave.h"
#include "plants/PiecewiseCurrent.h"
#include "plants/PlantTiming.h"
#include "plants/PlantTopology.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;
using namespace plant_topology;

Complex CPlantBuck::EvalInputCurrentPerDuty(Complex s, const CMetaFunci* sensor) const
{
    switch (ModeOf(m_mode)) {
    case 0: return RealOverInductor(m_Vo, s, m_RL, m_L) + m_Po / m_Vo;
    case 1: {
        const double K0 = SensorDcModulus(sensor);
        if (K0 == 0.0) return {0.0, 0.0};
        return {2.0 * m_Po * std::sqrt((m_Vin - m_Vo) / (m_Vin * K0)) / m_Vo, 0.0};
    }
    default: return {0.0, 0.0};
    }
}

Complex CPlantBuck::EvalInputCurrentPerOutputVoltage(Complex s) const
{
    switch (ModeOf(m_mode)) {
    case 0: return RealOverInductor(m_Vo / m_Vin, s, m_RL, m_L);
    case 1: return {m_Po / ((m_Vin - m_Vo) * m_Vin), 0.0};
    default: return {0.0, 0.0};
    }
}

Complex CPlantBuck::EvalInputCurrentPerInputVoltage(Complex s) const
{
    switch (ModeOf(m_mode)) {
    case 0: {
        const double M = m_Vo / m_Vin;
        return RealOverInductor(M * M, s, m_RL, m_L);
    }
    case 1: return {m_Po / ((m_Vin - m_Vo) * m_Vin), 0.0};
    default: return {0.0, 0.0};
    }
}

// The inductor current feeds the output network directly: its triangle in continuous conduction,
// its three-piece shape (rise, fall, zero) in discontinuous and boundary conduction.
double CPlantBuck::GetRippleCurrentCos(int n, double x, double y)
{
    const int mode = ModeOf(m_mode);
    return (mode == 1 || mode == 2) ? DcmCosCoef(n, x, y) : CcmCosCoef(n, x);
}

double CPlantBuck::GetRippleCurrentSin(int n, double x, double y)
{
    const int mode = ModeOf(m_mode);
    return (mode == 1 || mode == 2) ? DcmSinCoef(n, x, y) : CcmSinCoef(n, x);
}

// Continuous conduction: the LC resonance. Discontinuous conduction: the output pole of the
// reduced-order model, in rad/s as the step-response span wants it.
bool CPlantBuck::GetNaturalFrequency(double& f) const
{
    switch (ModeOf(m_mode)) {
    case 0: return ResonanceFrequency(m_L * m_C, f);
    case 1: {
        const double M = m_Vo / m_Vin;
        const double den = m_R * m_C * (1.0 - M);
        if (den == 0.0) return false;
        f = (2.0 - M) / den;
        return true;
    }
    default: return true;
    }
}

bool CPlantBuck::IsBuck() const { return true; }
int CPlantBuck::GetTopologyCode() const { return kTopologyBuck; }

void CPlantBuck::FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                              CGraphicsSetData* set)
{
    FillWaveformWithOutputVoltage(*this, functionId, x, y, set);
}

double CPlantBuck::GetInductorOnVoltage() const { return dcdc::InductorOnVoltage(*this, dcdc::Topology::Buck); }

double CPlantBuck::GetInductorOffVoltage() const { return dcdc::InductorOffVoltage(*this, dcdc::Topology::Buck); }

double CPlantBuck::GetInductorCurrentAverage() const { return dcdc::AverageInductorCurrent(*this, dcdc::Topology::Buck); }

double CPlantBuck::GetInductorCurrentRipple() const { return dcdc::InductorRipple(*this, dcdc::Topology::Buck); }

double CPlantBuck::GetInductorCurrentPeak() const { return dcdc::InductorRipple(*this, dcdc::Topology::Buck); }

double CPlantBuck::DiodeCurrentWave(double t) const { return plant_timing::DiodeCurrent(*this, t); }

double CPlantBuck::GetOutputCurrentCos(int n, double D, double D2)
{
    return dcdc::HarmonicCos(*this, dcdc::Shape::Inductor, n, D, D2);
}

double CPlantBuck::GetOutputCurrentSin(int n, double D, double D2)
{
    return dcdc::HarmonicSin(*this, dcdc::Shape::Inductor, n, D, D2);
}

bool CPlantBuck::GetOutputCurrent(PiecewiseCurrent& current) const
{
    current = PiecewiseCurrent::Whole(*this);
    return true;
}

std::vector<CString> CPlantBuck::GetInputNames() { return dcdc::VoltageFamilyInputNames(); }

std::vector<double*> CPlantBuck::GetInputPtrs() { return dcdc::VoltageFamilyInputPtrs(*this); }

// Vin, RL, L, Rc, C, Po, Fsw, Vo.
std::vector<double> CPlantBuck::GetDefaultValues() { return {12, 1e-9, 30e-6, 0.05, 160e-6, 2.5, 250000, 3.3}; }

CheckResult CPlantBuck::CheckInputs()
{
    return dcdc::VoltageFamilyCheckInputs(*this, {{m_Vin == m_Vo, dcdc::kVinEqualsVo, 0}});
}

int CPlantBuck::ComputeOperatingPoint()
{
    dcdc::BuckOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantBuck::GetOperatingPointNames() const { return dcdc::VoltageFamilyOperatingNames(); }

std::vector<double> CPlantBuck::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}

std::vector<CString> CPlantBuck::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }

CheckResult CPlantBuck::CheckOperatingPoint() const { return dcdc::VoltageFamilyCheckOperatingPoint(*this); }
