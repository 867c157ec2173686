#pragma once
// CPlantPFC: the control structure of the single-phase boost power-factor-correction plants. A PFC
// design has an inner current loop, whose plant is the boost power stage linearised at one line
// angle, and an outer voltage loop, which sees the power stage through the multiplier. The same
// plant class serves both loops; the object with the outer-loop flag set is the outer loop's plant
// and reaches the inner loop through the element's multiplier path.
//
// The base also gives the line-cycle waveforms the PFC graphs show: the rectified line voltage
// (60), the line current (96), the outer compensator's output (101), the oscillator ramp (103) and
// the inner compensator's output at the instant of largest switching ripple (104).
#include "plants/Plant.h"
#include "plants/PfcLineModel.h"

class CParaTransfe;

class CPlantPFC : public virtual CPlant {
public:
    // Loop-function ids of the outer-loop object: its plant, A, T and the closed loop.
    static constexpr int kOuterPlant = 18;
    static constexpr int kOuterUncompensated = 48;
    static constexpr int kOuterLoopGain = 49;
    static constexpr int kOuterClosedLoop = 50;
    // Waveform curve ids.
    static constexpr int kCurveRectifiedLine = 60;
    static constexpr int kCurveLineCurrent = 96;
    static constexpr int kCurveOuterCompensator = 101;
    static constexpr int kCurveRamp = 103;
    static constexpr int kCurveInnerCompensator = 104;
    // The peak of the line voltage is Vin times this rounded √2 wherever the line cycle is drawn,
    // so that the plant's waveforms and the design's stored line values agree digit for digit.
    static constexpr double kCrestFactor = kPfcCrestFactor;

    // Outer-loop object: the multiplier path to the inner plant's output stage. Inner-loop object:
    // G(s) from the continuous-conduction set while the conduction mode is 0, else 0.
    Complex Evaluate(double re, double im) const override;
    bool IsPFC() const override;
    CString GetControlledMagnitudeName() const override;
    // 18 the plant; 39/48 A, 40/49 T, 41/50 the closed loop; 0 otherwise.
    Complex EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord) override;
    using CPlant::EvaluateKind;
    // The loop functions on the outer record (first) for the outer-loop object, on the inner
    // record (second) otherwise.
    Complex EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvalLoopGain(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvalClosedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // 60: the rectified line voltage from the plant's own Vin and fline; 0 otherwise.
    double GetStructureValue(int functionId, double t) override;
    // 96 line current, 101 outer compensator output, 103 ramp, 104 inner compensator output, with
    // the outer record first and the inner record second; 0 otherwise.
    double GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord) override;
    bool CanReferenceStep() const override;
    int GetTimeRangeMode() const override;
    bool IsSingleSwitchConverter() const override;
    bool IsPfcConverter() const override;
    bool IsDutyControlledConverter() const override;
    bool IsOuterLoopPlant() const override;

    // Curve interface.
    std::vector<int> GetCurveIds() override;
    std::vector<int> GetLoopCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    // Two line periods over the given number of instants.
    void GetTimeBase(std::vector<double>& times) override;
    // Two switching periods over the given number of instants.
    void GetDesignTimeBase(std::vector<double>& times) override;
    CurveMap GetStageGraphs1() override;
    CurveMap GetStageGraphs2() override;
    CurveMap GetStageGraphs3() override;
    CurveMap GetAnalogDesignGraphs1() override;
    CurveMap GetAnalogDesignGraphs2() override;
    CurveMap GetDesignDataGraphs() override;

    // Line-cycle quantities (t in s).
    // Vo with its twice-line-frequency ripple.
    double EvalOutputVoltage(double t) const;
    // 1 − |vin|/vo limited to [0, 1]; 0 when vo is 0.
    double EvalLineDuty(double t) const;
    // The instant of the first zero of the switching ripple's slope over one line period (199
    // steps, linear interpolation in the step); 0 when there is none.
    double FindLargestRippleInstant() const;

    // What both PFC plants share: the inputs (rms line voltage first), their defaults and checks;
    // R = Vo²/Po as the operating point ({"R(Ohms)"}, {R}, {""}), the conduction mode left as it
    // is; the boost's topology code.
    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    CPlant::CheckResult CheckInputs() override;
    int ComputeOperatingPoint() override;
    std::vector<CString> GetOperatingPointNames() const override;
    std::vector<double> GetOperatingPointValues() const override;
    std::vector<CString> GetOperatingPointTexts() const override;
    int GetTopologyCode() const override;

protected:
    // The kernel of the load's model, run on the plant's kernel record.
    using ModelKernel = int (*)(CParaTransfe& record);
    // The inductor current from the duty cycle at the line angle by that kernel, into the continuous
    // set (there is no discontinuous model); 1.
    int BuildPfcModel(ModelKernel kernel);
    // n/den for the output stage: NaN in both parts where den is 0 or not finite.
    static Complex OutputStageQuotient(Complex n, Complex den);
};
