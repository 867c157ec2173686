/*
 * Builds the control side of a converter design around the power stage that DesignPowerStage
 * leaves in the members. Calculate sets up the sensor divider, compensator and modulator in turn,
 * then ChooseDesignPoint evaluates them together with the plant to pick a crossover frequency and
 * phase margin. Point gathers the electrical state into one OperatingPoint, which both the
 * crossover choice and FillLossInputs use. TakeMosfet and TakeDiode copy a device into plain
 * members, from which FillLossInputs later reads them.
 */
#include "powerstage/GenDatWiz.h"

#include "core/NumericHelpers.h"
#include "libs/zurorezor/Devices.h"
#include "plants/Plant.h"
#include "powerstage/LossInputs.h"
#include "powerstage/OperatingPoint.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The braces fill LossDiode by position, so this order must follow its declaration.
LossDiode lossDiode(const SeleDiode& d) { return {d.VFo, d.Rd, d.VFp, d.tfr, d.Qrr, d.trr}; }

} // namespace

CGenDatWiz::CGenDatWiz() = default;

CGenDatWiz::~CGenDatWiz() = default;

int CGenDatWiz::Calculate()
{
    m_Fmin = 1;
    m_Fmax = 999000;
    m_DesignPointExtra = 0;
    // On failure the sensor, compensator and modulator keep what they held before, though the
    // frequency limits above are already overwritten.
    if (!DesignPowerStage()) return 0;

    // A divider from the output down to the reference.
    m_Vref = 2.5;
    const double divider[3] = {m_Vref / m_VoCtrl, m_Vref, 0};
    m_Sensor.SetParameters(18, 0, 3, divider);

    // The divider draws a thousandth of the smallest output power; the Type 3's input resistor is
    // ten times the divider's source resistance, so that the divider hardly loads it.
    const double Rt = 1000 * m_VoCtrl * m_VoCtrl / m_PoMin;
    const double k = m_Vref / m_VoCtrl;
    const double R1 = (1 - k) * Rt;
    const double R2 = k * Rt;
    const double Rp = R1 * R2 / (R1 + R2);
    m_Compensator.Reset();
    m_Compensator.m_type = 4;
    // With 5 V out and 5 W minimum, Rt is 5000, R1 and R2 are 2500 each and Rp is 1250, giving
    // 12512.5 ohms. At an Rp of 1000 or less the fixed 10000 is still at least ten times Rp.
    m_Compensator.m_R11 = Rp > 1000 ? Rp * 10 * 1.001 : 10000;
    m_Compensator.m_X3 = false;
    m_Compensator.m_aux = m_Vref;
    m_Compensator.m_digital = 0;
    m_Compensator.m_fs = 0;
    m_Compensator.m_bits = 0;
    m_Compensator.m_td = 0;
    // The PWM carrier: 1 V to 3 V, rising over 80 % of the period.
    m_Compensator.m_K1 = 3.0;
    m_Compensator.m_K2 = 1.0;
    m_Compensator.m_K3 = 0.8 * m_Ts;

    // Modulator gain: the carrier's slope, 2 V over 0.8·Ts, per switching period.
    const double g = 0.5 * (0.8 * m_Ts) * m_SwitchFreq;
    const double modulator[6] = {0, 0, g, 0, 0, 1.0};
    m_Modulator.SetParameters(23, 0, 6, modulator);
    m_Modulator.m_X3 = false;

    // Must come last, since it evaluates the sensor and modulator set up above.
    ChooseDesignPoint();
    return 1;
}

int CGenDatWiz::ChooseDesignPoint()
{
    const OperatingPoint op = Point();
    const double D = op.Duty(m_VinMin);
    // The inductance as the output filter sees it; topologies without a case keep m_Lreal. A boost
    // at D = 0.5 sees four times m_Lreal, which halves its resonance.
    double Leq = m_Lreal;
    switch (m_Topology) {
    case OperatingPoint::kBoost:
    case OperatingPoint::kBuckBoost: Leq = m_Lreal / ((1 - D) * (1 - D)); break;
    case OperatingPoint::kFlyback: Leq = (m_n / (1 - D)) * (m_n / (1 - D)) * m_Lreal; break;
    default: break;
    }
    // Well above the output filter's resonance, at most a tenth of the switching frequency.
    const double fc = std::min(0.1 * m_SwitchFreq, 4 / (2 * kPi * std::sqrt(Leq * m_C)));
    const double w = 2 * kPi * fc;
    std::complex<double> loop = m_Modulator.Evaluate(0, w) * m_Sensor.Evaluate(0, w);
    if (m_pPlant) loop *= m_pPlant->Evaluate(0, w);
    const double phi = std::atan2(loop.imag(), loop.real()) * 180 / kPi;
    double lower = 0, upper = 0;
    CalPhaseMarginRange(lower, upper, phi, 4);
    // Ten degrees short of what a Type 3 can reach, and never above 45 (nor undefined).
    m_PhM = upper - 10 < 45 ? upper - 10 : 45;
    m_Fc = fc;
    return 1;
}

OperatingPoint CGenDatWiz::Point() const
{
    OperatingPoint op;
    op.topology = m_Topology;
    // Vo takes the controlled output m_VoCtrl, while m_Vo goes to Vs.
    op.Vo = m_VoCtrl;
    op.Vs = m_Vo;
    op.Ts = m_Ts;
    op.fsw = m_SwitchFreq;
    op.n = m_n;
    op.n31 = m_n31;
    op.nf = m_nFlyback;
    op.n21 = m_n21;
    op.Rs = m_Rsnub;
    op.Rsel = m_SnubR;
    op.mode = m_CondMode;
    op.N1 = m_N1;
    op.N2 = m_N2;
    // The cast keeps the fraction of the turns ratio, and a design without primary turns gets 0
    // instead of a division by zero.
    op.r3 = m_FwN1 != 0 ? static_cast<double>(m_FwN3) / m_FwN1 : 0;
    op.Lm = m_Selector.m_FwLm;
    op.TrN1 = m_Selector.m_TrN1;
    op.TrN2 = m_Selector.m_TrN2;
    op.SnubRunit = m_SnubRunit;
    op.SnubRpar = m_SnubRpar;
    op.VinMin = m_VinMin;
    op.PoMax = m_PoMax;
    op.LUser = m_LUser;
    return op;
}

void CGenDatWiz::FillLossInputs(LossInputs& inputs) const
{
    LossDesignInputs& d = inputs.design;
    const CSeleAlgor& s = m_Selector;
    d.point = Point();
    d.L = m_L;
    d.Lreal = m_Lreal;
    d.fsw = m_SwitchFreq;
    d.RL = m_RL;
    d.rho = m_RhoT;
    d.mu0 = m_Mu0;
    d.mosfet = {m_Rds_on, m_Qg, m_Qgs, m_Qgd, m_Vplateau, m_Rdriver, m_RG_int, m_RG_ext, m_Vdd};
    // Same order as in lossDiode, but from the members TakeDiode filled, not from the selector.
    d.diode = {m_VFo, m_Rd, m_VFp, m_tfr, m_Qrr, m_trr};
    d.capacitorESR = s.m_CapESR;
    d.core = {s.m_CoreAe, s.m_CoreVe, s.m_Corelm, s.m_Corelw};
    d.material = {s.m_Kc, s.m_alfa, s.m_beta};
    d.inductor = {s.m_CoreN, m_CondD, m_CondStrands, m_CondDext};

    d.nFlyback = m_nFlyback;
    d.primary = {static_cast<double>(m_N1), m_Cond1D, m_Cond1Strands, m_Cond1Dext};
    d.secondary = {static_cast<double>(m_N2), m_Cond2D, m_Cond2Strands, m_Cond2Dext};
    d.R1 = m_R1;
    d.R2 = m_R2;
    // The selector's array counts from 0, so diode4 is element 3.
    d.diode4 = lossDiode(s.m_Diode[3]);
    d.snubberR = m_SnubR;
    d.snubberESR = m_SnubESR;

    d.n21 = m_n21;
    // Taken from m_n31Fw, unlike the n31 inside d.point, which comes from m_n31.
    d.n31 = m_n31Fw;
    d.trCore = {s.m_TrAe, s.m_TrVe, s.m_Trlm, s.m_Trlw};
    d.trMaterial = {s.m_FwKc, s.m_Fwalfa, s.m_Fwbeta};
    d.fwPrimary = {static_cast<double>(m_FwN1), m_FwD1, m_FwStrands1, m_FwDext1};
    d.fwSecondary = {static_cast<double>(m_FwN2), m_FwD2, m_FwStrands2, m_FwDext2};
    d.fwReset = {static_cast<double>(m_FwN3), m_FwD3, m_FwStrands3, m_FwDext3};
    d.diode3 = lossDiode(s.m_Diode[2]);
    d.diode2 = lossDiode(s.m_Diode[1]);
    // An empty name marks the slot as having no diode; the values in diode2 are copied either way.
    d.hasDiode2 = !s.m_Diode[1].Name.IsEmpty();
}

void CGenDatWiz::TakeMosfet(const CMosfet& m)
{
    m_strMosfetSel = m.Name;
    m_Rds_on = m.Rds_on;
    m_Qg = m.Qg;
    m_Qgs = m.Qgs;
    m_Qgd = m.Qgd;
    m_Vplateau = m.Vplateau;
    m_Rdriver = m.Rdriver;
    m_RG_int = m.RG_int;
    m_RG_ext = m.RG_ext;
    m_Vdd = m.Vdd;
}

void CGenDatWiz::TakeDiode(const CDiode& d)
{
    m_strDiodeSel = d.Name;
    m_VFo = d.VFo;
    m_Rd = d.Rd;
    m_VFp = d.VFp;
    m_tfr = d.tfr;
    m_Qrr = d.Qrr;
    m_trr = d.trr;
}
