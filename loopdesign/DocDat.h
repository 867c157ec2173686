#pragma once
// CDocDat: the record of one control loop of a classic (DC-DC, peak-current-mode or PFC) design.
// It owns the loop's plant object and elements (sensor, modulator, compensator and the extra
// elements of the peak-current-mode and PFC designs), the design point, the compensator
// components, the design results, the step-response matrices, the nine graphs the design window
// draws, the display flags of every curve, the view state of the loop, the loss model and the
// source-code variable set. The design document holds two of them and a list of further records
// (CDdLst) for a design used as the plant.
//
// Its code is spread by concern: DocDat.cpp (data, reset, plant replacement, small accessors),
// DocDatCopy.cpp (assignment), DocDatSerialize.cpp (the record in files), DocDatResponses.cpp
// (loop responses) and DocDatList.cpp (CDdLst).
#include "core/LoopAnalysis.h"
#include "core/Matrix.h"
#include "core/MetaFunci.h"
#include "core/Trafunci0.h"
#include "libs/orvand/Grafi.h"
#include "loopdesign/Ccc.h"
#include "loopdesign/Dat.h"
#include "loopdesign/FunMer.h"
#include "plants/SampledLoop.h"
#include "plants/Trafunci.h"
#include "powerstage/Losses.h"

#include "platform/base/Archive.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <array>
#include <complex>
#include <memory>
#include <vector>

class CPlant;

// Variables of the source-code (equation) models: a selection value, the count, a text, and up to
// 22 equation texts with their values.
struct SourceCodeVariables {
    static constexpr int kCapacity = 22;
    SourceCodeVariables();
    bool operator==(const SourceCodeVariables&) const = default;

    int selection = 0;
    int count = kCapacity;
    CString text;
    std::array<CString, kCapacity> equations; // "return 0.0" in a new set
    std::array<double, kCapacity> values{};
};

// The plain values of a loop record that a copy carries over, with their values in a new record.
// Kept together so that copying, resetting and comparing cannot miss one.
struct DocDatValues {
    // Display flags of the loop functions (showLoop) and of the additional plant functions
    // (additionalShow), by position.
    enum LoopCurve { kShowR, kShowDigitalR, kShowKR, kShowA, kShowT, kShowDigitalT, kShowCL, kShowDigitalCL };
    enum AdditionalCurve {
        kShowGvv, kShowGvi, kShowGiLvi, kShowGiLio, kShowGiDvi, kShowGtvvi, kShowGtvio, kShowGtivi,
        kShowGtiio, kShowZiOl, kShowZi, kShowGi2viOl, kShowGi2viCl, kShowImported
    };
    // PFC line values by position: line angular frequency, phase of the outer compensator at twice
    // the line frequency, current gain, ripple amplitude and steady level of the outer compensator
    // output, peak line voltage; then the fundamental, THD and ripple constants.
    enum PfcLine { kPfcOmega, kPfcPhi, kPfcGain, kPfcRipple, kPfcLevel, kPfcVpk };

    bool operator==(const DocDatValues&) const = default;

    int loopKind = 0; // 0 single loop, 1 inner loop, 2 outer loop of a double loop
    int digitalChoice = 0;
    int showG = 0;
    std::array<double, 6> plantGroup{2.0, 6.0, 5.0, 0.1, 3.0, 1.0};
    // Peak-current-mode loop data; the last nine are the operating values of its input.
    std::array<double, 26> pcmcValues{};
    int showK = 0;
    std::array<double, 8> sensorGroup{2.0, 2.0, 5.0, 1.0, 3.0, 1.0, 0.02, 0.00625};
    int showM = 0;
    std::array<double, 6> modulatorGroup{};
    std::array<int, 8> showLoop{};
    int refStepEnable = 1;
    int vinStepEnable = 0;
    int ioStepEnable = 0;
    int rampEnable = 0;
    // Results of the last design: K factor (Ti for PI, the integrator time constant for single
    // pole), PI gain, phase-crossover frequency (Hz; -1 none) and gain margin (dB).
    double kFactor = 0;
    double piGain = 0;
    double phaseCrossover = 0;
    double gainMargin = 0;
    CString resultsReport;
    CString inputReport;
    CString solutionMapStatus;
    std::array<int, 5> paneValues{};
    int bodePoints = 300;
    int nyquistPoints = 600;
    double nyquistScale = 8.0;
    std::array<int, 2> nyquistCursor{1, 1};
    int designMethod = 0; // 0 K factor, 1 K plus, 2 manual
    double kPlus = 4.0;
    std::array<double, 5> manualFreqs{1500.0, 2500.0, 70000.0, 70000.0, 2000.0}; // fz1 fz2 fp1 fp2 fi
    // The frequencies of the last successful design; all 0 until a design has been calculated.
    std::array<double, 5> savedManualFreqs{};
    int noSolution = 0;
    int methodBoxFlag = 0;
    int calculated = 0;
    double limitCycleIndex = 0;
    std::array<double, 17> pfcLine{};
    int transientPoints = 257;
    double transientShown = 0.8;     // share of the computed span that is drawn
    double transientBandwidth = 0;   // Hz
    double transientTimeStep = 10.101; // s; 10.101 = not set
    int showTransientParams = 1;
    int transientMode = 0; // 0 automatic, 1 custom
    std::array<int, 14> additionalShow{};
    SourceCodeVariables sourceVariables;
};

// What a record keeps when another is assigned to it.
struct DocDatOwnValues {
    bool operator==(const DocDatOwnValues&) const = default;

    std::array<double, 8> storedPairs{1e-7, 0.0009, 1e-7, 0.0009, 1e-7, 0.0009, 1e-7, 0.0009};
    int fixedCompensator = 0; // the compensator is given (K and Kp below), not designed
    double givenKp = 0;
    double givenK = 0; // Ti for PI
};

class CDocDat : public CObject {
    DECLARE_SERIAL(CDocDat)
public:
    static constexpr int kGraphCount = 9;
    // Points of the design's sweeps: the tabulated loop, the crossing searches.
    static constexpr int kSweepPoints = 100;
    enum Graph {
        kGraphBodeMagnitude, kGraphBodePhase, kGraphNyquist, kGraphTransients, kGraphWaveform1,
        kGraphWaveform2, kGraphWaveform3, kGraphDesignWaveform1, kGraphDesignWaveform2
    };
    // The record's tag and the version text it writes.
    static constexpr const char* kTag = "CONTROL_PROG_ID_QVL.....";
    static constexpr const char* kVersionText = "01.01.01";
    // Smallest record a file can hold: the items every version carries, with empty texts.
    static constexpr unsigned kMinRecordBytes = 481;

    // Both plants are plain plants of type 0.
    CDocDat();
    CDocDat(const CDocDat&) = delete;
    // Copies every member but the merged curves, the losses, the stored pairs and the
    // fixed-compensator state; the plant objects keep their dynamic class (use SetPlant first
    // where the class may change).
    CDocDat& operator=(const CDocDat& other);
    // What a design computes and works with, copied from another record: the assignment without
    // the plants and the drawn graphs, which a design leaves alone (it draws them only once it
    // succeeds). A design refused afterwards puts the record back with it.
    void CopyDesign(const CDocDat& other);
    ~CDocDat() override;

    // Clears the elements and the results; keeps the loop kind, design method, K plus, manual
    // frequencies, view state, merged curves, losses and the function set.
    void ResetContent();

    CPlant* GetPlant() const { return m_plant.get(); }
    CPlant* GetSecondPlant() const { return m_secondPlant.get(); }
    // The gain between the compensator's output and the current comparator of a peak-current-
    // mode loop: the attenuation the peak-current modulator (kind 72) keeps beside its ramp
    // slope. It is the one factor of the loop the current-programmed plant leaves out.
    double PcmcModulatorGain() const { return m_pcmcModulator.m_Mn[8]; }
    // Copies the plant into the record's plant object, first replacing that object with one made
    // by the plant factory when its class or type id differs from the source's.
    void SetPlant(const CPlant& source);
    void SetSecondPlant(const CPlant& source);
    // Takes a plant object made elsewhere as the record's plant (the document rebuilds some plants
    // itself); the owner document of the replaced object carries over. Null is ignored.
    void AdoptPlant(std::unique_ptr<CPlant> plant);

    // False for plants given as a frequency-response file or as an equation.
    bool IsPlantBuiltIn() const;
    // 1 digital compensator, 0 analog or equation, -1 none or unknown.
    int IsDigitalRegulator() const;
    // The output voltage of the loop's plant: its own plant for a single loop, the document's
    // inner plant for the outer loop of a double loop, 0 for the inner loop or without a document.
    double GetOutputVoltage() const;
    // PFC line waveforms at time t (s).
    double GetRectifiedVin(double t) const;
    double GetLineCurrent(double t) const;

    // A digital compensator's loop runs on samples: the timing from its sample to the switch
    // (sampled_loop::DigitalTiming of the compensator and the plant); none for an analog loop.
    sampled_loop::Timing SampleTiming() const;
    // The highest frequency the loop's curves reach: the design point's maximum frequency, at most
    // half the sampling frequency of a sampled loop (above it the loop only repeats itself
    // mirrored). A sampled loop's margins are searched up to that half, whatever the maximum.
    double LoopTopFrequency() const;
    // Whether the loop's closed loop is stable: the Nyquist count of AnalyseLoop (`inner`, the
    // inner loop's record when the outer loop of a double loop is asked: its unstable closed-loop
    // poles are open-loop poles of the outer loop).
    bool IsClosedLoopStable(CDocDat* inner);

    // ---- The whole loop (DocDatAnalysis.cpp) ----
    // The record's loop analysed whole (core/LoopAnalysis.h): the Nyquist count of the closed
    // loop's unstable poles, every 0 dB crossing, the gain margin nearest 0 dB; an analog loop up
    // to where it has fallen away on its asymptote, a sampled one up to half its sampling
    // frequency. The same answer, without a new analysis, while the loop is the same.
    loop_analysis::LoopAnalysis AnalyseLoop() const;
    // The path of the loop without compensator A on which the analysis multiplies the compensator
    // in, and a design's candidates are tried (the same path while A is the same). Whoever holds
    // it keeps it: a path made again for a changed loop is a new one.
    struct UncompensatedLoop;
    std::shared_ptr<const UncompensatedLoop> UncompensatedPath() const;
    // The open-loop unstable poles of the loop without compensator that the analysis counts (an
    // inner loop's unstable closed-loop poles, those of a peak-current-mode plant's current loop).
    int OpenLoopUnstablePoles() const;
    // What the analysis needs of the loop besides its response: the top of a sampled loop, the
    // open-loop unstable poles (the inner loop's unstable closed-loop poles seen by the outer
    // loop of a double loop, those of the current loop inside a peak-current-mode plant), how far
    // an analog loop's features reach.
    loop_analysis::LoopShape AnalysisShape() const;
    // The compensator's response at s as the loop multiplies it in: a digital compensator at
    // z = e^(s·Ts) of its own sampling period.
    loop_analysis::ControllerFunction CompensatorFunction(const CMetaFunci& compensator) const;
    // The loop with a candidate compensator in place of the record's, at the points of the path of
    // A (UncompensatedPath), and what a design's acceptance reads of it (CountAndCrossings): the
    // design and the solution map judge a point by the same numbers.
    std::vector<std::complex<double>> LoopValuesOnPath(const UncompensatedLoop& loop,
                                                       const CMetaFunci& compensator) const;
    // The loop with that compensator as a function of s, the same loop the path's values are of.
    loop_analysis::LoopFunction LoopFunctionOf(const CMetaFunci& compensator) const;
    loop_analysis::LoopAnalysis CountAndCrossingsOf(const CMetaFunci& compensator) const;
    // Why the record's loop cannot be analysed: the element (plant, sensor, modulator, or
    // `compensator` when given, looked at on a few frequencies) that has no finite value somewhere
    // on the loop's path, and where; empty when the loop is finite (or has no plant or sensor yet).
    CString NonFiniteLoop(const CMetaFunci* compensator) const;
    // Why a design for the point (fc, PhM) is refused, from its loop's analysis: empty when the
    // loop is stable, followed to its end, crosses 0 dB at fc (within 0.5 %) with the margin PhM
    // (within half a degree) and nowhere with less (the phase followed from the origin, half a
    // degree's tolerance): the crossing of least margin it shows is then that one, or one of the
    // same margin. `loop` names the loop that fails where there are two ("the outer loop, ...");
    // without a name the reason speaks of "the loop" and "the closed loop".
    static CString DesignPointRefusal(const loop_analysis::LoopAnalysis& a, double fc, double PhM,
                                      const CString& loop = CString());
    static bool MeetsPoint(const loop_analysis::LoopAnalysis& a, double fc, double PhM);
    // Whether a design from the record's design point would be accepted (true for a compensator
    // given or placed by hand); the record itself is not changed.
    bool MeetsItsPoint();
    // Whether the record's loop has a solution map: a compensator designed from the design point
    // by a method the map can try.
    bool HasSolutionMap() const;
    // The method a point picked on the record's solution map is designed by: K plus (1) on the
    // K plus method, else K (0): a Manual design, or gains analysed as given, has no map of its
    // own and shows the K method's, the one its K tab designs by.
    int SolutionMapMethod() const;
    // The solution map's bands at the column frequencies f (solution_map::Bands): each point
    // designed as the design would design it by SolutionMapMethod and judged by the design's
    // acceptance (on the inner loop of a double loop, the outer loop designed again at its own
    // point and judged too). Every column shaded without a map.
    void SolutionMapBands(const std::vector<double>& f, std::vector<double>& lower, std::vector<double>& upper);
    // The reason the last design from a design point was refused; empty after one accepted.
    const CString& DesignRefusal() const { return m_designRefusal; }
    // The reason given by another record's design: an inner loop's point, accepted by the inner
    // loop, is refused when the outer loop designed again through it is.
    void SetDesignRefusal(const CString& why) { m_designRefusal = why; }

    // ---- The loop that runs (DocDatDigitalLoop.cpp) ----
    // Whether the loop runs as the digital version of its analog compensator (Design > Digital
    // control on a compensator kind that has one, a sampling frequency, the loop's elements): what
    // the converter then does is the sampled loop Tz, not the analog T it was designed as.
    bool RunsDigitalVersion() const;
    // That loop Tz analysed whole as AnalyseLoop analyses T: the compensator's quantised
    // coefficients at z = e^(s/fs), the loop seen through the hold after the accumulated delay, up
    // to half the sampling frequency; a compensator whose rounded poles left the unit circle is an
    // unstable part of the open loop. The same answer, without a new analysis, while Tz is the same.
    loop_analysis::LoopAnalysis AnalyseDigitalVersion() const;
    // The loop that runs analysed: the digital version's when the loop runs one, else AnalyseLoop.
    // The status bar, the reports and the digital sweep tell this loop.
    loop_analysis::LoopAnalysis AnalyseRunningLoop() const;

    // A(s), the loop without compensator (the sampled one for a sampled loop, at j·Im(s)).
    std::complex<double> EvalLoopWithoutCompensator(std::complex<double> s) const;
    // The closed loop from reference to output.
    std::complex<double> EvalClosedLoop(std::complex<double> s) const;
    // The loop gain T = R·A and the closed loop at s from one evaluation of the elements, for
    // tables that show both: closedLoop is what EvalClosedLoop answers.
    void EvalLoopAndClosedLoop(std::complex<double> s, std::complex<double>& loopGain,
                               std::complex<double>& closedLoop) const;
    // The same over a sweep, at s = j·w[i] for the n angular frequencies w, to the bit: each
    // element once over all points, then the products.
    void EvalLoopAndClosedLoopOnAxis(const double* w, int n, std::complex<double>* loopGain,
                                     std::complex<double>* closedLoop) const;
    // A(s) over a sweep, likewise.
    void EvalLoopWithoutCompensatorOnAxis(const double* w, int n, std::complex<double>* out) const;

    // The record in files: written at format version 50, read as the archive's format version says.
    void Serialize(CArchive& ar) override;

    // ---- Compensator design and the loop's design results ----
    // (DocDatDesign.cpp and DocDatLoop.cpp.)
    // Designs the compensator for the design point's fc and PhM (mode 0), or keeps it and moves
    // the design point to the loop's crossing (mode 1) or keeps both (other modes); then refreshes
    // the transfer-function set, the divider, the step responses, margins and attenuations.
    // `inner` is the inner loop's record when the outer loop of a double loop is calculated.
    // 1 on success; 0 with the calculated flag cleared on the first failure.
    int CalculateRegulator(int mode, int showMessages, CDocDat* inner);
    // alfa and beta of the K plus method for the compensator type at (fc, PhM); 0 when refused.
    int CalculateKplusFactors(int type, double fc, double PhM, double& alfa, double& beta);
    // Whether the compensator is designed from the design point (the K and K plus methods of a
    // compensator not given, a digital compensator), rather than given or placed by hand. Such a
    // design is accepted only on its loop's analysis, but for an equation compensator's, which is
    // what its equation says.
    bool DesignsFromPoint() const;
    // The compensator the record's method designs for (fc, PhM), into `compensator` and `ccc`
    // (copies of the record's own, or the record's own), with the K factor and PI gain it takes;
    // the record's loop itself is not changed. One of the answers below.
    enum { kDesigned = 1, kNoDesign = 0, kRegulatorFailed = -1 };
    int DesignForPoint(double fc, double PhM, CMetaFunci& compensator, Ccc& ccc, double& kFactor, double& piGain,
                       int showMessages);
    // Sizes a voltage-divider sensor for the loop; 1 when it did.
    int DesignSensorDivider();
    // Hands the loop to the transfer-function set.
    void UpdateTrafunci(CDocDat* inner);

    // Digital loop gain Tz at f (Hz): a sampled loop's own loop gain; for the digital version of
    // an analog compensator, its quantised discretisation Rz with the loop seen through the
    // converter that holds Rz's output for a sampling period after the accumulated delay.
    std::complex<double> EvalDigitalLoopGain(double f) const;
    // Digital closed loop at f (Hz): T/((1 + T)·K) with T = Tz.
    std::complex<double> EvalDigitalClosedLoop(double f) const;
    // Responses at f (Hz): magnitudes in dB, phases in degrees.
    double GetKModdB(double f) const;
    double GetKArg(double f) const;
    double GetRModdB(double f) const;
    double GetRArg(double f) const;
    double GetKRMod(double f) const;
    double GetKRModdB(double f) const; // 0 where K·R is 0
    double GetKRArg(double f) const;
    double GetTMod(double f) const;
    double GetTzModdB(double f) const; // 1e-15 where |Tz| is not positive
    double GetTzArg(double f) const;
    double GetCLzModdB(double f) const; // 1e-15 where |CLz| is not positive
    double GetCLzArg(double f) const;

    // A(s) at 100 log-spaced points of the design range into m_A (type 51); 0 when an element is
    // missing or the range is not increasing.
    int TabulateLoopWithoutCompensator();
    // The 0 dB crossing the loop shows (AnalyseLoop's crossing of least margin, its phase followed
    // from the origin) and its phase margin as an angle from -180 degrees; `count` receives the
    // number of crossings.
    int FindCrossFrequency(double& f, double& phaseMargin, int& count);
    // Moves fc and PhM to the crossing FindCrossFrequency finds; 0 and unchanged without one.
    int UpdateDesignPoint();
    // The phase crossover of the loop gain, kept in m_values.phaseCrossover: with several, the one
    // nearest 0 dB (the smallest change of gain, up or down, that makes the loop unstable).
    int FindPhaseCrossover();
    // Step responses, then (CalculateTransients only) gain margin, attenuations and the
    // calculated flag. A PFC plant gets no step responses from CalculateTransients.
    void CalculateTransients(CDocDat* inner);
    // Gain margin, attenuations and the calculated flag, without the step responses.
    void CalculateMargins(CDocDat* inner);
    void UpdateTransients(CDocDat* inner);
    void CalculateAttenuations();
    // 20·log10|K·R| at the switching frequency of the converter (the figure the status bar shows as
    // Att), or the no-value marker where none applies.
    double AttenuationAtFsw() const;
    // The switching frequency of the converter the loop acts on (Hz): its own plant's, or for an
    // outer loop around an inner loop design, the inner plant's; 0 without a plant.
    double SwitchingFrequency() const;
    // 2·|G(0)|·|K(0)|·c, c the integral coefficient of the compensator's discretisation.
    void CalculateLimitCycleIndex();

    // ---- Members ----
    DocDatValues m_values;
    DocDatOwnValues m_own;
    CMetaFunci m_A; // the loop without compensator, tabulated (type 51)
    CMetaFunci m_currentSensor;  // peak-current-mode design
    CMetaFunci m_pcmcModulator;  // peak-current-mode design; its gain scales A
    CTrafunci0 m_pcmcSet;
    CMetaFunci m_sensor;
    CMetaFunci m_modulator;
    CMetaFunci m_compensator;
    CMetaFunci m_multiplier; // PFC design (types 61, 62)
    CMatrix m_refStep;
    CMatrix m_refStepShape;
    CMatrix m_vinStep;
    CMatrix m_vinStepShape;
    CMatrix m_ioStep;
    CMatrix m_ioStepShape;
    CMatrix m_refRamp;
    CDat m_dat;
    Ccc m_ccc;
    std::array<CGrafi, kGraphCount> m_graphs;
    CFunMerLst m_mergedCurves;
    CTrafunci m_trafunci;
    CLosses m_losses;

private:
    // A new plant from the plant factory for the type id; std::bad_alloc when none can be made.
    static std::unique_ptr<CPlant> makePlant(int typeId);
    void replacePlant(std::unique_ptr<CPlant>& slot, const CPlant& source);
    void serializeSourceVariables(CArchive& ar);
    // A(s) given the sensor's value k at s.
    std::complex<double> loopWithoutCompensator(std::complex<double> s, std::complex<double> k) const;
    // The same over a sweep at s = j·w[i], given the sensor's values there.
    void loopWithoutCompensatorOnAxis(const double* w, int n, const std::complex<double>* k,
                                      std::complex<double>* out) const;
    std::complex<double> closedLoopOf(std::complex<double> t, std::complex<double> r, std::complex<double> a,
                                      std::complex<double> k) const;

    // The analysis of the loop and the path of A, kept while the loop is the same
    // (DocDatAnalysis.cpp); never copied.
    struct AnalysisCache;
    mutable std::shared_ptr<AnalysisCache> m_analysisCache;
    // The analysis of the digital version's loop, kept while Tz is the same
    // (DocDatDigitalLoop.cpp); never copied.
    struct DigitalVersionCache;
    mutable std::shared_ptr<DigitalVersionCache> m_digitalVersionCache;
    // The loop without compensator seen through the hold in front of the analog modulator of a
    // digital version, at w (rad/s).
    std::complex<double> heldLoopWithoutCompensator(double w) const;
    CString m_designRefusal;

    std::unique_ptr<CPlant> m_plant;
    std::unique_ptr<CPlant> m_secondPlant;
    // The inner record a running design was given: the inner context of its crossing searches
    // when no design document answers. Set only while CalculateRegulator or CalculateTransients
    // runs; never copied.
    CDocDat* m_designInner = nullptr;
    friend class DesignInnerScope;
};

// Keeps the design's inner record for the crossing searches while a design runs.
class DesignInnerScope {
public:
    DesignInnerScope(CDocDat& record, CDocDat* inner) : m_record(record), m_saved(record.m_designInner)
    {
        record.m_designInner = inner;
    }
    ~DesignInnerScope() { m_record.m_designInner = m_saved; }
    DesignInnerScope(const DesignInnerScope&) = delete;
    DesignInnerScope& operator=(const DesignInnerScope&) = delete;

private:
    CDocDat& m_record;
    CDocDat* m_saved;
};

// A counted list of loop records: the records of a design used as the plant.
class CDdLst : public CObject {
    DECLARE_SERIAL(CDdLst)
public:
    CDdLst();
    CDdLst(const CDdLst&) = delete;
    CDdLst& operator=(const CDdLst&) = delete;
    ~CDdLst() override;

    // Appends a copy of the record, with plant objects of the classes the factory gives for its
    // plants' type ids.
    void AddDocDat(const CDocDat& record);
    void ResetContent();
    // The record at index, or null when the index is out of range.
    CDocDat* getDocDatPtr(int index) const;
    int GetCount() const { return static_cast<int>(m_records.size()); }

    // int32 count, then each record. The records read replace the list's content.
    void Serialize(CArchive& ar) override;

private:
    std::vector<std::unique_ptr<CDocDat>> m_records;
};
