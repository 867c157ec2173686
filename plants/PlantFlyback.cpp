// CPlantFlyback: the flyback's input-current functions, natural frequency, ripple coefficients and
// topology code, and the operating point and waveform quantities its plants share.
#include "plants/PlantFlyback.h"

#include "core/NumericHelpers.h"
#include "plants/DcDcPlant.h"
#include "plants/OutputVoltageWave.h"
#include "plants/PiecewiseCurrent.h"
#include "plants/PlantTopology.h"

#include <cmath>

using Complex = std::complex<double>;
using CheckResult = CPlant::CheckResult;
using namespace plant_topology;

namespace {
constexpr double kTwoPi = 6.283185307179586;
} // namespace

bool CPlantFlyback::IsFlyback() const { return true; }
int CPlantFlyback::GetTopologyCode() const { return kTopologyFlyback; }

Complex CPlantFlyback::EvalInputCurrentPerDuty(Complex s, const CMetaFunci* sensor) const
{
    const double m = SensorDcModulus(sensor);
    // The conduction mode selects the model: 0 is continuous and 1 discontinuous. Another mode has
    // no model here and gives 0.
    switch (ModeOf(m_mode)) {
    case 0: return RealOverInductor(m_Vo / m_Nt, s, m_RL, m_L) + m_Po * (m_Nt * m_Vin + m_Vo) / (m_Nt * m_Vin * m_Vo);
    case 1: return {2.0 * m_Po / (m_Vo * std::sqrt(m)), 0.0};
    default: return {0.0, 0.0};
    }
}

Complex CPlantFlyback::EvalInputCurrentPerOutputVoltage(Complex s) const
{
    // In discontinuous conduction at a fixed duty cycle the input current depends on Vin, L and
    // Fsw but not on Vo, so this term is 0.
    if (ModeOf(m_mode) != 0) return {0.0, 0.0};
    const double sum = m_Nt * m_Vin + m_Vo;
    // The numerator equals D·(1 − D)/Nt. With Vin = 20, Vo = 5 and Nt = 0.5 it is 100 / 225, about
    // 0.444, the same as (1/3)·(2/3)/0.5.
    return RealOverInductor(m_Vo * m_Vin / (sum * sum), s, m_RL, m_L);
}

Complex CPlantFlyback::EvalInputCurrentPerInputVoltage(Complex s) const
{
    switch (ModeOf(m_mode)) {
    case 0: {
        // This ratio is the continuous-conduction duty cycle, so the numerator below is D²: one
        // factor D from input voltage to inductor current, one from inductor current to input
        // current.
        const double r = m_Vo / (m_Nt * m_Vin + m_Vo);
        return RealOverInductor(r * r, s, m_RL, m_L);
    }
    // At a fixed duty cycle the average input current is proportional to Vin, so its slope is
    // simply Iin/Vin = Po/Vin².
    case 1: return {m_Po / (m_Vin * m_Vin), 0.0};
    default: return {0.0, 0.0};
    }
}

// Continuous conduction: the output filter seen through the transformer, with the factor 1 − D²
// that the boost-type stages share; discontinuous conduction: the output pole 2/(R·C), in rad/s.
bool CPlantFlyback::GetNaturalFrequency(double& f) const
{
    switch (ModeOf(m_mode)) {
    case 0: {
        const double w = kTwoPi * std::sqrt(m_L * m_C * m_Nt * m_Nt / (1.0 - m_D * m_D));
        // A zero L, C or Nt gives a period of 0; returning false avoids the division and leaves f
        // untouched.
        if (w == 0.0) return false;
        f = 1.0 / w;
        return true;
    }
    case 1: {
        const double y = m_C * m_R;
        if (y == 0.0) return false;
        f = 2.0 / y;
        return true;
    }
    default: return true;
    }
}

double CPlantFlyback::GetRippleCurrentCos(int n, double x, double y)
{
    // The fall fraction y matters only in discontinuous conduction; in continuous conduction the
    // fall takes up the rest of the period, so x alone fixes the shape.
    return ModeOf(m_mode) == 0 ? CcmFallCosCoefNt(n, x) : DcmFallCosCoefNt(n, x, y);
}

double CPlantFlyback::GetRippleCurrentSin(int n, double x, double y)
{
    return ModeOf(m_mode) == 0 ? CcmFallSinCoefNt(n, x) : DcmFallSinCoefNt(n, x, y);
}

void CPlantFlyback::FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                                 CGraphicsSetData* set)
{
    FillWaveformWithOutputVoltage(*this, functionId, x, y, set);
}

namespace flyback {

// Assumes continuous conduction to get Dc, then compares K with the value at which the ripple
// would just reach zero current. For Vin = 20, Vo = 5, Nt = 0.5, L = 80 µH, Fsw = 250 kHz and R =
// 1, K is 40 and the threshold about 1.78, so conduction is continuous with D = 1/3.
void OperatingPointFromVo(CPlant& p)
{
    const double K = 2.0 * p.m_L * p.m_Fsw / p.m_R;
    const double Dc = p.m_Vo / (p.m_Nt * p.m_Vin + p.m_Vo);
    const double threshold = (1.0 - Dc) * (1.0 - Dc) / (p.m_Nt * p.m_Nt);
    if (K > threshold) {
        p.m_mode = 0;
        p.m_D = Dc;
        p.m_IL = p.m_Io * p.m_Nt / (1.0 - p.m_D);
        // Half the peak-to-peak ripple, placed on either side of the average. In the example
        // above, IL is 3.75 A and h about 0.167 A, so the current runs from about 3.58 to 3.92 A.
        const double h = p.m_Vin * p.m_D / (p.m_Fsw * p.m_L) / 2.0;
        p.m_ILmax = p.m_IL + h;
        p.m_ILmin = p.m_IL - h;
    } else {
        p.m_mode = 1;
        // In discontinuous conduction the duty cycle depends on the load. With R = 50 in the same
        // example, K is 0.8 and D is about 0.224 instead of 1/3.
        p.m_D = std::sqrt(K) * p.m_Vo / p.m_Vin;
        const double Ipk = p.m_D * p.m_Vin / (p.m_Fsw * p.m_L);
        // The average of a triangle that starts and ends at 0: Ipk times half the conducting
        // fraction D + D2. With R = 50, Ipk is about 0.224 A and IL about 0.075 A.
        p.m_IL = p.m_D * Ipk * (p.m_Nt * p.m_Vin + p.m_Vo) / (2.0 * p.m_Vo);
        p.m_ILmax = Ipk;
        p.m_ILmin = 0;
    }
}

void VoltageOperatingPoint(CPlant& p)
{
    // R and Io must be set before OperatingPointFromVo, which reads both.
    p.m_R = p.m_Vo * p.m_Vo / p.m_Po;
    p.m_Io = p.m_Po / p.m_Vo;
    OperatingPointFromVo(p);
}

void CurrentOperatingPoint(CPlant& p)
{
    p.m_R = p.m_Po / (p.m_Io * p.m_Io);
    // Vo is a result here and is overwritten before the shared calculation uses it. A zero Io
    // would divide by 0 in both lines.
    p.m_Vo = p.m_Po / p.m_Io;
    OperatingPointFromVo(p);
}

double InductorOnVoltage(const CPlant& p) { return p.m_Vin; }
double InductorOffVoltage(const CPlant& p) { return -p.m_Vo / p.m_Nt; }
double AverageMagnetizingCurrent(const CPlant& p) { return p.m_Io * p.m_Nt / (1.0 - p.m_D); }
double MagnetizingRipple(const CPlant& p) { return p.m_Vin * p.m_D / (p.m_Fsw * p.m_L); }

// The diode conducts from the end of the on-time: the magnetizing current's peak, reflected to the
// secondary, falls with the slope the output voltage sets until the period ends (continuous
// conduction) or the current reaches 0 (discontinuous conduction).
double SecondaryCurrent(const CPlant& p, double t)
{
    const double Ts = 1.0 / p.m_Fsw;
    // Folds t into one period; floor rather than truncation keeps the result in range for negative
    // times too.
    const double tp = Ts == 0.0 ? 0.0 : t - Ts * std::floor(t / Ts);
    const double on = p.m_D * Ts;
    switch (ModeOf(p.m_mode)) {
    case 0: {
        if (!(tp > on && tp < Ts)) return 0.0;
        const double ripple = MagnetizingRipple(p);
        const double Ipk = AverageMagnetizingCurrent(p) + ripple / 2.0;
        // The slope brings the current from its peak down by the full ripple over the off-time. In
        // the example with R = 1, the secondary current falls from about 7.83 to 7.17 A, which
        // averages to Io = 5 A over the whole period.
        const double m2 = -ripple / ((1.0 - p.m_D) * Ts);
        return (Ipk + m2 * (tp - on)) / p.m_Nt;
    }
    case 1: {
        // Volt-second balance: the fall lasts as long as the off voltage needs to undo the
        // on-time. With D = 0.224, Vin = 20 and Vo/Nt = 10, D2 is about 0.447, leaving the rest of
        // the period without current.
        const double D2 = p.m_D * InductorOnVoltage(p) / std::fabs(InductorOffVoltage(p));
        if (!(tp > on && tp < (p.m_D + D2) * Ts)) return 0.0;
        const double Ipk = MagnetizingRipple(p);
        const double m2 = -Ipk / (D2 * Ts);
        return (Ipk + m2 * (tp - on)) / p.m_Nt;
    }
    default: return 0.0;
    }
}

} // namespace flyback

double CPlantFlyback::GetInductorOnVoltage() const { return flyback::InductorOnVoltage(*this); }

double CPlantFlyback::GetInductorOffVoltage() const { return flyback::InductorOffVoltage(*this); }

double CPlantFlyback::GetInductorCurrentAverage() const { return flyback::AverageMagnetizingCurrent(*this); }

double CPlantFlyback::GetInductorCurrentRipple() const { return flyback::MagnetizingRipple(*this); }

double CPlantFlyback::GetInductorCurrentPeak() const { return flyback::MagnetizingRipple(*this); }

std::vector<CString> CPlantFlyback::GetOperatingPointTexts() const { return dcdc::OperatingTexts(m_mode, 7); }

// The qualified call bypasses virtual dispatch, so a derived class that overrides
// GetRippleCurrentCos does not change this result. The sine version below works the same way.
double CPlantFlyback::GetOutputCurrentCos(int n, double D, double D2) { return CPlantFlyback::GetRippleCurrentCos(n, D, D2); }

double CPlantFlyback::GetOutputCurrentSin(int n, double D, double D2) { return CPlantFlyback::GetRippleCurrentSin(n, D, D2); }

bool CPlantFlyback::GetOutputCurrent(PiecewiseCurrent& current) const
{
    // Without a turns ratio the reflected current is not defined: no ripple, as its harmonics.
    current = PiecewiseCurrent::Fall(*this, m_Nt != 0 ? 1.0 / m_Nt : 0.0);
    // The result is true even when Nt is 0; the scale of 0 passed above then stands for no
    // current.
    return true;
}

std::vector<CString> CPlantFlyback::GetInputNames()
{
    // The order is shared with GetInputPtrs, GetDefaultValues and the positions in CheckInputs.
    // Fsw must stay at position 7, because flyback::kFswIndex relies on it.
    return {CString("Vin(V)"), CString("RL(Ohms)"), CString("L(H)"),    CString("Rc(Ohms)"), CString("C(F)"),
            CString("Po(W)"),  CString("Nt"),       CString("Fsw(Hz)"), CString("Vo(V)")};
}

std::vector<double*> CPlantFlyback::GetInputPtrs()
{
    return {&m_Vin, &m_RL, &m_L, &m_Rc, &m_C, &m_Po, &m_Nt, &m_Fsw, &m_Vo};
}

int CPlantFlyback::ComputeOperatingPoint()
{
    flyback::VoltageOperatingPoint(*this);
    return 1;
}

std::vector<CString> CPlantFlyback::GetOperatingPointNames() const { return dcdc::VoltageFamilyOperatingNames(); }

std::vector<double> CPlantFlyback::GetOperatingPointValues() const
{
    return dcdc::VoltageFamilyOperatingValues(*this);
}

CheckResult CPlantFlyback::CheckOperatingPoint() const { return dcdc::CheckDutyOnly(*this); }

// Vin, RL, L, Rc, C, Po, Nt, Fsw, Vo(V).
std::vector<double> CPlantFlyback::GetDefaultValues()
{
    // These values give R = 1 ohm and Io = 5 A, well inside continuous conduction.
    return {20, 1e-9, 8e-5, 1e-9, 0.0006, 25, 0.5, 250000, 5};
}

// Po is tested too: without it R = Vo²/Po is infinite.
CheckResult CPlantFlyback::CheckInputs()
{
    // Each tested value is a divisor in the operating-point calculation or would make a later
    // divisor 0. RL and Rc are not tested, so 0 passes for them here.
    return dcdc::CheckInOrder(*this, flyback::kFswIndex,
                              {{m_Vin == 0, dcdc::kVinZero, 0},
                               {m_L == 0, dcdc::kInductanceZero, 2},
                               {m_Po == 0, dcdc::kPoZero, 5},
                               {m_Nt == 0, flyback::kTurnsRatioZero, 6},
                               {m_Vo == 0, dcdc::kVoZero, 8}});
}
