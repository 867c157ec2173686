// CPlantForward: the forward's input-current functions, natural frequency, ripple coefficients and
// topology code, and the operating point, checks and waveform quantities its plants share.
#include "plants/PlantForward.h"

#include "plants/DcDcPlant.h"
#include "plants/OutputVoltageWave.h"
#include "plants/PiecewiseCurrent.h"
#include "plants/PlantTiming.h"
#include "plants/PlantTopology.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;
using namespace plant_topology;

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kTurnsRatioZero = 13;
} // namespace

bool CPlantForward::IsForward() const { return true; }
int CPlantForward::GetTopologyCode() const { return kTopologyForward; }

Complex CPlantForward::EvalInputCurrentPerDuty(Complex s, const CMetaFunci* sensor) const
{
    const double m = SensorDcModulus(sensor);
    switch (ModeOf(m_mode)) {
    case 0: return m_Nt * (RealOverInductor(m_Vo, s, m_RL, m_L) + m_Po / m_Vo);
    case 1: {
        const double f = m_Nt * m_Vin;
        return {2.0 * m_Po * m_Nt * std::sqrt((f - m_Vo) / (f * m)) / m_Vo, 0.0};
    }
    default: return {0.0, 0.0};
    }
}

Complex CPlantForward::EvalInputCurrentPerOutputVoltage(Complex s) const
{
    switch (ModeOf(m_mode)) {
    case 0: return RealOverInductor(m_Vo / m_Vin, s, m_RL, m_L);
    case 1: return {m_Po / ((m_Nt * m_Vin - m_Vo) * m_Vin), 0.0};
    default: return {0.0, 0.0};
    }
}

Complex CPlantForward::EvalInputCurrentPerInputVoltage(Complex s) const
{
    switch (ModeOf(m_mode)) {
    case 0: {
        const double r = m_Vo / m_Vin;
        return RealOverInductor(r * r, s, m_RL, m_L);
    }
    case 1: return {m_Nt * m_Po / ((m_Nt * m_Vin - m_Vo) * m_Vin), 0.0};
    default: return {0.0, 0.0};
    }
}

// Continuous conduction: the output LC filter, which the transformer does not change; discontinuous
// conduction: the pole of the reduced-order model, (2 − c)/((1 − c)·R·C) with c = Vo/(Nt·Vin), in rad/s.
bool CPlantForward::GetNaturalFrequency(double& f) const
{
    switch (ModeOf(m_mode)) {
    case 0: {
        const double w = kTwoPi * std::sqrt(m_L * m_C);
        if (w == 0.0) return false;
        f = 1.0 / w;
        return true;
    }
    case 1: {
        const double c = m_Vo / (m_Nt * m_Vin);
        const double y = m_C * m_R * (1.0 - c);
        if (y == 0.0) return false;
        f = (2.0 - c) / y;
        return true;
    }
    default: return true;
    }
}

double CPlantForward::GetRippleCurrentCos(int n, double x, double y)
{
    return ModeOf(m_mode) == 0 ? CcmCosCoef(n, x) : DcmCosCoef(n, x, y);
}

double CPlantForward::GetRippleCurrentSin(int n, double x, double y)
{
    return ModeOf(m_mode) == 0 ? CcmSinCoef(n, x) : DcmSinCoef(n, x, y);
}

void CPlantForward::FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                                 CGraphicsSetData* set)
{
    FillWaveformWithOutputVoltage(*this, functionId, x, y, set);
}

namespace forward {

void OperatingPointFromVo(CPlant& p)
{
    const double K = 2.0 * p.m_L * p.m_Fsw / p.m_R;
    const double f = p.m_Nt * p.m_Vin;
    if (K > 1.0 - p.m_Vo / f) {
        p.m_mode = 0;
        p.m_D = p.m_Vo / f;
        const double h = (1.0 - p.m_D) * p.m_Vo / (p.m_L * p.m_Fsw) / 2.0;
        p.m_ILmax = p.m_Io + h;
        p.m_ILmin = p.m_Io - h;
    } else {
        p.m_mode = 1;
        const double M = f / p.m_Vo;
        p.m_D = std::sqrt(2.0 * p.m_L * p.m_Fsw / (M * p.m_R * (M - 1.0)));
        p.m_ILmax = (f - p.m_Vo) * p.m_D / (p.m_L * p.m_Fsw);
        p.m_ILmin = 0;
    }
}

void VoltageOperatingPoint(CPlant& p)
{
    p.m_R = p.m_Vo * p.m_Vo / p.m_Po;
    p.m_Io = p.m_Po / p.m_Vo;
    p.m_IL = p.m_Io;
    OperatingPointFromVo(p);
}

void CurrentOperatingPoint(CPlant& p)
{
    p.m_Io = p.m_IL;
    p.m_R = p.m_Po / (p.m_IL * p.m_IL);
    p.m_Vo = p.m_Po / p.m_IL;
    OperatingPointFromVo(p);
}

CPlant::CheckResult CheckInputs(CPlant& p, bool lastIsZero, int lastCode, double Rx, double Vo)
{
    const double M = p.m_Nt * p.m_Vin / Vo;
    return dcdc::CheckInOrder(p, 7,
                              {{p.m_Vin == 0, dcdc::kVinZero, 0},
                               {p.m_L == 0, dcdc::kInductanceZero, 2},
                               {p.m_Po == 0, dcdc::kPoZero, 5},
                               {p.m_Nt == 0, kTurnsRatioZero, 6},
                               {lastIsZero, lastCode, 8},
                               {Rx * M * (M - 1.0) == 0, dcdc::kCalculation, 0}});
}

double InductorOnVoltage(const CPlant& p) { return p.m_Nt * p.m_Vin - p.m_Vo; }
double InductorOffVoltage(const CPlant& p) { return -p.m_Vo; }
double AverageInductorCurrent(const CPlant& p) { return p.m_Vo / p.m_R; }
double InductorRipple(const CPlant& p) { return (1.0 - p.m_D) * p.m_Vo / (p.m_Fsw * p.m_L); }
double InductorPeak(const CPlant& p) { return (p.m_Nt * p.m_Vin - p.m_Vo) * p.m_D / (p.m_Fsw * p.m_L); }

// The diode carries the inductor current while the switch is off: from the peak it falls with the
// slope −Vo/L until the period ends (continuous conduction) or the current reaches 0.
double DiodeCurrent(const CPlant& p, double t) { return plant_timing::DiodeCurrent(p, t); }

} // namespace forward

double CPlantForward::GetInductorOnVoltage() const { return forward::InductorOnVoltage(*this); }

double CPlantForward::GetInductorOffVoltage() const { return forward::InductorOffVoltage(*this); }

double CPlantForward::GetInductorCurrentAverage() const { return forward::AverageInductorCurrent(*this); }

double CPlantForward::GetInductorCurrentRipple() const { return forward::InductorRipple(*this); }

double CPlantForward::GetInductorCurrentPeak() const { return forward::InductorPeak(*this); }

std::vector<CString> CPlantForward::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }

double CPlantForward::GetOutputCurrentCos(int n, double D, double D2) { return CPlantForward::GetRippleCurrentCos(n, D, D2); }

double CPlantForward::GetOutputCurrentSin(int n, double D, double D2) { return CPlantForward::GetRippleCurrentSin(n, D, D2); }

bool CPlantForward::GetOutputCurrent(PiecewiseCurrent& current) const
{
    current = PiecewiseCurrent::Whole(*this);
    return true;
}

std::vector<CString> CPlantForward::GetInputNames()
{
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"),    CString("Rc(Ohms)"), CString("C(F)"),
            CString("Po(W)"),  CString("Nt"),       CString("Fsw(Hz)"), CString("Vo(V)")};
}

std::vector<double*> CPlantForward::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Po, &m_Nt, &m_Fsw, &m_Vo};
}

std::vector<CString> CPlantForward::GetOperatingPointNames() const
{
    return {CString("Conduction mode"), CString("Duty cycle"), CString("IL avg(A)"), CString("IL max(A)"),
            CString("IL min(A)"),       CString("Io avg(A)"),  CString("R(Ohms)")};
}

std::vector<double> CPlantForward::GetOperatingPointValues() const
{
    return {m_mode, m_D, m_IL, m_ILmax, m_ILmin, m_Io, m_R};
}

CheckResult CPlantForward::CheckInputs()
{
    return forward::CheckInputs(*this, m_Vo == 0, dcdc::kVoZero, m_Vo * m_Vo / m_Po, m_Vo);
}

int CPlantForward::ComputeOperatingPoint()
{
    forward::VoltageOperatingPoint(*this);
    return 1;
}

CheckResult CPlantForward::CheckOperatingPoint() const { return dcdc::CheckResistanceAndDuty(*this, 6); }
