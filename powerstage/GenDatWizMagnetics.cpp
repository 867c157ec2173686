// The magnetic and clamping parts of the isolated topologies: the flyback RCD snubber, the forward
// transformer and the DC resistance of a winding.
#include "powerstage/GenDatWiz.h"

#include "powerstage/OperatingPoint.h"
#include "platform/base/Services.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Snubber capacitor: its voltage may move 5 % of the clamp voltage in one period.
constexpr double kSnubberRippleShare = 0.05;
// Resistors of a snubber set, at most. A resistance limit that needs more (a tiny or an unusable
// limit) means the snubber cannot be built from standard parts.
constexpr int kMaxParallelResistors = 1000;

const char* const kNoSnubber = "It wasn't possible to design the snubber with the specified conditions";

} // namespace

int CGenDatWiz::SnubberResistanceLimit()
{
    if (m_Topology != OperatingPoint::kFlyback) return 0;
    const OperatingPoint op = Point();
    const double L = m_L;
    const double Vr = m_Vo / m_nFlyback; // output voltage reflected to the primary
    m_Vclamp = (Vr + m_VinMax) * m_SnubCoef;
    // The resistor must keep the clamp voltage below m_Vclamp at every input voltage and power:
    // the smallest resistance over the range decides.
    double Rmin = std::numeric_limits<double>::infinity();
    const double dV = (m_VinMax - m_VinMin) / 99, dP = (m_PoMax - m_PoMin) / 99;
    const double leakage = (L / 100) * m_SwitchFreq;
    for (int i = 0; i < 100; ++i) {
        const double Vin = m_VinMin + i * dV;
        const double a = 2 * (m_Vclamp - Vin) - Vr;
        const double num = a * a - Vr * Vr;
        for (int j = 0; j < 100; ++j) {
            const double Ipk = op.FlybackPeak(Vin, m_PoMin + j * dP, L);
            const double R = num / (2 * Ipk * Ipk * leakage);
            if (R < Rmin) Rmin = R;
        }
    }
    m_Rsnub = Rmin;
    return 1;
}

double CGenDatWiz::SnubberStandardValue(double Rs, int parallel)
{
    static const double kMantissas[] = {1, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.1, 5.6, 6.8, 8.2};
    for (int p = 6; p >= 0; --p) {
        const double decade = std::pow(10.0, p);
        for (int m = 12; m >= 0; --m) {
            const double t = kMantissas[m] * decade;
            if (t * 1.05 / parallel <= Rs) return t;
        }
    }
    return 0;
}

void CGenDatWiz::DesignSnubber()
{
    const double Rs = m_Rsnub;
    if (!(Rs > 0 && std::isfinite(Rs))) {
        AfxMessageBox(kNoSnubber, MB_OK);
        return;
    }
    const OperatingPoint op = Point();
    const double L = m_LUser, fsw = m_SwitchFreq;
    const double Vc0 = op.ClampVoltage(m_VinMin, m_PoMax, L, Rs);
    // As many resistors of the largest rating as the power at the limit resistance needs.
    const double start = std::floor((Vc0 * Vc0 / Rs) / m_ResPower[m_nResPower - 1]);
    for (int u = start > 1 ? static_cast<int>(std::min(start, kMaxParallelResistors + 1.0)) : 1;
         u <= kMaxParallelResistors; ++u) {
        const double t = SnubberStandardValue(Rs, u);
        const double Rt = t / u;
        for (int r = 0; r < m_nResPower; ++r) {
            const double w = m_ResPower[r];
            const double Vc = op.ClampVoltage(m_VinMin, m_PoMax, L, Rt);
            if (!(Vc * Vc / Rt <= w * u)) continue;
            m_SnubR = Rt;
            m_SnubRunit = t;
            m_SnubRpar = u;
            m_SnubPower = w;
            m_SnubC = 1 / (Rt * fsw * kSnubberRippleShare);
            m_SnubPloss = Point().SnubberRms(m_VinMax, m_PoMax, m_LUser);

            CSeleAlgor& s = m_Selector;
            s.m_SnubC = m_SnubC;
            s.m_SnubI = m_SnubPloss;
            s.m_SnubV = Vc;
            // No snubber capacitor is ever named: it is always chosen from its ratings.
            CString message;
            if (s.SelectSnubberCapacitor(0, CString(), 0, &message)) {
                m_strSnubCap = s.m_SnubName;
                m_SnubCr = s.m_SnubCr;
                m_SnubESR = s.m_SnubESR;
                m_SnubVr = s.m_SnubVr;
                m_SnubIr = s.m_SnubIr;
                m_SnubParallel = s.m_SnubParallel;
                m_SnubCtotal = s.m_SnubCtotal;
                m_SnubESReq = s.m_SnubESReq;
            } else if (!message.IsEmpty()) {
                AfxMessageBox(message, MB_OK);
            }
            return;
        }
    }
    AfxMessageBox(kNoSnubber, MB_OK);
}

int CGenDatWiz::DesignForwardTransformer()
{
    CSeleAlgor& s = m_Selector;
    CString message;
    const double LU = m_LUser, n = m_n, n31 = m_n31, fsw = m_SwitchFreq;
    const auto fail = [&]() {
        if (!message.IsEmpty()) AfxMessageBox(message, MB_OK);
        return 0;
    };

    // 1-3. Primary and secondary conductors: the primary carries the switch current, a ramp of the
    // inductor's ripple reflected by n.
    {
        const OperatingPoint op = Point();
        double I1 = 0;
        for (double V : {m_VinMax, m_VinMin}) {
            const double x = n * op.Ripple(V, LU) / op.InductorAvg(V, m_PoMax);
            I1 = std::max(I1, op.SwitchAvg(V, m_PoMax) * std::sqrt(1 + x * x / 12));
        }
        s.m_Winding[0].I = I1;
    }
    if (!s.SelectConductor_1_delTrafo(&message)) return fail();
    const SeleWinding& w1 = s.m_Winding[0];
    m_strFwCond1 = w1.Name;
    m_FwStrands1 = w1.n_c, m_FwD1 = w1.D, m_FwDext1 = w1.D_ext;
    m_FwA1 = kPi * m_FwDext1 * m_FwDext1 / 4;
    s.m_Winding[1].I = s.m_Winding[0].I / n;
    if (!s.SelectConductor_2_delTrafo(&message)) return fail();
    const SeleWinding& w2 = s.m_Winding[1];
    m_strFwCond2 = w2.Name;
    m_FwStrands2 = w2.n_c, m_FwD2 = w2.D, m_FwDext2 = w2.D_ext;
    m_FwA2 = kPi * m_FwDext2 * m_FwDext2 / 4;

    // 4-5. Core.
    s.m_TrLm = m_L;
    s.m_TrIpk = s.m_LIpeak;
    s.m_TrBmax = s.m_Bsat;
    s.m_TrA1 = m_FwA1;
    s.m_TrA2 = m_FwA2;
    s.m_TrRatio = n;
    s.m_Trn31 = n31;
    s.m_TrVo = m_Vo;
    s.m_TrVin = m_VinMin;
    s.m_TrPo = m_PoMin;
    s.m_TrT = 1 / fsw;
    s.m_Temp = m_WindingTemp;
    s.m_FwD1 = m_FwD1, s.m_FwD_ext1 = m_FwDext1, s.m_Fwn_c1 = m_FwStrands1, s.m_FwA1 = m_FwA1;
    s.m_FwD2 = m_FwD2, s.m_FwD_ext2 = m_FwDext2, s.m_Fwn_c2 = m_FwStrands2, s.m_FwA2 = m_FwA2;
    s.m_FwFsw = fsw;
    s.m_FwRatio = n;
    s.m_Fwn31 = n31;
    s.m_Fsw = fsw;
    if (!s.SelectCoreGeometry_delTrafo_Forward(&message)) return fail();
    m_FwFill = s.m_FwFill;
    m_FwN1 = s.m_FwN1;
    m_FwN2 = s.m_FwN2;
    m_FwN3 = s.m_FwN3;
    m_FwLm = m_Lm = s.m_FwLm;

    // 6. Reset winding: it returns the magnetizing current of the on-time, a ramp of D/n31 of the
    // period.
    const double D = Point().Duty(m_VinMin);
    s.m_Winding[2].I = std::sqrt(n31 * D / 3) * m_VinMin * D * m_Ts / (m_FwLm * n31);
    if (!s.SelectConductor_3_delTrafo(&message)) return fail();
    const SeleWinding& w3 = s.m_Winding[2];
    m_FwStrands3 = w3.n_c, m_FwD3 = w3.D, m_FwDext3 = w3.D_ext;
    m_FwA3 = kPi * m_FwDext3 * m_FwDext3 / 4;
    return 1;
}

double CGenDatWiz::WindingResistance(double N, double MLT, double d, double strands)
{
    // Copper's resistivity grows linearly with temperature from its value at 20 °C.
    const double k = 1 / m_AlphaCu - (20 - m_WindingTemp);
    if (k == 0) return -1;
    m_RhoT = (1 - (20 - m_WindingTemp) / k) * m_Rho20 * 1e-6;
    return N * MLT * m_RhoT / (kPi * d * d / 4 * strands);
}
