#pragma once
// CConverterEntity: the closed-loop converter, block type 13. Both loops closed; at each s it
// eliminates, block matrix by block matrix, the current-loop and voltage-loop entities' matrices
// with the compensators and sensors, and gives the closed-loop audiosusceptibilities "Gvvd" (13)
// and "Gvvq" (14), the input impedances "Zidd" (15) and "Ziqq" (16) and the output impedance "Zo"
// (17). No inputs, no dialog, no texts, nothing stored; every curve is computed at the caller's s
// from the matrices of the last SetEvaluationPoint.
#include "blocks/ConverterEntityInputs.h"
#include "blocks/Entity.h"
#include "blocks/FixedMatrix.h"
#include "core/MatrixT.h"

#include <array>
#include <optional>

class CConverterEntity : public CEntity {
public:
    using Matrix = CMatrixT<Complex>;
    static constexpr int kMatrixCount = 24;

    explicit CConverterEntity(CConverter* owner, int type = 13);

    std::vector<int> GetCurveIds() override;
    bool HasCurves(int functionId) override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool IsCompensatorLike() override;
    // Half the sampling frequency in a digital design (CConverter::GetSampledModelTopFrequency).
    double GetCurveTopFrequency(int functionId) override;
    void SetEvaluationPoint(Complex s) override;
    void BeginEvaluation() override;

    // The voltage loop's reference vector (2×1) at s.
    Matrix GetKvDq(Complex s);
    // The closed-loop responses at s.
    Matrix GetYinDq(Complex s);
    Matrix GetGvvDq(Complex s);
    Complex GetZoCL(Complex s);

    const Matrix& GetX(int n) const { return m_X[static_cast<size_t>(n)]; }

private:
    Matrix KvDq(const ThreePhaseInputs& in, Complex s);
    // The same with the output voltage sensor's response at s given.
    three_phase::Fixed21 KvFixed(const ThreePhaseInputs& in, Complex s, Complex hv);
    // The matrices at s, by filter.
    void CalcMatricesL(const ThreePhaseInputs& in, Complex s);
    void CalcMatricesLCL(const ThreePhaseInputs& in, Complex s);
    // The filter and control the last point was formed for (the converter's own before any point).
    bool FilterL();
    bool DqControl();
    const Matrix& Yin();
    const Matrix& Gvv();

    std::array<Matrix, kMatrixCount> m_X;
    // What the closed-loop responses of the LCL filters read: X14⁻¹, X15..X18.
    struct LclPoint {
        three_phase::Fixed22 x14i, x15, x17, x18;
        three_phase::Fixed12 x16;
    } m_lcl;
    bool m_hasPoint = false;
    bool m_pointFilterL = true;
    bool m_pointDq = true;
    // Yin and Gvv at the last point, formed when first asked: four curves share them.
    std::optional<Matrix> m_yin, m_gvv;
};
