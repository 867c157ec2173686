// CConverterEntityWithoutRi: the impedances and the matrices M0..M29 of the current-loop model at
// one complex frequency. Products are formed left to right as the formulas read; a matrix that the
// present filter does not use keeps its last contents.
#include "blocks/ConverterEntityMatrixKit.h"
#include "blocks/ConverterEntityWithoutRi.h"

#include <cmath>

using namespace three_phase;

// The inputs are those the operating point read: a sweep reads the blocks once, not at every point.
// The responses of sensors and compensators are still asked of the blocks at each s.
void CConverterEntityWithoutRi::SetEvaluationPoint(Complex s)
{
    const ThreePhaseInputs& in = m_in;
    const Complex x = -s * in.loop.currentSensorDelay;
    m_Dly = std::exp(x.real()) * Complex(std::cos(x.imag()), std::sin(x.imag()));
    m_ZL1 = s * in.L1 + in.RL1;
    m_ZL2 = s * in.L2 + in.RL2;
    m_ZCf = 1.0 / (s * in.Cf);
    const Complex zcfb = in.Rcf + m_ZCf;
    m_Zsh = zcfb;
    if (in.filterLCLPassive) {
        m_ZCd = 1.0 / (s * in.Cd);
        const Complex zd = in.Rd + m_ZCd;
        m_Ysh = (zcfb + zd) / (zcfb * zd);
        m_Zsh = 1.0 / m_Ysh;
    }
    m_ZC = in.Rc + 1.0 / (s * in.C);
    const bool resistive = in.loadR || in.loadCPL;
    m_Zo = resistive ? m_ZC * in.Rload / (m_ZC + in.Rload) : m_ZC;
    // Zo·LoadFactor is ZC, the capacitor alone, for every load: with the constant-power load Rload
    // is already negative, so the same quotient serves it.
    m_loadFactor = resistive ? (m_ZC + in.Rload) / in.Rload : Complex(1.0, 0.0);

    m_hiDq = DqMatrix(in.loop.currentSensor, s, in.w);
    if (in.filterL)
        CalcMatricesL(in, s, m_hiDq);
    else
        CalcMatricesLCL(in, s, m_hiDq);
}

void CConverterEntityWithoutRi::CalcMatricesL(const ThreePhaseInputs& in, Complex s, const Matrix& hiDq)
{
    const OperatingPoint& o = m_op;
    const double w = in.w;
    const double vp = in.loop.carrierPeak;
    const Complex wL = w * in.L;
    const Complex zlg = s * in.L + in.RL;
    const Complex g = 2.0 * vp * m_Dly / o.VosRef;
    const Complex b = 2.0 * vp * m_Dly * in.Hv(s) / (o.VosRef * o.VosRef);
    const Complex dc = 0.75 / vp * m_Zo;
    auto& M = m_M;

    M[0] = Square(zlg, -wL, wL, zlg);
    M[1] = Column(o.Dd / (2.0 * vp), o.Dq / (2.0 * vp));
    M[2] = Diagonal(in.Vo / (2.0 * vp));
    M[3] = in.dq ? Column(b * (o.Ud - wL * o.IqS), b * (o.Uq + wL * o.IdS)) : Column(b * o.Ud, b * o.Uq);
    if (in.dq) {
        const Complex q = 2.0 * vp * m_Dly * w * in.L / o.VosRef;
        M[4] = Square(0.0, q, -q, 0.0);
    } else {
        M[4] = Zero(2, 2);
    }
    M[5] = Diagonal(g);
    M[6] = Row(dc * o.Id, dc * o.Iq);
    M[7] = Row(dc * o.Dd, dc * o.Dq);
    M[8] = in.dq ? Row(dc * o.I1d, dc * o.I1q) : Zero(2, 2);
    M[15] = OneMinus(M[6] * M[3]);
    M[16] = M[7] + M[6] * M[4] * hiDq;
    M[17] = M[6] * M[5];
    const Matrix coupling = (M[1] + M[2] * M[3]) * (1.0 / M[15](0, 0));
    M[18] = M[0] + M[2] * M[4] * hiDq + coupling * M[16];
    M[19] = M[2] * M[5] + coupling * M[17];
}

void CConverterEntityWithoutRi::CalcMatricesLCL(const ThreePhaseInputs& in, Complex s, const Matrix& hiDq)
{
    const OperatingPoint& o = m_op;
    const double w = in.w;
    const double vp = in.loop.carrierPeak;
    const Complex wL1 = w * in.L1, wL2 = w * in.L2;
    const Complex g = 2.0 * vp * m_Dly / o.VosRef;
    const Complex b = 2.0 * vp * m_Dly * in.Hv(s) / (o.VosRef * o.VosRef);
    const Complex dc = 0.75 / vp * m_Zo;
    const Complex zsh = m_Zsh;
    auto& M = m_M;

    M[0] = Square(m_ZL2 + zsh, -wL2, wL2, m_ZL2 + zsh);
    M[1] = Diagonal(zsh);
    const Complex zcfb = in.Rcf + m_ZCf;
    const Complex k = in.filterLCLPassive ? w * in.Cf * m_ZCf / (m_Ysh * zcfb) : w * in.Cf * m_ZCf;
    M[2] = Square(0.0, k, -k, 0.0);
    M[3] = Square(m_ZL1 + zsh, -wL1, wL1, m_ZL1 + zsh);
    M[4] = Diagonal(in.Vo / (2.0 * vp));
    M[5] = Column(o.Dd / (2.0 * vp), o.Dq / (2.0 * vp));
    if (in.filterLCLPassive) {
        const Complex zd = in.Rd + m_ZCd;
        const Complex yc = (zcfb + zd) / (zd * m_ZCf);
        const Complex c = w * in.Cf * (in.Rcf + zd) / zd;
        M[6] = Square(yc, -c, c, yc);
    } else {
        const Complex c = w * in.Cf;
        M[6] = Square(1.0 / m_ZCf, -c, c, 1.0 / m_ZCf);
    }
    M[7] = Zero(2, 2);
    M[8] = Row(dc * o.I1d, dc * o.I1q);

    M[9] = Row(dc * o.Dd, dc * o.Dq);
    Complex q1 = o.Ud + in.Kd * o.IcDS, q2 = o.Uq + in.Kd * o.IcQS;
    if (in.dq) {
        q1 = q1 - wL2 * o.IqS - wL1 * o.I1qS;
        q2 = q2 + wL1 * o.I1dS + wL2 * o.IdS;
    }
    M[10] = Column(b * q1, b * q2);
    M[11] = Diagonal(g);
    if (in.dq) {
        const Complex q = 2.0 * vp * m_Dly * in.L2 * w / o.VosRef;
        const Complex q_1 = 2.0 * vp * m_Dly * in.L1 * w / o.VosRef;
        M[12] = Square(0.0, q, -q, 0.0);
        M[13] = Square(0.0, q_1, -q_1, 0.0);
    } else {
        M[12] = Zero(2, 2);
        M[13] = Zero(2, 2);
    }
    M[14] = Diagonal(2.0 * vp * m_Dly * in.Kd / o.VosRef);

    M[15] = M[3] + M[4] * M[13] * hiDq + M[4] * M[14] * hiDq;
    M[16] = (M[1] - M[4] * M[12] * hiDq) + M[4] * M[14] * hiDq;
    M[17] = M[2] + M[4] * M[14] * hiDq * M[7];
    M[18] = M[5] + M[4] * M[10];
    M[19] = M[4] * M[11];

    M[20] = OneMinus(M[8] * M[10]);
    M[21] = M[8] * M[11];
    M[22] = M[8] * M[12] * hiDq - M[8] * M[14] * hiDq;
    M[23] = M[9] + M[8] * M[13] * hiDq + M[8] * M[14] * hiDq;
    M[24] = M[8] * M[14] * hiDq * M[7];
    // Each inverse is the same wherever a formula names it, so it is formed once.
    const Matrix m20i = M[20].Inverse();
    const Matrix m6i = M[6].Inverse();
    const Matrix damping = (M[17] + M[18] * m20i * M[24]) * m6i;
    M[25] = M[15] + M[18] * m20i * M[23] + damping;
    M[26] = (M[16] - M[18] * m20i * M[22]) + damping;
    M[27] = M[19] + M[18] * m20i * M[21];
    const Matrix m25i = M[25].Inverse();
    const Matrix coupled = M[1] + M[2] * m6i;
    M[28] = (M[0] + M[2] * m6i) - coupled * m25i * M[26];
    M[29] = coupled * m25i * M[27];
}
