#pragma once
// CPlantDualActiveBridgeVoltage: the dual active bridges whose loop regulates V2 with the phase
// shift. G(s) = gd2·Z2(s); V2 from V1 is gv·Z2(s); the output impedance is Z2(s).
#include "plants/PlantDualActiveBridge.h"

class CPlantDualActiveBridgeVoltage : public CPlantVoltage, public CPlantDualActiveBridge {
public:
    Complex Evaluate(double re, double im) const override;
    bool IsVoltageLoop() const override;
    bool RegulatesOutputVoltage() const override;
    CString GetControlledMagnitudeName() const override;
    int ComputeOperatingPoint() override;
    Complex EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // Its own loop functions, point by point.
    void EvaluateKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                            CDocDat* otherRecord) override
    {
        CPlant::EvaluateKindOnAxis(functionId, w, n, out, record, otherRecord);
    }
    void EvalLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record, CDocDat* otherRecord) override
    {
        CPlant::EvalLoopGainOnAxis(w, n, out, record, otherRecord);
    }
    Complex EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    // Its own step functions, point by point.
    void EvaluateStepOnAxis(int stepKind, const double* w, int n, Complex* out, CDocDat* record,
                            CDocDat* otherRecord) override
    {
        CGraphicInterface::EvaluateStepOnAxis(stepKind, w, n, out, record, otherRecord);
    }
    std::vector<int> GetLoopCurveIds() override;
    double GetModulatingRipple(double t, CDocDat* record) override;
    int GetTimeRangeMode() const override;
    CString GetStructureTemplateName() const override;
    bool IsSingleLoop() const override;
    double GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord) override;
    double GetCompensatorOutputRipple(double t, CDocDat* record) override;

    Complex GetAudiosusceptibility(Complex s) override;
    Complex GetOutputImpedance(Complex s) override;
    Complex CalcClosedLoopZi(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex GetControlToOutput(Complex s) override;
    void GetControlToOutputOnAxis(const double* w, int n, Complex* out) override
    {
        for (int i = 0; i < n; ++i) out[i] = GetControlToOutput(Complex(0.0, w[i]));
    }
    bool GetModelRatio(int, dv::Polynomial&, dv::Polynomial&) const override { return false; }
    Complex EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvalLoopGain(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvalClosedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;

    double RippleHarmonicGain(int i, const CMetaFunci* a, const CMetaFunci* b) const override;
    double RippleHarmonicPhase(int i, const CMetaFunci* a, const CMetaFunci* b) const override;

    double GetStructureValue(int functionId, double t) override;
    // The bridge-2 voltage: V2 plus 25 harmonics of the bridge-2 current through Z2.
    double GetSteadyWaveform(double t) override;
    // The bridge-2 voltage curve computes its terms once per fill, not once per point.
    void FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                      CGraphicsSetData* set) override;

    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    CurveMap GetStageGraphs3() override;
    double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord) override;

protected:
    // The input-list entries 0..9 shared by both voltage plants.
    std::vector<CString> CommonInputNames() const;
    std::vector<double*> CommonInputPtrs();
    // The leading checks shared by both plants ({9, 2}, V1, V2, n, C1, C2); {0, 0} when all pass.
    CheckResult CommonChecks();
};
