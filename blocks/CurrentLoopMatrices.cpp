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
    m_Dly = ModulatorPath(s);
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

    m_hiDqFixed = DqFixed(in.loop.currentSensor, s, in.w);
    Store(m_hiDq, m_hiDqFixed);
    m_hv = in.Hv(s);
    m_lclPlantFormed = false;
    if (in.filterL)
        CalcMatricesL(in, s, m_hiDq);
    else
        CalcMatricesLCL(in, m_hiDqFixed);
}

// A digital loop's modulator path is the filter's sampled path over its continuous one: that takes
// the hold and the period of computation exactly, where a fixed delay of one and a half periods
// would misplace an LCL filter's resonance near half the sampling frequency. An analog loop's has
// no delay (Td = 0).
Complex CConverterEntityWithoutRi::ModulatorPath(Complex s)
{
    if (m_sampled.Valid()) return m_sampled.HoldAndDelay(s);
    const Complex x = -s * m_in.loop.currentSensorDelay;
    return std::exp(x.real()) * Complex(std::cos(x.imag()), std::sin(x.imag()));
}

const Fixed22& CConverterEntityWithoutRi::GetLclPlantMatrix()
{
    if (!m_lclPlantFormed) {
        m_lclPlant = Inverse(m_lcl.m28) * m_lcl.m29;
        m_lclPlantFormed = true;
    }
    return m_lclPlant;
}

void CConverterEntityWithoutRi::CalcMatricesL(const ThreePhaseInputs& in, Complex s, const Matrix& hiDq)
{
    const OperatingPoint& o = m_op;
    const double w = in.w;
    const double vp = in.loop.carrierPeak;
    const Complex wL = w * in.L;
    const Complex zlg = s * in.L + in.RL;
    const Complex g = 2.0 * vp * m_Dly / o.VosRef;
    const Complex b = 2.0 * vp * m_Dly * m_hv / (o.VosRef * o.VosRef);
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

// The matrices of the LCL filters at s, with the products that the voltage-loop and closed-loop
// models use as well formed once; each is the same product, in the same order, wherever a formula
// names it.
void CConverterEntityWithoutRi::CalcMatricesLCL(const ThreePhaseInputs& in, const Fixed22& hiDq)
{
    const OperatingPoint& o = m_op;
    const double w = in.w;
    const double vp = in.loop.carrierPeak;
    const Complex wL1 = w * in.L1, wL2 = w * in.L2;
    const Complex g = 2.0 * vp * m_Dly / o.VosRef;
    const Complex b = 2.0 * vp * m_Dly * m_hv / (o.VosRef * o.VosRef);
    const Complex dc = 0.75 / vp * m_Zo;
    const Complex zsh = m_Zsh;
    LclPoint& p = m_lcl;

    p.m0 = FixedSquare(m_ZL2 + zsh, -wL2, wL2, m_ZL2 + zsh);
    p.m1 = FixedDiagonal(zsh);
    const Complex zcfb = in.Rcf + m_ZCf;
    const Complex k = in.filterLCLPassive ? w * in.Cf * m_ZCf / (m_Ysh * zcfb) : w * in.Cf * m_ZCf;
    p.m2 = FixedSquare(0.0, k, -k, 0.0);
    p.m3 = FixedSquare(m_ZL1 + zsh, -wL1, wL1, m_ZL1 + zsh);
    p.m4 = FixedDiagonal(in.Vo / (2.0 * vp));
    p.m5 = FixedColumn(o.Dd / (2.0 * vp), o.Dq / (2.0 * vp));
    if (in.filterLCLPassive) {
        const Complex zd = in.Rd + m_ZCd;
        const Complex yc = (zcfb + zd) / (zd * m_ZCf);
        const Complex c = w * in.Cf * (in.Rcf + zd) / zd;
        p.m6 = FixedSquare(yc, -c, c, yc);
    } else {
        const Complex c = w * in.Cf;
        p.m6 = FixedSquare(1.0 / m_ZCf, -c, c, 1.0 / m_ZCf);
    }
    p.m7 = Fixed22();
    p.m8 = FixedRow(dc * o.I1d, dc * o.I1q);

    p.m9 = FixedRow(dc * o.Dd, dc * o.Dq);
    Complex q1 = o.Ud + in.Kd * o.IcDS, q2 = o.Uq + in.Kd * o.IcQS;
    if (in.dq) {
        q1 = q1 - wL2 * o.IqS - wL1 * o.I1qS;
        q2 = q2 + wL1 * o.I1dS + wL2 * o.IdS;
    }
    p.m10 = FixedColumn(b * q1, b * q2);
    p.m11 = FixedDiagonal(g);
    if (in.dq) {
        const Complex q = 2.0 * vp * m_Dly * in.L2 * w / o.VosRef;
        const Complex q_1 = 2.0 * vp * m_Dly * in.L1 * w / o.VosRef;
        p.m12 = FixedSquare(0.0, q, -q, 0.0);
        p.m13 = FixedSquare(0.0, q_1, -q_1, 0.0);
    } else {
        p.m12 = Fixed22();
        p.m13 = Fixed22();
    }
    p.m14 = FixedDiagonal(2.0 * vp * m_Dly * in.Kd / o.VosRef);

    const Fixed22 m4m14h = p.m4 * p.m14 * hiDq;
    p.m15 = p.m3 + p.m4 * p.m13 * hiDq + m4m14h;
    p.m16 = (p.m1 - p.m4 * p.m12 * hiDq) + m4m14h;
    p.m17 = p.m2 + m4m14h * p.m7;
    p.m18 = p.m5 + p.m4 * p.m10;
    p.m19 = p.m4 * p.m11;

    p.m8m10 = p.m8 * p.m10;
    p.m8m12h = p.m8 * p.m12 * hiDq;
    p.m8m13h = p.m8 * p.m13 * hiDq;
    p.m8m14h = p.m8 * p.m14 * hiDq;
    p.m20 = OneMinus(p.m8m10);
    p.m21 = p.m8 * p.m11;
    p.m22 = p.m8m12h - p.m8m14h;
    p.m23 = p.m9 + p.m8m13h + p.m8m14h;
    p.m24 = p.m8m14h * p.m7;
    p.m20i = Inverse(p.m20);
    p.m6i = Inverse(p.m6);
    p.m18m20i = p.m18 * p.m20i;
    const Fixed22 damping = (p.m17 + p.m18m20i * p.m24) * p.m6i;
    p.m25 = p.m15 + p.m18m20i * p.m23 + damping;
    p.m26 = (p.m16 - p.m18m20i * p.m22) + damping;
    p.m27 = p.m19 + p.m18m20i * p.m21;
    const Fixed22 m25i = Inverse(p.m25);
    p.shunt = p.m2 * p.m6i;
    p.coupled = p.m1 + p.shunt;
    p.m0shunt = p.m0 + p.shunt;
    const Fixed22 coupledM25i = p.coupled * m25i;
    p.m28 = p.m0shunt - coupledM25i * p.m26;
    p.m29 = coupledM25i * p.m27;

    StoreFrom(m_M, 0,
              p.m0, p.m1, p.m2, p.m3, p.m4, p.m5, p.m6, p.m7, p.m8, p.m9, p.m10, p.m11, p.m12, p.m13, p.m14, p.m15,
              p.m16, p.m17, p.m18, p.m19, p.m20, p.m21, p.m22, p.m23, p.m24, p.m25, p.m26, p.m27, p.m28, p.m29);
}
