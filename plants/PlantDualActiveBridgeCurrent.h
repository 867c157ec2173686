#pragma once
// CPlantDualActiveBridgeCurrent: the dual active bridges whose loop regulates the average
// bridge-2 current I2avg with the phase shift. I2avg is an input; V2 = I2avg·Rs + E follows from
// it. G(s) = gd2·Z2(s)/Rb, the response of I2 to dphi.
#include "plants/PlantCurrent.h"
#include "plants/PlantDualActiveBridge.h"

class CPlantDualActiveBridgeCurrent : public CPlantCurrentLS, public CPlantDualActiveBridge {
public:
    // Curve ids of the closed-loop functions of this loop.
    static constexpr int kClosedLoopI2FromV1 = 46;
    static constexpr int kClosedLoopZi = 47;

    Complex Evaluate(double re, double im) const override;
    bool IsSingleLoop() const override;
    bool IsCurrentLoop() const override;
    bool IsCurrentLS() const override;
    bool CanOutputCurrentStep() const override;
    CString GetControlledMagnitudeName() const override;
    CString GetOperatingValueLabel() const override;
    int GetTimeRangeMode() const override;
    int ComputeOperatingPoint() override;
    Complex EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    std::vector<int> GetLoopCurveIds() override;
    double GetModulatingRipple(double t, CDocDat* record) override;
    double GetCompensatorOutputRipple(double t, CDocDat* record) override;
    double GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord) override;
    CString GetStructureTemplateName() const override;
    Complex EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvalLoopGain(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // Its own loop gain, point by point.
    void EvalLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record, CDocDat* otherRecord) override
    {
        CPlant::EvalLoopGainOnAxis(w, n, out, record, otherRecord);
    }
    Complex EvalClosedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    double GetSensedCurrent() const override;

    Complex GetControlToOutput(Complex s) override;
    Complex EvalSensedFromVin(Complex s) override;
    Complex EvalSensedFromDuty(Complex s) override;

    double RippleHarmonicGain(int i, const CMetaFunci* a, const CMetaFunci* b) const override;
    double RippleHarmonicPhase(int i, const CMetaFunci* a, const CMetaFunci* b) const override;

    double GetStructureValue(int functionId, double t) override;
    // The bridge-2 output current (curve 67): I2avg plus 25 harmonics through Z2/Rb.
    double OutputCurrent(double t) const;
    // The output-current curve computes its terms once per fill, not once per point.
    void FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                      CGraphicsSetData* set) override;

    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    CurveMap GetStageGraphs3() override;
    double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord) override;

    // The open-loop input impedance: the bridge-1 filter Rc1 + 1/(s·C1) in parallel with
    // 1/(gv²·Z2(s)).
    Complex OpenLoopInputImpedance(Complex s) const;
    // The closed-loop functions 46 and 47 with the record's sensor, compensator and modulator.
    Complex ClosedLoopI2FromV1(Complex s, CDocDat* record) const;
    Complex ClosedLoopInputImpedance(Complex s, CDocDat* record) const;
};
