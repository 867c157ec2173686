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
    return GetVoltagePlant(s) * InputsOf(GetOwner()).Hv(s);
}

bool CConverterEntityWithoutRv::IsCompensatorLike() { return true; }

CConverterEntityWithoutRv::Matrix CConverterEntityWithoutRv::GetCiDq(Complex s)
{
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
    c->CalcCurrentLoopOperatingPoint();
    // The current references from the voltage compensator's output; alpha-beta control only.
    if (c->IsDqControl()) return;
    const Complex esd = c->GetEsd(), esq = c->GetEsq();
    const Complex sum = esd * esd + esq * esq;
    m_N[0] = Column((2.0 / 3.0) * esd / sum, (2.0 / 3.0) * esq / sum);
}

void CConverterEntityWithoutRv::SetEvaluationPoint(Complex s)
{
    CConverter* c = GetOwner();
    if (!c) return;
    c->CalcCurrentLoopMatrices(s);
    const ThreePhaseInputs& in = c->GetCurrentLoopInputs();
    const CurrentLoopMatrices M(*c);
    const Matrix& hiDq = c->GetHiDqAtPoint();
    const Matrix ciDq = CiDq(in, s);
    auto& N = m_N;

    if (in.filterL) {
        N[1] = M[0] + M[2] * M[4] * hiDq + M[2] * M[5] * ciDq * hiDq;
        N[2] = M[1] + M[2] * M[3];
        N[3] = in.dq ? M[2] * M[5] * ciDq : M[2] * M[5] * ciDq * N[0];
        N[4] = M[7] + M[6] * M[4] * hiDq + M[6] * M[5] * ciDq * hiDq;
        N[5] = in.dq ? M[6] * M[5] * ciDq : M[6] * M[5] * ciDq * N[0];
        const Matrix n1i = N[1].Inverse();
        N[6] = M[15] + N[4] * n1i * N[2];
        N[7] = N[4] * n1i * N[3] - N[5];
        return;
    }
    for (int i = 1; i <= 7; ++i) N[static_cast<size_t>(i)] = M[19 + i];
    const Matrix shunt = M[2] * M[6].Inverse();
    N[8] = ((M[1] - M[4] * M[12] * hiDq) + M[4] * M[14] * hiDq) - M[4] * M[11] * ciDq * hiDq;
    N[9] = (M[9] + M[8] * M[14] * hiDq) + M[8] * M[13] * hiDq;
    N[10] = (M[8] * M[12] * hiDq - M[8] * M[14] * hiDq) + M[8] * M[11] * ciDq * hiDq;
    N[11] = M[8] * M[11] * ciDq;
    // Each inverse is the same wherever a formula names it, so it is formed once.
    const Matrix n1i = N[1].Inverse();
    N[12] = (M[15] + shunt) + M[18] * n1i * N[9];
    N[13] = (N[8] + shunt) - M[18] * n1i * N[10];
    N[14] = M[4] * M[11] * ciDq + M[18] * n1i * N[11];
    const Matrix n12i = N[12].Inverse();
    N[15] = n1i * N[9] * n12i * N[13] + n1i * N[10];
    N[16] = n1i * N[9] * n12i * N[14] - n1i * N[11];
    const Matrix closedCurrent = M[28].Inverse() * M[29] * ciDq;
    N[17] = Identity() + closedCurrent * hiDq;
    N[18] = closedCurrent;
}

CGraphicInterface::Complex CConverterEntityWithoutRv::GetVoltagePlant(Complex)
{
    const ThreePhaseInputs& in = InputsOf(GetOwner());
    const auto& N = m_N;
    Matrix p = in.filterL ? N[6].Inverse() * N[7] : N[15] * N[17].Inverse() * N[18] + N[16];
    if (!in.dq) {
        if (!in.filterL) p = p * N[0];
        return p(0, 0);
    }
    return in.synchNone || in.alignD ? p(0, 0) : p(0, 1);
}

CGraphicInterface::Complex CConverterEntityWithoutRv::EvalUncompensatedLoop(Complex s)
{
    BeginEvaluation();
    SetEvaluationPoint(s);
    return GetUncompensatedLoop(s);
}
