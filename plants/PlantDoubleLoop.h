#pragma once
// CPlantDoubleLoop: the control structure of the DC-DC plants with two loops, an inner loop on a
// current of the power stage and an outer loop on the output voltage through the inner loop's
// reference. A design keeps two objects of the same concrete class, one per loop record: the
// inner-loop object is a current-loop plant on the power stage; the outer-loop object (outer-loop
// flag set) sees the closed inner loop as its plant.
//
// The timing-diagram operations (carrier, modulating signal, PWM, inductor-current waveform) and
// the compensator ripple written here are shared in form with the single-loop and
// peak-current-mode structures.
#include "plants/Plant.h"

class CParaTransfe;

class CPlantDoubleLoop : public virtual CPlant {
public:
    // Loop-function ids of the outer-loop object.
    static constexpr int kOuterPlant = 18;
    static constexpr int kOuterUncompensated = 48;
    static constexpr int kOuterLoopGain = 49;
    static constexpr int kOuterClosedLoop = 50;
    static constexpr int kClosedLoopAudio = 51;
    static constexpr int kClosedLoopZo = 52;
    static constexpr int kClosedLoopZi = 53;

    // Inner-loop object: G(s) from the coefficient sets; outer-loop object: the plant's
    // EvalDoubleLoopFunc with the inner loop closed, or 0 while the inner plant has no models.
    Complex Evaluate(double re, double im) const override;
    void EvaluateOnAxis(const double* w, int n, Complex* out) const override;
    bool IsDoubleLoop() const override;
    CString GetControlledMagnitudeName() const override;
    Complex EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // The plant's loop functions on the outer loop's record (first) when this object serves the
    // outer loop, on the inner loop's record (second) otherwise.
    Complex EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvalLoopGain(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvalClosedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // The loop functions of either loop (the base's on the record this object serves) over a
    // sweep, factor by factor; the closed loops of the two loops together point by point.
    void EvaluateKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                            CDocDat* otherRecord) override;
    void EvalLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record, CDocDat* otherRecord) override;
    // 56 inductor voltage, 61 inductor current, 62 diode current, 65 output voltage.
    double GetStructureValue(int functionId, double t) override;
    // 90 carrier, 91 modulating signal, 99 PWM, all of the inner loop: its ramp (Vp, Vv, tr) and
    // its compensator's ripple, read from the second record (the first when there is no second).
    double GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord) override;
    double GetModulatingRipple(double t, CDocDat* record) override;
    // The record's compensator output in steady state at t: its answer to the sensed current's
    // ripple.
    double GetCompensatorOutputRipple(double t, CDocDat* record) override;
    CString GetStructureTemplateName() const override;
    bool RegulatesOutputVoltage() const override;
    int GetTimeRangeMode() const override;
    bool IsSingleSwitchConverter() const override;
    bool IsDutyControlledConverter() const override;
    bool IsOuterLoopPlant() const override;

    // Curve interface.
    std::vector<int> GetCurveIds() override;
    std::vector<int> GetLoopCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    Complex EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord) override;

    // Own operations, in order: the timing diagram.
    virtual double EvalDiodeCurrentWave(double t);
    virtual double EvalInductorCurrentWave(double t);
    virtual double EvalCarrier(double t, CDocDat* record);
    virtual double EvalModulatingWave(double t, CDocDat* record);
    virtual double EvalPwmWave(double t, CDocDat* record);

    // Closed loops of the two loops (outer record first, inner record second).
    Complex CalcClosedLoopGvv(Complex s, CDocDat* outer, CDocDat* inner);
    Complex CalcClosedLoopZo(Complex s, CDocDat* outer, CDocDat* inner);
    Complex CalcClosedLoopZi(Complex s, CDocDat* outer, CDocDat* inner);
    Complex CalcReferenceToOutput(Complex s, CDocDat* outer, CDocDat* inner);

    // Writes the kernel record's b0..b3, a0..a3 into CFunSk; CFunS::SetCoefs's result.
    int StoreInFunction(const CParaTransfe& record, int k);
};
