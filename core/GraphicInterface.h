#pragma once
// CGraphicInterface: the interface through which every plottable element (plants, classic
// sensors, compensators and modulators, the blocks of the three-phase design) hands its curves to
// the rest of the program: which function ids it offers, their complex value at a point s, Bode
// arrays, time-domain waveforms, step responses and their settings. It holds no data; an element
// carries it as a base and overrides what it offers. The builders below fill a graph set from an
// element.
//
// Frequencies are in Hz and always evaluated at s = (0, 2πf). Function ids are keys of the
// transfer-function catalogue; ids above 38 are loop functions, which need the loop's design
// records. The design records (the loop's own and the document's other one) are passed through
// unchanged by the interface.
#include "core/GraphicsSetData.h"
#include "core/Matrix.h"
#include "core/RationalStep.h"

#include <complex>
#include <map>
#include <vector>

class CDocDat;

// Waveform-graph id -> the function ids of the curves that go into that graph, in order.
using CurveMap = std::map<int, std::vector<int>>;

// What the step responses of one loop keep from one span to the next (the automatic time setting
// lengthens the span, its time step kept, until the responses settle): for each step kind the
// samples and the transform of the longest period formed. A span twice as long, whose shorter
// period has the same length and the same frequencies, takes them instead of forming them again.
// Valid only while the loop stays as it was: one object per growing span.
struct StepSpanMemory {
    struct Period {
        int length = 0;
        double df = 0;
        std::vector<std::complex<double>> samples, transform;
    };
    Period kinds[3];
};

class CGraphicInterface {
public:
    using Complex = std::complex<double>;

    virtual ~CGraphicInterface() = default;

    // --- Bode curves of the element ---------------------------------------------------------------
    // Writes the y values of the element's curves into a set prepared by FillBodeGraphics
    // (magnitude in dB into graph 0, phase in degrees into graph 1).
    virtual void FillBodeMatrix(CGraphicsSetData& set);
    // Function ids offered as Bode curves.
    virtual std::vector<int> GetCurveIds();
    // Whether the element can deliver that curve (a curve it cannot is shown disabled).
    virtual bool HasCurves(int functionId);
    // Loop function ids (above 38) offered with the design records.
    virtual std::vector<int> GetLoopCurveIds();
    // Magnitude (dB) and phase (degrees) of a loop function over the frequencies.
    virtual void GetBode(int functionId, const std::vector<double>& frequencies, std::vector<double>& magnitude,
                         std::vector<double>& phase, CDocDat* record, CDocDat* otherRecord);
    // The value of a curve at s; 0 for ids the element does not offer.
    virtual Complex EvaluateCurve(int functionId, Complex s);
    // True for elements whose curves are valid only after BeginEvaluation once per sweep and
    // SetEvaluationPoint at each point.
    virtual bool IsCompensatorLike();
    // Prepares the element's per-point state for s (also known as CalcMatrices).
    virtual void SetEvaluationPoint(Complex s);
    // Prepares the element's per-sweep state (also known as CalcOperatingPoint).
    virtual void BeginEvaluation();
    // Whether the curve carries a vertical marker line, and its x (GetMarkerLine is also known
    // as GetMarkerPosition).
    virtual bool HasMarkerLine(int functionId);
    virtual double GetMarkerLine(int functionId);
    // The curve ends below this frequency (half the sampling frequency of a sampled loop, whose
    // response above it only repeats what lies below); infinite for a curve over the whole sweep.
    virtual double GetCurveTopFrequency(int functionId);

    // --- Magnitude-only curves --------------------------------------------------------------------
    // Writes the y values of the curves prepared by FillMagnitudeGraphics into graph 0.
    virtual void FillGraphs(CGraphicsSetData& set);
    virtual std::vector<int> GetMagnitudeCurveIds();
    virtual Complex EvaluateMagnitudeCurve(int functionId, Complex s);

    // --- Waveforms --------------------------------------------------------------------------------
    // Fills the time instants (the vector is sized by the caller) of the element's waveforms.
    virtual void GetTimeBase(std::vector<double>& times);
    // The time instants of the design-data waveforms (also known as GetSwitchingTimeBase).
    virtual void GetDesignTimeBase(std::vector<double>& times);
    // The ids of the three power-stage groups (GetStageGraphs1 to 3), flattened in that order.
    virtual std::vector<int> GetStageCurveIds();
    // The three waveform groups of the element.
    virtual CurveMap GetStageGraphs1();
    virtual CurveMap GetStageGraphs2();
    virtual CurveMap GetStageGraphs3();
    // The ids of the extra power-stage group (GetExtraStageGraphs), flattened.
    virtual std::vector<int> GetExtraStageCurveIds();
    virtual CurveMap GetExtraStageGraphs();
    // The ids of GetAnalogDesignGraphs1 followed by those of GetAnalogDesignGraphs2.
    virtual std::vector<int> GetAnalogDesignCurveIds();
    // The analog (GetAnalogDesignGraphs1, 2) and digital (GetDigitalDesignGraphs1, 2) design
    // waveform groups, and the design-data waveforms.
    virtual CurveMap GetAnalogDesignGraphs1();
    virtual CurveMap GetAnalogDesignGraphs2();
    virtual CurveMap GetDigitalDesignGraphs1();
    virtual CurveMap GetDigitalDesignGraphs2();
    virtual CurveMap GetDesignDataGraphs();
    // Computes the values y of a waveform at the instants x (also known as GetWaveformValues and
    // ComputeWaveform). `set` is the set being filled, or null.
    virtual void FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                              CGraphicsSetData* set);
    // The same for waveforms that need the design records (also known as GetTimingValues).
    virtual void FillWaveformWithDesign(int functionId, const std::vector<double>& x, std::vector<double>& y,
                                        CDocDat* record, CDocDat* otherRecord);
    // The number of time samples the element imposes on its waveforms; 0 leaves it free (also
    // known as GetFixedPointCount and GetWaveformSampleCount).
    virtual int GetTimePointCount();

    // --- Step responses ---------------------------------------------------------------------------
    // Fills the element's step-response curves.
    virtual void FillTransients(CGraphicsSetData& set, CDocDat* record, CDocDat* otherRecord);
    // End frequency F, point count N and time step of the step responses; 0 when the element has
    // no time responses. The interface answers 1 and leaves the outputs untouched.
    virtual int GetTransientSettings(double& endFrequency, int& points, double& timeStep, CDocDat* record,
                                     CDocDat* otherRecord);
    // The response to a step of that kind (0 reference, 1 output current, 2 input voltage) at s.
    virtual Complex EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord);
    // That EvaluateKind at s = j·w[i] for the n angular frequencies w, into out, to the bit; called
    // between BeginStepSampling and EndStepSampling. Point by point here; an element whose step
    // functions are products of a few factors computes each factor over the whole sweep.
    virtual void EvaluateStepOnAxis(int stepKind, const double* w, int n, Complex* out, CDocDat* record,
                                    CDocDat* otherRecord);
    // Called before and after the step-kind EvaluateKind is sampled over one step response; the
    // records do not change in between, so an element may compute once what does not depend on s.
    virtual void BeginStepSampling(CDocDat* record, CDocDat* otherRecord);
    virtual void EndStepSampling();
    // The transfer function of a step kind as a ratio of polynomials, num/den, where the element
    // and the loop's elements are all such ratios: the step response is then computed exactly
    // from them rather than from samples of EvaluateKind. False here (and where the element
    // cannot write it so), with num and den not to be used.
    virtual bool GetStepRatio(int stepKind, CDocDat* record, CDocDat* otherRecord, dv::Polynomial& num,
                              dv::Polynomial& den);
    // which 0: the scale of the step response; which 1: the height of the drawn input step.
    // -1.0 means the element has no such value.
    virtual double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord);
    // The level the step response starts from; -1.0 means the element has none.
    virtual double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord);

    // --- Non-virtual helpers ----------------------------------------------------------------------
    // 20·log10|H(j·2πf)| of curve k, in dB.
    double getMagnitude(int functionId, double frequency);
    // The phase of curve k at j·2πf, in degrees, in (-180, 180].
    double getPhase(int functionId, double frequency);
    // Magnitude (dB) and phase (degrees) of curve k over the frequencies. BeginEvaluation runs
    // once, SetEvaluationPoint before each point. Outputs shorter than the frequencies are grown.
    void getBode(int functionId, const std::vector<double>& frequencies, std::vector<double>& magnitude,
                 std::vector<double>& phase);
    // The step response of a step kind from `points` frequency samples taken for a time step
    // `timeStep` (or, where GetStepRatio answers and the loop is stable, from the ratio exactly):
    // `response` gets (time, value) rows, `drawing` the four (time, value) corners of the input
    // step drawn with it. False, with nothing written, for a kind above 2 or a zero time
    // span; false when the element has no start level, scale or step height, or when no response
    // could be formed. The rows are `timeStep` apart. `finalValue`, when given, gets the level the
    // response settles to (its value at DC).
    // `memory`, when given, carries the samples and transform of the longest period formed for each
    // kind from one call to the next of the same loop in the same state, as a growing span asks.
    bool getStepResponse(int stepKind, int points, double timeStep, CMatrix& response, CMatrix& drawing,
                         CDocDat* record, CDocDat* otherRecord, double* finalValue = nullptr,
                         StepSpanMemory* memory = nullptr);

    // Every function id of the waveform groups 17, 18, 19 and the extra groups 23 and 24, in map
    // order. The panes of the graph windows use them to offer the element's waveforms.
    std::vector<int> GetWaveformIds1();
    std::vector<int> GetWaveformIds2();
    std::vector<int> GetWaveformIds3();
    std::vector<int> GetWaveformIdsExtra1();
    std::vector<int> GetWaveformIdsExtra2();
};

// The vectors of a curve map in ascending graph id, appended in order, duplicates kept.
std::vector<int> FlattenCurveMap(const CurveMap& map);

// Bode graphs 0 (magnitude) and 1 (phase) of the element's curves over n log-spaced frequencies
// from fmin to fmax. The graphs are added when the set is empty; otherwise the curves go into the
// existing graphs 0 and 1. With `only`, just the curves whose function id it lists.
void FillBodeGraphics(CGraphicsSetData& set, CGraphicInterface& element, int n, double fmin, double fmax,
                      const std::vector<int>* only = nullptr);
// The same for the element's loop functions, computed with the design records; phases unwrapped.
void FillBodeGraphicsWithDesign(CGraphicsSetData& set, CGraphicInterface& element, CDocDat* record,
                                CDocDat* otherRecord, int n, double fmin, double fmax,
                                const std::vector<int>* only = nullptr);
// The magnitude-only graph (graph 0) of the element's magnitude curves.
void FillMagnitudeGraphics(CGraphicsSetData& set, CGraphicInterface& element, int n, double fmin, double fmax);
// The element's three waveform groups (GetStageGraphs1 to 3), n samples each (0 means 300).
void FillWaveformGraphics(CGraphicsSetData& set, CGraphicInterface& element, int n);
// One graph per entry of the map, in ascending graph id, with the waveform-graph catalogue's texts
// and one curve per function id over the element's time base (n samples; 0 means 300).
void FillWaveformGraphicsOfMap(CGraphicsSetData& set, CGraphicInterface& element, CurveMap map, int n);
void FillWaveformGraphicsOfMapWithDesign(CGraphicsSetData& set, CGraphicInterface& element, CurveMap map,
                                         CDocDat* record, CDocDat* otherRecord, int n);
// The design-data waveforms (GetDesignDataGraphs) over the time base of GetDesignTimeBase.
void FillWaveformGraphicsWithDesign(CGraphicsSetData& set, CGraphicInterface& element, CDocDat* record,
                                    CDocDat* otherRecord, int n);
