/*
 * Computes the closed-loop input admittance, audiosusceptibility and output impedance of the
 * converter by eliminating the inner variables of the loop equations. BeginEvaluation has the
 * converter set its operating point. SetEvaluationPoint(s) then refreshes the loop matrices, drops
 * the cached responses and fills m_X, plus m_lcl for LCL filters. The curve functions only combine
 * those stored matrices and ignore the s they are given, so SetEvaluationPoint must run first for
 * each new s.
 */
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

double CConverterEntity::GetCurveTopFrequency(int)
{
    return GetOwner() ? GetOwner()->GetSampledModelTopFrequency() : CEntity::GetCurveTopFrequency(0);
}

void CConverterEntity::BeginEvaluation()
{
    if (GetOwner()) GetOwner()->CalcVoltageLoopOperatingPoint();
}

// Reads a fresh input record, so it needs no preceding SetEvaluationPoint; without dq control it
// still depends on the Esd and Esq the converter holds.
CConverterEntity::Matrix CConverterEntity::GetKvDq(Complex s)
{
    return GetOwner() ? KvDq(ReadThreePhaseInputs(*GetOwner()), s) : Zero(2, 1);
}

CConverterEntity::Matrix CConverterEntity::KvDq(const ThreePhaseInputs& in, Complex s)
{
    return ToMatrix(KvFixed(in, s, in.Hv(s)));
}

// Requires an owner, which the callers check. The sensor response arrives as an argument so that
// the LCL path can reuse the value its current-loop model already has at this point.
Fixed21 CConverterEntity::KvFixed(const ThreePhaseInputs& in, Complex s, Complex hv)
{
    CConverter& c = *GetOwner();
    const Complex cv = in.Cv(s);
    Fixed21 k;
    if (in.dq) {
        const Complex cvhv = cv * hv;
        // The reference goes on the axis that carries the grid voltage: d without synchronisation
        // or with alignD, otherwise q.
        if (in.synchNone || in.alignD)
            k(0, 0) = cvhv;
        else if (in.alignQ)
            k(1, 0) = cvhv;
        return k;
    }
    const Complex esd = c.GetEsd(), esq = c.GetEsq();
    // Dividing by the squared length shares the reference between the axes in proportion to the
    // voltage: Esd = 3 and Esq = 4 give 3/25 and 4/25, then 2/3 of each. The sum must not be zero.
    const Complex sum = esd * esd + esq * esq;
    k(0, 0) = (esd / sum) * (2.0 / 3.0) * cv * hv;
    k(1, 0) = (esq / sum) * (2.0 / 3.0) * cv * hv;
    return k;
}

void CConverterEntity::SetEvaluationPoint(Complex s)
{
    if (!GetOwner()) return;
    // Both caches belong to the previous s and would otherwise be returned for the new one.
    m_yin.reset();
    m_gvv.reset();
    CConverter& c = *GetOwner();
    // Must precede the branches below, which read the matrices held for this s.
    c.CalcVoltageLoopMatrices(s);
    const ThreePhaseInputs& in = c.GetCurrentLoopInputs();
    m_hasPoint = true;
    // Filter and control are latched with the matrices because slot meanings depend on them; a
    // later configuration change must not make the readers pick the wrong slots.
    m_pointFilterL = in.filterL;
    m_pointDq = in.dq;
    if (in.filterL)
        CalcMatricesL(in, s);
    else
        CalcMatricesLCL(in, s);
}

void CConverterEntity::CalcMatricesL(const ThreePhaseInputs& in, Complex s)
{
    CConverter& c = *GetOwner();
    const CurrentLoopMatrices M(c);
    const Matrix W = CConverterEntityWithoutRv::CiDq(in, s);
    const Matrix& H = c.GetHiDqAtPoint();
    const Matrix K = KvDq(in, s);
    const Complex F = c.GetLoadFactor();
    const bool dq = in.dq;
    auto& X = m_X;

    // X0 and X1 close the voltage loop: X0·vo = X1·i, with i the grid current deviation, so
    // X0⁻¹·X1 takes current to output voltage.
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
        // With the grid voltage undisturbed, i = −X2⁻¹·X3·vo; putting that into the DC link
        // equation leaves this 1×1 denominator of Zo.
        X[7] = X[4] + X[5] * X[2].Inverse() * X[3];
    } else {
        // The grid-voltage feed-forward through the sensed grid voltage.
        const Matrix G = CConverterEntityWithoutRi::DqMatrix(in.loop.gridSensor, s, in.w);
        // The feed-forward takes slots 2 and 3, so the grid and DC link terms sit two slots higher
        // than under dq control.
        X[2] = M[6] * M[5] * W * M[8] * G;
        X[3] = Identity() - M[2] * M[5] * W * M[8] * G;
        X[4] = grid;
        X[5] = gridVo;
        X[6] = dcLink;
        X[7] = dcCurrent;
        X[8] = Scalar(c.GetZo() * F);
        X[9] = X[6] + X[7] * X[4].Inverse() * X[5];
    }
}

// The LCL filters: the voltage-loop and current-loop models' matrices and products at this point
// are taken over where a formula names the same product.
void CConverterEntity::CalcMatricesLCL(const ThreePhaseInputs& in, Complex s)
{
    CConverter& c = *GetOwner();
    CConverterEntityWithoutRi* current = c.GetCurrentLoopModel();
    CConverterEntityWithoutRv* voltage = c.GetVoltageLoopModel();
    if (!current || !voltage) return;
    const CConverterEntityWithoutRi::LclPoint& M = current->GetLclPoint();
    const CConverterEntityWithoutRv::LclPoint& N = voltage->GetLclPoint();
    const Fixed21 K = KvFixed(in, s, current->GetHvAtPoint());
    const Complex F = current->GetLoadFactor();
    LclPoint& x = m_lcl;

    // M8·M11·W·K, W the current compensator in the dq frame.
    const Fixed11 n11k = N.n11 * K;
    const Fixed12& x4 = N.n9;
    const Fixed12& x5 = N.n10;
    // The elimination solves X10·v = X4·u + X5·i and X11·u + X13·v = X12·i. Removing v gives X14·u
    // = X15·i, and X16 then takes i straight to v.
    const Fixed11 x10 = M.m20 - n11k;
    const Fixed22 x11 = M.m15 + M.shunt;
    const Fixed22 x12 = (M.m16 + M.shunt) - N.m19cih;
    const Fixed21 x13 = M.m18 + N.m19ci * K;
    // Each inverse is the same wherever a formula names it, so it is formed once.
    const Fixed11 x10i = Inverse(x10);
    const Fixed21 x13x10i = x13 * x10i;
    const Fixed22 x14 = x11 + x13x10i * x4;
    x.x15 = x12 - x13x10i * x5;
    x.x14i = Inverse(x14);
    x.x16 = x10i * x4 * x.x14i * x.x15 + x10i * x5;
    // M0 + M2·M6⁻¹ and M1 + M2·M6⁻¹.
    x.x17 = M.m0shunt;
    x.x18 = M.coupled;
    const Fixed22 x17i = Inverse(x.x17);
    // For Zo the grid voltage is zero, so i = X17⁻¹·X18·u and X19·u = −X13·v; X23 is what remains
    // on v.
    const Fixed22 x19 = x11 - x12 * x17i * x.x18;
    const Fixed11 x20 = M.m8m10 * (-F) - n11k * F + Complex(1.0, 0.0);
    const Fixed12 x21 = M.m8m12h * F + N.n11h * F - M.m8m14h * F;
    const Fixed12 x22 = M.m8m13h * F + M.m9 * F + M.m8m14h * F;
    const Fixed11 x23 = x20 + (x21 * x17i * x.x18 + x22) * Inverse(x19) * x13;

    // The argument order fixes the slots: the second call fills 10 to 23, and GetZoCL relies on
    // X23 being last.
    StoreFrom(m_X, 4, x4, x5);
    StoreFrom(m_X, 10, x10, x11, x12, x13, x14, x.x15, x.x16, x.x17, x.x18, x19, x20, x21, x22, x23);
}

// Before the first point these two ask the owner, so callers must have ruled out a null one.
bool CConverterEntity::FilterL() { return m_hasPoint ? m_pointFilterL : GetOwner()->IsFilterL(); }
bool CConverterEntity::DqControl() { return m_hasPoint ? m_pointDq : GetOwner()->IsDqControl(); }

CConverterEntity::Matrix CConverterEntity::GetYinDq(Complex)
{
    if (!GetOwner()) return Zero(2, 2);
    return Yin();
}

// The returned reference holds until the next SetEvaluationPoint resets the cache.
const CConverterEntity::Matrix& CConverterEntity::Yin()
{
    if (m_yin) return *m_yin;
    const auto& X = m_X;
    if (FilterL()) {
        // Substituting vo = X0⁻¹·X1·i into the grid equation gives the input impedance matrix,
        // whose inverse is the admittance.
        if (DqControl()) m_yin = (X[2] + X[3] * X[0].Inverse() * X[1]).Inverse();
        else m_yin = (X[3] - X[5] * X[0].Inverse() * X[2]) * (X[4] + X[5] * X[0].Inverse() * X[1]).Inverse();
    } else {
        // M0 + M2·M6⁻¹ and M1 + M2·M6⁻¹ of the current-loop model: X17 and X18, formed from the same
        // matrices in the same order.
        const LclPoint& x = m_lcl;
        m_yin = ToMatrix(Inverse(x.x17 - x.x18 * x.x14i * x.x15));
    }
    return *m_yin;
}

CConverterEntity::Matrix CConverterEntity::GetGvvDq(Complex)
{
    if (!GetOwner()) return Zero(1, 2);
    return Gvv();
}

const CConverterEntity::Matrix& CConverterEntity::Gvv()
{
    if (m_gvv) return *m_gvv;
    const auto& X = m_X;
    // The 1×2 current-to-output row must stand left of the 2×2 admittance.
    m_gvv = FilterL() ? X[0].Inverse() * X[1] * Yin() : ToMatrix(m_lcl.x16) * Yin();
    return *m_gvv;
}

CGraphicInterface::Complex CConverterEntity::GetZoCL(Complex)
{
    if (!GetOwner()) return {};
    CConverter& c = *GetOwner();
    const auto& X = m_X;
    if (FilterL()) {
        if (DqControl()) return X[6](0, 0) * (1.0 / X[7](0, 0));
        return X[8](0, 0) * (1.0 / X[9](0, 0));
    }
    // No LCL slot holds the numerator Zo·F, so it is formed here.
    return c.GetZo() * c.GetLoadFactor() * (1.0 / X[23](0, 0));
}

CGraphicInterface::Complex CConverterEntity::EvaluateCurve(int functionId, Complex s)
{
    if (!GetOwner()) return {};
    switch (functionId) {
    case kGvvd: return Gvv()(0, 0);
    case kGvvq: return Gvv()(0, 1);
    // This is the reciprocal of a diagonal entry, not an entry of the inverse matrix: for Yin = [2
    // 1; 1 2] it gives 0.5, where the inverse has 2/3. It is the impedance seen with the other
    // axis voltage undisturbed.
    case kZidd: return 1.0 / Yin()(0, 0);
    case kZiqq: return 1.0 / Yin()(1, 1);
    case kZo: return GetZoCL(s);
    default: return {};
    }
}
