#pragma once
// CConverterEntityWithoutRi: the current-loop power stage, block type 9. The three-phase boost
// rectifier with its L or LCL filter, DC link and load, linearised around its operating point in
// the synchronous dq frame and seen from the current compensator's output with the current loop
// open. It offers the current plant "Gi" (9) and the uncompensated current loop "GHi" (10), its
// matrices to the voltage-loop and closed-loop entities, and the "Other" sections of the C-code
// parameters and of the simulator script. It has no inputs and stores nothing.
//
// Every value is computed only when asked: BeginEvaluation (the inputs and the operating point) once
// per sweep, SetEvaluationPoint(s) (the matrices at s) at each point after it; reads in between
// return the last computed values.
#include "blocks/ConverterEntityInputs.h"
#include "blocks/Entity.h"
#include "blocks/FixedMatrix.h"
#include "blocks/SampledFilter.h"
#include "core/MatrixT.h"

#include <array>

class CConverterEntityWithoutRi : public CEntity {
public:
    using Matrix = CMatrixT<Complex>;
    static constexpr int kMatrixCount = 30;

    explicit CConverterEntityWithoutRi(CConverter* owner, int type = 9);

    CString GetPythonBlock(CString folder) override;
    CString GetCCodeBlock() override;

    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool IsCompensatorLike() override;
    // Half the sampling frequency in a digital design (CConverter::GetSampledModelTopFrequency).
    double GetCurveTopFrequency(int functionId) override;
    // The matrices at s.
    void SetEvaluationPoint(Complex s) override;
    // The operating point, and a digital loop's sampled filter.
    void BeginEvaluation() override;

    // The current plant at s from the last matrices.
    Complex GetCurrentPlant(Complex s);
    // Plant × current sensor at s from the last matrices (curve 10).
    Complex GetUncompensatedLoop(Complex s);
    // The operating point, the matrices at s, then plant × sensor.
    Complex EvalUncompensatedLoop(Complex s);

    // The inputs as the last operating point read them.
    const ThreePhaseInputs& GetInputs() const { return m_in; }
    const Matrix& GetM(int n) const { return m_M[static_cast<size_t>(n)]; }
    // The current sensor's dq matrix at the last point.
    const Matrix& GetHiDqAtPoint() const { return m_hiDq; }
    const three_phase::Fixed22& GetHiDqFixed() const { return m_hiDqFixed; }
    // The output voltage sensor's response at the last point.
    Complex GetHvAtPoint() const { return m_hv; }

    // The matrices of the LCL filters at the last point as the voltage-loop and closed-loop models
    // use them: M0..M29 (as GetM gives them) and the products and inverses those models share.
    struct LclPoint {
        using F11 = three_phase::Fixed11;
        using F12 = three_phase::Fixed12;
        using F21 = three_phase::Fixed21;
        using F22 = three_phase::Fixed22;
        F22 m0, m1, m2, m3, m4, m6, m7, m11, m12, m13, m14, m15, m16, m17, m19, m25, m26, m27, m28, m29;
        F21 m5, m10, m18;
        F12 m8, m9, m21, m22, m23, m24;
        F11 m20;
        // M8·M10, M8·M12·Hi, M8·M13·Hi, M8·M14·Hi, M20⁻¹, M18·M20⁻¹, M6⁻¹, M2·M6⁻¹ and M1 + M2·M6⁻¹.
        F11 m8m10;
        F12 m8m12h, m8m13h, m8m14h;
        F11 m20i;
        F21 m18m20i;
        F22 m6i, shunt, coupled;
        // M0 + M2·M6⁻¹.
        F22 m0shunt;
    };
    // Valid after a point with an LCL filter.
    const LclPoint& GetLclPoint() const { return m_lcl; }
    // M28⁻¹·M29 at the last point (LCL filters), formed when first asked after the point.
    const three_phase::Fixed22& GetLclPlantMatrix();
    Complex GetZo() const { return m_Zo; }
    Complex GetLoadFactor() const { return m_loadFactor; }
    Complex GetEsd() const { return m_op.EsD; }
    Complex GetEsq() const { return m_op.EsQ; }

    // The 2×2 dq matrix [[H+, Hx], [−Hx, H+]] of a stationary-frame response H at s, for the grid
    // angular frequency w.
    static Matrix DqMatrix(const ThreePhaseLoopElements::Response& h, Complex s, double w);
    static three_phase::Fixed22 DqFixed(const ThreePhaseLoopElements::Response& h, Complex s, double w);

    // The operating point (complex throughout, as the small-signal formulas use it).
    struct OperatingPoint {
        Complex VosRef, Ed, Eq, Eab, EsD, EsQ, Id, Iq, IdS, IqS;
        Complex VbD, VbQ, VcfD, VcfQ, VcdD, VcdQ, IaD, IaQ, I1d, I1q, I1dS, I1qS, IcD, IcQ, IcDS, IcQS;
        Complex Dd, Dq, Ud, Uq;
    };
    const OperatingPoint& GetOperatingPoint() const { return m_op; }

protected:
    // The power the grid gives at the operating point: Po, and the filter's losses too with a
    // constant-power load.
    virtual double GridPower();
    // The modulator's path at s, Dly: a digital loop's is its filter's sampled path over the
    // continuous one (SampledFilter::HoldAndDelay), an analog loop's e^(-s·Td), Td = 0.
    virtual Complex ModulatorPath(Complex s);
    // The operating point for that power, and the power it then delivers to the DC link.
    void SetOperatingPoint(double power);
    double DcLinkPower() const;

private:
    ThreePhaseInputs Inputs();
    // The filter the inputs draw, one axis.
    static three_phase::FilterCircuit CircuitOf(const ThreePhaseInputs& in);
    // The two halves of the matrices at s, by filter.
    void CalcMatricesL(const ThreePhaseInputs& in, Complex s, const Matrix& hiDq);
    void CalcMatricesLCL(const ThreePhaseInputs& in, const three_phase::Fixed22& hiDq);

    ThreePhaseInputs m_in;
    // A digital loop's filter behind its hold, kept while the filter and the period stay.
    three_phase::SampledFilter m_sampled;
    Matrix m_hiDq;
    three_phase::Fixed22 m_hiDqFixed;
    Complex m_hv;
    LclPoint m_lcl;
    three_phase::Fixed22 m_lclPlant;
    bool m_lclPlantFormed = false;
    OperatingPoint m_op{};
    // Cached at the last s.
    Complex m_Dly, m_ZL1, m_ZL2, m_ZCf, m_ZCd, m_Ysh, m_Zsh, m_ZC, m_Zo, m_loadFactor;
    std::array<Matrix, kMatrixCount> m_M;
};
