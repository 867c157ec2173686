// The loss terms of the semiconductors, the output capacitor, the divider and the snubber, and the
// input power.
#include "powerstage/Losses.h"

#include <cmath>

namespace {

bool IsFlyback(int topology) { return topology == OperatingPoint::kFlyback; }
bool IsForward(int topology) { return topology == OperatingPoint::kForward; }

// Conduction loss of a diode: threshold times average current plus resistance times RMS².
double DiodeConduction(const LossDiode& d, double average, double rms)
{
    return average * d.VFo + rms * rms * d.Rd;
}

} // namespace

int CLosses::ComputeTerms(const LossInputs& in)
{
    const LossDesignInputs& des = in.design;
    const OperatingPoint& op = des.point;
    const double V = m_VinLoss, P = m_PoLoss, L = des.L, fsw = des.fsw;
    const bool dcm = m_DCM != 0;

    m_PD4Cond = m_PD4Switch = m_PSnubR = m_PSnubC = 0;
    m_PD3Cond = m_PD3Switch = m_PD2Cond = m_PD2Switch = 0;
    m_PTrCore = m_PTrCopper = 0;

    const double isw = dcm ? op.SwitchRmsDCM(V, P, L) : op.SwitchRms(V, P, L);
    m_PswCond = des.mosfet.Rds_on * isw * isw;
    m_PswSwitch = SwitchingLoss(in, V, P);
    m_PswGate = des.mosfet.Vdd * fsw * des.mosfet.Qg;

    const double id = dcm ? op.DiodeRmsDCM(V, P, L) : op.DiodeRms(V, P, L);
    m_PdCond = DiodeConduction(des.diode, op.DiodeAvg(V, P), id);
    // A discontinuous stage turns the diode off at zero current: no recovery charge.
    const double recovery = dcm ? 0 : des.diode.Qrr * fsw * std::fabs(op.DiodeReverseVoltage(V));
    m_PdSwitch = recovery + op.InductorMax(V, P, L) * fsw * 0.5 * des.diode.tfr * des.diode.VFp;

    if (!ExtraDiodeLosses(in, V, P)) return 0;

    const double ic = dcm ? op.CapacitorRmsDCM(V, P, L) : op.CapacitorRms(V, P, L);
    m_PCap = ic * ic * des.capacitorESR / in.document.nCapacitors;

    InductorLosses(in, V, P);
    if (IsForward(m_Topology)) {
        m_PTrCopper = ForwardWindingLoss(in, V, P);
        m_PTrCore = ForwardCoreLoss(in, V, P);
    }

    const double divider = in.document.Ra + in.document.Rb;
    m_PDivider = divider > 0 ? m_PlantVo * m_PlantVo / divider : 0;

    if (IsFlyback(m_Topology)) {
        m_PSnubR = op.SnubberResistorPower(m_VinMin, m_PoMax, L, des.snubberR);
        const double is = op.SnubberRms(V, P, L);
        m_PSnubC = is * is * des.snubberESR;
    }

    // The stage delivers the losses point's power; the input adds every loss to it.
    m_Pin = m_PoLoss + m_PswCond + m_PswSwitch + m_PswGate + m_PdCond + m_PdSwitch + m_PLcore + m_PLcopper +
            m_PCap + m_PDivider;
    if (IsFlyback(m_Topology)) m_Pin += m_PD4Cond + m_PD4Switch + m_PSnubR + m_PSnubC;
    if (IsForward(m_Topology)) m_Pin += m_PD3Cond + m_PD3Switch + m_PD2Cond + m_PD2Switch + m_PTrCore + m_PTrCopper;
    return 1;
}

double CLosses::SwitchingLoss(const LossInputs& in, double V, double P) const
{
    const LossDesignInputs& des = in.design;
    const OperatingPoint& op = des.point;
    const LossMosfet& m = des.mosfet;
    const double L = des.L, fsw = des.fsw;
    const bool dcm = m_DCM != 0;
    const bool isolated = IsFlyback(m_Topology) || IsForward(m_Topology);
    // The forward's switch carries the output inductor's current reflected to the primary.
    const double reflect = IsForward(m_Topology) ? static_cast<double>(m_N2fw) / m_N1fw : 1;

    // Gate charge through the gate resistance: the drive current is the plateau voltage (turn-off)
    // or the driver's headroom above it (turn-on) over Rg, and Qs is the charge of the transition.
    const double rg = m.RG_int + m.Rdriver + m.RG_ext;
    const double qs = m.Qgs / 2 + m.Qgd;
    const double ioff = (dcm ? op.PeakDCM(V, P, L) : op.InductorMax(V, P, L)) * reflect;
    const double vx = isolated ? op.SwitchPeakVoltage(V, P, m_PlantL) : op.SwitchOffVoltage(V);
    const double turnOff = rg * qs / m.Vplateau * (fsw / 2) * ioff * vx;
    if (dcm) return turnOff; // the current starts from zero: no turn-on loss
    const double ion = op.InductorMin(V, P, L) * reflect;
    const double vy = isolated ? op.SwitchNominalVoltage(V) : op.SwitchOffVoltage(V);
    return turnOff + rg * qs / (m.Vdd - m.Vplateau) * (fsw / 2) * ion * vy;
}

int CLosses::ExtraDiodeLosses(const LossInputs& in, double V, double P)
{
    const LossDesignInputs& des = in.design;
    const OperatingPoint& op = des.point;
    const double L = des.L, fsw = des.fsw;
    const bool dcm = m_DCM != 0;
    if (IsFlyback(m_Topology)) {
        const LossDiode& d4 = des.diode4;
        const double i = dcm ? op.SnubberDiodeRmsDCM(V, P, L) : op.SnubberDiodeRms(V, P, L);
        m_PD4Cond = DiodeConduction(d4, op.SnubberDiodeAvg(V, P, L), i);
        const double ipk = dcm ? op.PeakDCM(V, P, L) : op.InductorMax(V, P, L);
        m_PD4Switch = fsw * 0.5 * d4.tfr * d4.VFp * ipk;
        return 1;
    }
    if (!IsForward(m_Topology)) return 1;
    if (!des.hasDiode2) return 0;
    const LossDiode& d3 = des.diode3;
    const double i3 = dcm ? op.Diode3RmsDCM(V, P, L) : op.Diode3Rms(V);
    m_PD3Cond = DiodeConduction(d3, op.Diode3Avg(V), i3);
    // The reset diode takes the magnetizing current at the end of the on time.
    const double ir = dcm ? 0 : op.Duty(V) * V * m_PlantTs / (L * op.n31);
    m_PD3Switch = fsw * 0.5 * d3.tfr * d3.VFp * ir;
    const LossDiode& d2 = des.diode2;
    const double i2 = dcm ? op.Diode2RmsDCM(V, P, L) : op.Diode2Rms(V, P, L);
    m_PD2Cond = DiodeConduction(d2, op.Diode2Avg(V, P), i2);
    m_PD2Switch = dcm ? 0
                      : fsw * 0.5 * d2.tfr * d2.VFp * op.InductorMin(V, P, L) +
                            d2.Qrr * fsw * std::fabs(op.Diode2ReverseVoltage(V));
    return 1;
}
