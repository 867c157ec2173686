#pragma once
// CConverterEntityWithoutRv: the voltage-loop power stage, block type 11. The converter with its
// current loop closed by the current compensator, seen from the voltage compensator's output with
// the voltage loop open. It has the current-loop entity compute first, closes the current loop on
// that entity's matrices and offers the voltage plant "Gv" (11), the uncompensated voltage loop
// "GHv" (12) and its matrices to the closed-loop entity. No inputs, no texts, nothing stored.
#include "blocks/ConverterEntityInputs.h"
#include "blocks/Entity.h"
#include "blocks/FixedMatrix.h"
#include "core/MatrixT.h"

#include <array>

class CConverterEntityWithoutRv : public CEntity {
public:
    using Matrix = CMatrixT<Complex>;
    static constexpr int kMatrixCount = 19;

    explicit CConverterEntityWithoutRv(CConverter* owner, int type = 11);

    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool IsCompensatorLike() override;
    // Half the sampling frequency in a digital design (CConverter::GetSampledModelTopFrequency).
    double GetCurveTopFrequency(int functionId) override;
    void SetEvaluationPoint(Complex s) override;
    void BeginEvaluation() override;

    // The voltage plant at s from the last matrices.
    Complex GetVoltagePlant(Complex s);
    // Plant × output voltage sensor at s from the last matrices (curve 12).
    Complex GetUncompensatedLoop(Complex s);
    // The operating point, the matrices at s, then plant × output voltage sensor.
    Complex EvalUncompensatedLoop(Complex s);
    // The current compensator in the dq frame at s: Ci on the diagonal with dq control, its
    // frequency-shifted 2×2 form with alpha-beta control.
    Matrix GetCiDq(Complex s);
    // The same from an inputs record.
    static Matrix CiDq(const ThreePhaseInputs& in, Complex s);

    const Matrix& GetN(int n) const { return m_N[static_cast<size_t>(n)]; }

    // What the closed-loop model takes over from the last point with an LCL filter: the current
    // compensator in the dq frame, N9, N10 and N11, and the products M19·Ci, M19·Ci·Hi and N11·Hi
    // (M19 = M4·M11, N11 = M8·M11·Ci).
    struct LclPoint {
        three_phase::Fixed22 ciDq, m19ci, m19cih;
        three_phase::Fixed12 n9, n10, n11, n11h;
        three_phase::Fixed12 n15, n16;
        three_phase::Fixed22 n17, n18;
    };
    const LclPoint& GetLclPoint() const { return m_lcl; }

private:
    // The matrices at s, by filter.
    void CalcMatricesL(CConverter& c, const ThreePhaseInputs& in, Complex s);
    void CalcMatricesLCL(CConverter& c, const ThreePhaseInputs& in, Complex s);
    // N15·N17⁻¹·N18 + N16 at the last point (LCL filters), formed when first asked after the point.
    const three_phase::Fixed12& LclPlant();

    std::array<Matrix, kMatrixCount> m_N;
    LclPoint m_lcl;
    three_phase::Fixed12 m_lclPlant;
    bool m_lclPlantFormed = false;
};
