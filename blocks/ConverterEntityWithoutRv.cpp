/*
 * Closes the current loop around the power stage with the current compensator and reduces the
 * result to the plant seen from the voltage compensator's output. A sweep calls BeginEvaluation
 * once, which has the current-loop model find its operating point, then SetEvaluationPoint at each
 * s, which has that model form its M matrices before the N matrices are built from them. The curve
 * reads that follow use whatever the last point left behind, so they are right only for that same
 * s. The inputs record is the current-loop model's own, which keeps both models on the same
 * settings.
 */
#include "blocks/ConverterEntityWithoutRv.h"

#include "blocks/Converter.h"
#include "blocks/ConverterEntityMatrixKit.h"
#include "blocks/ConverterEntityWithoutRi.h"

using namespace three_phase;

namespace {

constexpr int kPlantChanged = 54;
constexpr int kCurvesChanged = 55;
constexpr int kCurvePlant = 11;
constexpr int kCurveLoop = 12;

// The inputs of the last preparation, which ran the current-loop model's too.
const ThreePhaseInputs& InputsOf(CConverter* owner)
{
    // One shared default record lets the function return a reference even without an owner.
    static const ThreePhaseInputs none;
    return owner ? owner->GetCurrentLoopInputs() : none;
}

} // namespace

CConverterEntityWithoutRv::CConverterEntityWithoutRv(CConverter* owner, int type) : CEntity(type, owner)
{
    const std::vector<int> reemit{kPlantChanged, kCurvesChanged};
    for (int id : {0, 1, 2}) Observe(0, id, reemit);
    Observe(5, 32, reemit);  // output voltage sensor
    Observe(6, 34, reemit);  // phase-locked loop
    Observe(9, 46, reemit);  // current-loop power stage
    Observe(10, 51, reemit); // current compensator
}

std::vector<int> CConverterEntityWithoutRv::GetCurveIds() { return {kCurvePlant, kCurveLoop}; }

CGraphicInterface::Complex CConverterEntityWithoutRv::EvaluateCurve(int functionId, Complex s)
{
    if (functionId == kCurvePlant) return GetVoltagePlant(s);
    if (functionId == kCurveLoop) return GetUncompensatedLoop(s);
    return {};
}

CGraphicInterface::Complex CConverterEntityWithoutRv::GetUncompensatedLoop(Complex s)
{
    // The plant comes from the stored matrices while the sensor is evaluated afresh at s, so s has
    // to be the point last set or the product mixes two frequencies.
    return GetVoltagePlant(s) * InputsOf(GetOwner()).Hv(s);
}

bool CConverterEntityWithoutRv::IsCompensatorLike() { return true; }

double CConverterEntityWithoutRv::GetCurveTopFrequency(int)
{
    return GetOwner() ? GetOwner()->GetSampledModelTopFrequency() : CEntity::GetCurveTopFrequency(0);
}

CConverterEntityWithoutRv::Matrix CConverterEntityWithoutRv::GetCiDq(Complex s)
{
    // Reads the blocks anew instead of taking the prepared record, so it does not depend on an
    // earlier BeginEvaluation.
    return CiDq(GetOwner() ? ReadThreePhaseInputs(*GetOwner()) : ThreePhaseInputs{}, s);
}

CConverterEntityWithoutRv::Matrix CConverterEntityWithoutRv::CiDq(const ThreePhaseInputs& in, Complex s)
{
    // With alpha-beta control the stationary-frame compensator is carried into the dq frame as the
    // sensors are.
    return in.dq ? Diagonal(in.Ci(s)) : CConverterEntityWithoutRi::DqMatrix(in.loop.currentCompensator, s, in.w);
}

void CConverterEntityWithoutRv::BeginEvaluation()
{
    CConverter* c = GetOwner();
    if (!c) return;
    // Has to come first, since the grid voltages read below belong to the operating point this
    // call sets.
    c->CalcCurrentLoopOperatingPoint();
    // The current references from the voltage compensator's output; alpha-beta control only.
    if (c->IsDqControl()) return;
    // N0 turns a power p into currents along the grid voltage, so that 1.5·(esd·id + esq·iq) = p.
    // With esd = 300 and esq = 0 it is (0.00222, 0), and p = 9000 gives id = 20, for which
    // 1.5·300·20 = 9000.
    const Complex esd = c->GetEsd(), esq = c->GetEsq();
    const Complex sum = esd * esd + esq * esq;
    m_N[0] = Column((2.0 / 3.0) * esd / sum, (2.0 / 3.0) * esq / sum);
}

void CConverterEntityWithoutRv::SetEvaluationPoint(Complex s)
{
    CConverter* c = GetOwner();
    if (!c) return;
    // The M matrices and the sensor's dq matrix must be at this s before either branch below reads
    // them.
    c->CalcCurrentLoopMatrices(s);
    // The LCL plant formed for the previous point no longer applies.
    m_lclPlantFormed = false;
    const ThreePhaseInputs& in = c->GetCurrentLoopInputs();
    if (in.filterL)
        CalcMatricesL(*c, in, s);
    else
        CalcMatricesLCL(*c, in, s);
}

void CConverterEntityWithoutRv::CalcMatricesL(CConverter& c, const ThreePhaseInputs& in, Complex s)
{
    const CurrentLoopMatrices M(c);
    const Matrix& hiDq = c.GetHiDqAtPoint();
    const Matrix ciDq = CiDq(in, s);
    auto& N = m_N;
    // The steps below eliminate i from N1·i = N3·r − N2·v and N4·i = M15·v + N5·r, which leaves
    // N6·v = N7·r. The feedback through the sensor is already folded into N1 and N4.
    N[1] = M[0] + M[2] * M[4] * hiDq + M[2] * M[5] * ciDq * hiDq;
    N[2] = M[1] + M[2] * M[3];
    // With alpha-beta control N0 is multiplied in here and in N5, so r is a single value and N7
    // has one column; with dq control r keeps its d and q parts.
    N[3] = in.dq ? M[2] * M[5] * ciDq : M[2] * M[5] * ciDq * N[0];
    N[4] = M[7] + M[6] * M[4] * hiDq + M[6] * M[5] * ciDq * hiDq;
    N[5] = in.dq ? M[6] * M[5] * ciDq : M[6] * M[5] * ciDq * N[0];
    const Matrix n1i = N[1].Inverse();
    N[6] = M[15] + N[4] * n1i * N[2];
    N[7] = N[4] * n1i * N[3] - N[5];
}

// The LCL filters: the current loop closed on the current-loop model's matrices at this point, the
// products both models name formed there once.
void CConverterEntityWithoutRv::CalcMatricesLCL(CConverter& c, const ThreePhaseInputs& in, Complex s)
{
    CConverterEntityWithoutRi* model = c.GetCurrentLoopModel();
    if (!model) return;
    // Filled by the model's SetEvaluationPoint, which SetEvaluationPoint of this class has just
    // run for the same s.
    const CConverterEntityWithoutRi::LclPoint& M = model->GetLclPoint();
    const Fixed22& hiDq = model->GetHiDqFixed();
    LclPoint& p = m_lcl;
    p.ciDq = in.dq ? FixedDiagonal(in.Ci(s)) : CConverterEntityWithoutRi::DqFixed(in.loop.currentCompensator, s, in.w);
    const Fixed22& ciDq = p.ciDq;

    p.m19ci = M.m19 * ciDq;
    p.m19cih = p.m19ci * hiDq;
    const Fixed22 n8 = M.m16 - p.m19cih;
    p.n9 = (M.m9 + M.m8m14h) + M.m8m13h;
    p.n11 = M.m21 * ciDq;
    p.n11h = p.n11 * hiDq;
    p.n10 = M.m22 + p.n11h;
    // N1 is M20, so its inverse is the current-loop model's.
    const Fixed11& n1i = M.m20i;
    const Fixed22 n12 = (M.m15 + M.shunt) + M.m18m20i * p.n9;
    const Fixed22 n13 = (n8 + M.shunt) - M.m18m20i * p.n10;
    const Fixed22 n14 = p.m19ci + M.m18m20i * p.n11;
    const Fixed12 n9n12i = n1i * p.n9 * Inverse(n12);
    p.n15 = n9n12i * n13 + n1i * p.n10;
    p.n16 = n9n12i * n14 - n1i * p.n11;
    // N17⁻¹·N18 is the closed current loop, (I + P·Ci·Hi)⁻¹·P·Ci with P the LCL current plant. The
    // inverse is left to LclPlant.
    const Fixed22 closedCurrent = model->GetLclPlantMatrix() * ciDq;
    p.n17 = FixedIdentity() + closedCurrent * hiDq;
    p.n18 = closedCurrent;

    // N1..N7 are M20..M26.
    StoreFrom(m_N, 1, M.m20, M.m21, M.m22, M.m23, M.m24, M.m25, M.m26);
    // The second argument is the first index, so these eleven matrices fill N8 to N18, the last
    // place in the array. Inserting one would shift all that follow it.
    StoreFrom(m_N, 8, n8, p.n9, p.n10, p.n11, n12, n13, n14, p.n15, p.n16, p.n17, p.n18);
}

const Fixed12& CConverterEntityWithoutRv::LclPlant()
{
    // Formed once per point and only on demand, so a point at which nobody asks for the plant is
    // spared the inverse of N17.
    if (!m_lclPlantFormed) {
        m_lclPlant = m_lcl.n15 * Inverse(m_lcl.n17) * m_lcl.n18 + m_lcl.n16;
        m_lclPlantFormed = true;
    }
    return m_lclPlant;
}

CGraphicInterface::Complex CConverterEntityWithoutRv::GetVoltagePlant(Complex)
{
    const ThreePhaseInputs& in = InputsOf(GetOwner());
    if (!in.filterL) {
        const Fixed12& p = LclPlant();
        // The LCL matrices are built without N0, so it is applied here; the L filter's N7 already
        // contains it.
        if (!in.dq) return (ToMatrix(p) * m_N[0])(0, 0);
        // The plant is taken from the reference on the axis the grid voltage is aligned with:
        // column 0 for d or without synchronisation, column 1 for q.
        return in.synchNone || in.alignD ? p(0, 0) : p(0, 1);
    }
    const Matrix p = m_N[6].Inverse() * m_N[7];
    if (!in.dq) return p(0, 0);
    return in.synchNone || in.alignD ? p(0, 0) : p(0, 1);
}

CGraphicInterface::Complex CConverterEntityWithoutRv::EvalUncompensatedLoop(Complex s)
{
    // The order matters: the matrices at s need the operating point, and the product needs both.
    BeginEvaluation();
    SetEvaluationPoint(s);
    return GetUncompensatedLoop(s);
}
