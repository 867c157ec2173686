#include "blocks/ConverterEntity.h"

#include "blocks/Converter.h"
#include "blocks/ConverterEntityMatrixKit.h"
#include "blocks/ConverterEntityWithoutRi.h"
#include "blocks/ConverterEntityWithoutRv.h"

using namespace three_phase;

namespace {

constexpr int kCurvesChanged = 62;
enum Curve { kGvvd = 13, kGvvq = 14, kZidd = 15, kZiqq = 16, kZo = 17 };

} // namespace

CConverterEntity::CConverterEntity(CConverter* owner, int type) : CEntity(type, owner)
{
    for (int id : {0, 1, 2}) Observe(0, id, {kCurvesChanged});
    Observe(6, 34, {kCurvesChanged});  // phase-locked loop
    Observe(5, 32, {kCurvesChanged});  // output voltage sensor
    Observe(9, 46, {kCurvesChanged});  // current-loop power stage
    Observe(11, 54, {kCurvesChanged}); // voltage-loop power stage
    Observe(12, 59, {kCurvesChanged}); // voltage compensator
}

std::vector<int> CConverterEntity::GetCurveIds() { return {kGvvd, kGvvq, kZidd, kZiqq, kZo}; }

bool CConverterEntity::HasCurves(int functionId)
{
    // The dq audiosusceptibilities need the dq frame of the control.
    if (functionId == kGvvd || functionId == kGvvq) return !GetOwner() || GetOwner()->IsDqControl();
    return true;
}

bool CConverterEntity::IsCompensatorLike() { return true; }

void CConverterEntity::BeginEvaluation()
{
    if (GetOwner()) GetOwner()->CalcVoltageLoopOperatingPoint();
}

CConverterEntity::Matrix CConverterEntity::GetKvDq(Complex s)
{
    return GetOwner() ? KvDq(ReadThreePhaseInputs(*GetOwner()), s) : Zero(2, 1);
}

CConverterEntity::Matrix CConverterEntity::KvDq(const ThreePhaseInputs& in, Complex s)
{
    CConverter& c = *GetOwner();
    const Complex cvhv = in.Cv(s) * in.Hv(s);
    Matrix k = Zero(2, 1);
    if (in.dq) {
        if (in.synchNone || in.alignD)
            k(0, 0) = cvhv;
        else if (in.alignQ)
            k(1, 0) = cvhv;
        return k;
    }
    const Complex esd = c.GetEsd(), esq = c.GetEsq();
    const Complex sum = esd * esd + esq * esq;
    k(0, 0) = (esd / sum) * (2.0 / 3.0) * in.Cv(s) * in.Hv(s);
    k(1, 0) = (esq / sum) * (2.0 / 3.0) * in.Cv(s) * in.Hv(s);
    return k;
}

void CConverterEntity::SetEvaluationPoint(Complex s)
{
    if (!GetOwner()) return;
    m_yin.reset();
    m_gvv.reset();
    CConverter& c = *GetOwner();
    c.CalcVoltageLoopMatrices(s);
    const CurrentLoopMatrices M(c);
    const ThreePhaseInputs& in = c.GetCurrentLoopInputs();
    const Matrix W = CConverterEntityWithoutRv::CiDq(in, s);
    const Matrix& H = c.GetHiDqAtPoint();
    const Matrix G = CConverterEntityWithoutRi::DqMatrix(in.loop.gridSensor, s, in.w);
    const Matrix K = KvDq(in, s);
    const Complex F = c.GetLoadFactor();
    const bool dq = in.dq;
    auto& X = m_X;

    if (in.filterL) {
        X[0] = OneMinus(M[6] * M[3]) - M[6] * M[5] * W * K;
        X[1] = M[7] + M[6] * M[4] * H + M[6] * M[5] * W * H;
        // The DC link with a load-current disturbance: 1 − F·(M6·M3) − F·(M6·M5·W·K), and the
        // current terms scaled the same way.
        const Matrix dcLink = (M[6] * M[3]) * (-F) - (M[6] * M[5] * W * K) * F + Complex(1.0, 0.0);
        const Matrix dcCurrent = (M[6] * M[4] * H) * F + (M[6] * M[5] * W * H) * F + M[7] * F;
        // The grid side: its current and voltage-deviation terms.
        const Matrix grid = M[0] + M[2] * M[4] * H + M[2] * M[5] * W * H;
        const Matrix gridVo = M[1] + M[2] * M[3] + M[2] * M[5] * W * K;
        if (dq) {
            X[2] = grid;
            X[3] = gridVo;
            X[4] = dcLink;
            X[5] = dcCurrent;
            X[6] = Scalar(c.GetZo() * F);
            X[7] = X[4] + X[5] * X[2].Inverse() * X[3];
        } else {
            // The grid-voltage feed-forward through the sensed grid voltage.
            X[2] = M[6] * M[5] * W * M[8] * G;
            X[3] = Identity() - M[2] * M[5] * W * M[8] * G;
            X[4] = grid;
            X[5] = gridVo;
            X[6] = dcLink;
            X[7] = dcCurrent;
            X[8] = Scalar(c.GetZo() * F);
            X[9] = X[6] + X[7] * X[4].Inverse() * X[5];
        }
        return;
    }

    X[4] = c.GetN(9);
    X[5] = c.GetN(10);
    const Matrix shunt = M[2] * M[6].Inverse();
    X[10] = OneMinus(M[8] * M[10]) - M[8] * M[11] * W * K;
    X[11] = M[15] + shunt;
    X[12] = ((M[1] - M[4] * M[12] * H) + M[4] * M[14] * H + shunt) - M[4] * M[11] * W * H;
    X[13] = M[18] + M[4] * M[11] * W * K;
    // Each inverse is the same wherever a formula names it, so it is formed once.
    const Matrix x10i = X[10].Inverse();
    X[14] = X[11] + X[13] * x10i * X[4];
    X[15] = X[12] - X[13] * x10i * X[5];
    X[16] = x10i * X[4] * X[14].Inverse() * X[15] + x10i * X[5];
    X[17] = M[0] + shunt;
    X[18] = M[1] + shunt;
    const Matrix x17i = X[17].Inverse();
    X[19] = X[11] - X[12] * x17i * X[18];
    X[20] = (M[8] * M[10]) * (-F) - (M[8] * M[11] * W * K) * F + Complex(1.0, 0.0);
    X[21] = (M[8] * M[12] * H) * F + (M[8] * M[11] * W * H) * F - (M[8] * M[14] * H) * F;
    X[22] = (M[8] * M[13] * H) * F + M[9] * F + (M[8] * M[14] * H) * F;
    X[23] = X[20] + (X[21] * x17i * X[18] + X[22]) * X[19].Inverse() * X[13];
}

CConverterEntity::Matrix CConverterEntity::GetYinDq(Complex)
{
    if (!GetOwner()) return Zero(2, 2);
    if (m_yin) return *m_yin;
    CConverter& c = *GetOwner();
    const auto& X = m_X;
    if (c.IsFilterL()) {
        if (c.IsDqControl()) m_yin = (X[2] + X[3] * X[0].Inverse() * X[1]).Inverse();
        else m_yin = (X[3] - X[5] * X[0].Inverse() * X[2]) * (X[4] + X[5] * X[0].Inverse() * X[1]).Inverse();
    } else {
        // M0 + M2·M6⁻¹ and M1 + M2·M6⁻¹ of the current-loop model: X17 and X18, formed from the same
        // matrices in the same order.
        m_yin = (X[17] - X[18] * X[14].Inverse() * X[15]).Inverse();
    }
    return *m_yin;
}

CConverterEntity::Matrix CConverterEntity::GetGvvDq(Complex s)
{
    if (!GetOwner()) return Zero(1, 2);
    if (m_gvv) return *m_gvv;
    const auto& X = m_X;
    m_gvv = GetOwner()->IsFilterL() ? X[0].Inverse() * X[1] * GetYinDq(s) : X[16] * GetYinDq(s);
    return *m_gvv;
}

CGraphicInterface::Complex CConverterEntity::GetZoCL(Complex)
{
    if (!GetOwner()) return {};
    CConverter& c = *GetOwner();
    const auto& X = m_X;
    if (c.IsFilterL()) {
        if (c.IsDqControl()) return X[6](0, 0) * (1.0 / X[7](0, 0));
        return X[8](0, 0) * (1.0 / X[9](0, 0));
    }
    return c.GetZo() * c.GetLoadFactor() * (1.0 / X[23](0, 0));
}

CGraphicInterface::Complex CConverterEntity::EvaluateCurve(int functionId, Complex s)
{
    switch (functionId) {
    case kGvvd: return GetGvvDq(s)(0, 0);
    case kGvvq: return GetGvvDq(s)(0, 1);
    case kZidd: return 1.0 / GetYinDq(s)(0, 0);
    case kZiqq: return 1.0 / GetYinDq(s)(1, 1);
    case kZo: return GetZoCL(s);
    default: return {};
    }
}
