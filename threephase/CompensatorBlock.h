#pragma once
// CCompensatorBlock: what the current and the voltage compensator share. A PI (standard or
// parallel form, or its backward-Euler z-domain form) or, for the current loop under alpha-beta
// P-resonant control, a P-resonant controller, designed from a crossover frequency and phase
// margin against the loop it closes, or analysed from two given gains. The design runs on a Loop
// record (the uncompensated loop and the sampling settings), so it can be exercised on any loop;
// the blocks build that record from the converter's queries.
#include "blocks/BlockRoles.h"
#include "blocks/Entity.h"
#include "threephase/LoopMargins.h"
#include "threephase/PiDesign.h"

#include <memory>

class CCompensatorBlock : public CEntity, public CCompensatorRole {
public:
    enum Form { kStandardForm = 0, kParallelForm = 1 };
    enum Group { kGroupPhMFc = 0, kGroupKpTi = 1, kGroupKpKi = 2, kGroupKzRz = 3 };
    enum Option { kOptionForm = 1, kOptionGroup = 2 };
    // Value indices of GetSweepValues and GetAllValuePtrs.
    enum Value { kPhM = 0, kFc = 1, kKp = 2, kTi = 3, kKi = 4, kKz = 5, kRz = 6 };

    struct Fields {
        int form = kStandardForm;
        double PhM = 0.0, Fc = 0.0, Kp = 0.0, Ti = 0.0, Ki = 0.0, Kz = 0.0, Rz = 0.0;
        pidesign::Coefficients coefficients;
        bool operator==(const Fields&) const = default;
    };

    // What a design reads of the rest of the converter.
    struct Loop {
        pidesign::LoopFunction Lu; // the uncompensated loop
        bool digital = false;
        bool resonant = false; // P-resonant control (current loop only)
        double T = 0.0;        // the loop's sampling period
        double w0 = 0.0;       // grid angular frequency
        double fline = 0.0;    // grid frequency
    };

    const Fields& GetFields() const { return m_fields; }
    // The loop's sampling period: one update per switching period with single update, two with
    // double update, else the sensor's Ns per period.
    static double SamplingPeriod(double fsw, bool singleUpdate, bool doubleUpdate, double ns);
    int GetForm() const { return m_fields.form; }
    // Sets the values directly (tests and the dialog's working copies).
    void SetValues(double PhM, double Fc, double Kp, double Ti, double Ki, double Kz, double Rz);

    // The loop as the converter gives it now: the model's operating point is prepared once here, and
    // Lu prepares only the matrices at each s, so a loop serves one design or analysis.
    Loop GetLoop();
    // The same without Lu (nothing prepared): what evaluating the compensator alone needs.
    Loop GetLoopSettings();
    // The design or the analysis of the current edit group on `loop`, then the coefficients. A
    // design point the controller cannot reach keeps the gains of the last design that stood
    // (GetDesignProblem says why, and the status and reports give what those gains reach now); the
    // point asked stays, to be designed when the loop allows it again.
    void Design(const Loop& loop);
    // The top of a loop's figures: half the sampling frequency of a sampled loop, else no limit.
    static double TopFrequency(const Loop& loop);
    // What the whole-loop count needs of a loop: its top, and the resonant controller's poles on
    // the axis at the grid frequency.
    static pidesign::LoopShape ShapeOf(const Loop& loop);
    // The whole loop with the block's gains on `loop`: stability, crossings, gain margin.
    pidesign::LoopAnalysis AnalyseWholeOn(const Loop& loop) const;
    // The same on the converter's loop as it is now, kept until the converter's state changes.
    const pidesign::LoopAnalysis& GetLoopAnalysis();
    // The gain margin of the design in dB: the passage of the phase through -180 degrees nearest
    // 0 dB (below half the sampling frequency of a sampled loop), positive when the loop is
    // stable, negative when not; infinite without a passage.
    double GetGainMargin();
    // Whether the closed loop with the block's gains is stable; a block outside a converter has no
    // loop that says otherwise.
    bool IsLoopStable() { return !GetOwner() || GetLoopAnalysis().Stable(); }
    // K(s) and L(s) = Lu(s)*K(s) on a loop.
    Complex EvaluateOn(const Loop& loop, Complex s) const;
    Complex Evaluate(Complex s) final { return EvaluateOn(GetLoopSettings(), s); }
    Complex EvalLoopGain(Complex s);
    double GetSamplingPeriod() { return GetLoopSettings().T; }
    double FindCrossover();
    double GetLoopPhase(double f);

    // What the dialog offers now: the edit groups in key order, and the forms (P-resonant control
    // has only the parallel one).
    std::vector<int> GetOfferedGroups();
    std::vector<int> GetOfferedForms();
    // A pair that the form does not show goes back to "PhM and Fc" after a form change.
    static bool GroupFitsForm(int form, int group);
    // Takes the entity part of `other` only (edit group, picture...), keeping form and values.
    void RestoreBaseFrom(const CEntity& other) { CEntity::AssignFrom(other); }

    // Sets the form and designs; SetForm also notifies the form-changed list.
    void SetForm(int form);
    void SetFormNoNotify(int form);

    bool IsParamZero(int group) override;
    void Calculate() override;
    void NotifyInputsChanged() override;
    bool IsLogScale(int index) override;
    void NotifyDesignChanged() override;
    void Recalculate() override;
    std::vector<double> GetSweepValues() override;
    std::vector<int> GetSweepIndices() override;
    bool HasSweep() override;
    void SetOperatingPair(double f, double p) override;
    void GetOperatingPair(double* f, double* p) override;
    Complex ApplyTransfer(Complex s) override;
    void NotifyTuningChanged() override;
    CString GetDesignProblem() override { return m_problem; }
    CString GetLoopStatus() override;
    bool AnalyseOwnLoop(loop_analysis::LoopAnalysis* analysis) override;
    void MarginBoundsOfSweep(const std::vector<double>& f, const std::vector<Complex>& values,
                             const std::vector<double>& phaseDeg, std::vector<double>& low,
                             std::vector<double>& high) override;
    CString GetReport() override;
    CString GetReportDetails() override;
    int GetPictureId() override;

    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    std::vector<double*> GetAllValuePtrs() override;
    std::map<int, ComboOption> GetComboOptions() override;
    std::vector<int> GetComboIds() override;
    std::map<int, int> GetComboSelections() override;

    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int id, Complex s) override;
    bool IsCompensatorLike() override { return true; }
    void SetEvaluationPoint(Complex s) override;
    void BeginEvaluation() override;
    void Serialize(CArchive& ar) override;
    bool HasMarkerLine(int id) override;
    double GetMarkerLine(int id) override;
    double GetCurveTopFrequency(int id) override;

    // The names of the edit groups, by key.
    static const std::map<int, CString>& GroupNames();

public:
    struct Profile {
        int type;
        int compensatorCurve, openLoopCurve, closedLoopCurve;
        int formEvent, inputsEvent, designEvent, transferEvent, pointEvent, tuningEvent;
        double defaultFc;
        const char* title;     // "Current Compensator"
        const char* loopWord;  // "Current"
        const char* suffix;    // "i"
        // The converter's answers for this loop: the uncompensated loop, the plant and the sensor
        // of the closed-loop curve, the model's preparations, and the sample count of the sensor
        // whose Ns sets the loop's period under multisampling.
        Complex (CConverter::*uncompensated)(Complex);
        Complex (CConverter::*uncompensatedAtPoint)(Complex); // from the last matrices
        Complex (CConverter::*plant)(Complex);
        Complex (CConverter::*sensor)(Complex);
        void (CConverter::*matrices)(Complex);
        void (CConverter::*operatingPoint)();
        double (CConverter::*sensorNs)();
        // The record holds the edit group before the form (current loop) or after it.
        bool groupFirst;
    };

protected:
    CCompensatorBlock(CConverter* owner, const Profile& profile);
    void AssignFrom(const CEntity& other) override;

    // P-resonant control now (never for the voltage loop).
    virtual bool IsResonant() { return false; }
    // The uncompensated loop at the crossover; the voltage loop first moves Fc off twice the grid
    // frequency.
    virtual Complex UncompensatedAtFc(const Loop& loop);
    // Digital "Kp and Ki" analyses the loop (the voltage loop never offers that pair there).
    virtual bool AnalysesDigitalKpKi() { return true; }
    bool IsDigitalDesign();

    Fields m_fields;
    Profile m_profile;
    // The uncompensated loop at s (the owner exists).
    Complex UncompensatedAt(Complex s);
    // The converter's state as the last design left it.
    std::vector<std::uint8_t> m_designedState;

private:
    void Analyse(const Loop& loop);
    // Kp and Ki of the resonant controller, or the PI of the loop's domain, at PhM and Fc; false,
    // with the reason in m_problem, when the controller cannot reach that point.
    bool DesignAtCrossover(const Loop& loop);
    // Puts the gains of the last design that stood back after a design point without a design.
    void KeepLastDesign(const Fields& before);
    // Why a PI or P-resonant controller meets no design at PhM and Fc, for a loop value G there.
    CString NoDesignReason(const Loop& loop, double followed) const;
    // Why the design at PhM and Fc does not stand: the whole loop it gives is unstable.
    CString UnstableReason(const Loop& loop, const pidesign::LoopAnalysis& a) const;
    // "a PI", "a digital PI", "a P-resonant compensator".
    static CString ShapeName(const Loop& loop);
    // The band of margins the block's controller shape reaches at f for an uncompensated loop whose
    // phase there is `angleDeg` (followed).
    static pidesign::MarginBand ShapeBand(const Loop& loop, double f, double angleDeg);
    // The part of `band` whose designs at f (loop value G, followed phase) leave the whole loop
    // stable, one interval, tried on the map's path.
    pidesign::MarginBand StableBand(const Loop& loop, double f, Complex G, double phaseDeg,
                                    const pidesign::MarginBand& band);
    // The uncompensated loop on the Nyquist path and the controller's term there, for the map.
    void PrepareMapPath(const Loop& loop);
    // Every controller shape is a + b*Q(s) with real weights: Q = 1/s (analog PI), 1/(z - 1)
    // (digital PI), the resonant term (P-resonant).
    struct Weights {
        double a, b;
    };
    static Complex ControllerTerm(const Loop& loop, Complex s);
    static Weights WeightsOf(const Loop& loop, const Fields& f);
    // The design the block's controller shape makes at (f, PhM) on a loop value G and followed
    // angle (radians), as gains and coefficients in the fields' places; false when the shape does
    // not reach it.
    static bool DesignGains(const Loop& loop, Complex G, double f, double PhM, double followed, Fields& into);
    // The coefficient row of the fields' gains, and their response.
    static pidesign::Coefficients RowOf(const Loop& loop, const Fields& f);
    static Complex EvaluateFields(const Loop& loop, const Fields& f, Complex s);
    static pidesign::LoopAnalysis AnalyseOn(const Loop& loop, const Fields& f);
    void SerializeValues(CArchive& ar);

    CString m_problem;
    // The last design that stood.
    struct Stood {
        bool made = false;
        Fields fields;
    } m_stood;
    // The whole-loop analysis with the converter's state it was found for.
    std::vector<std::uint8_t> m_analysisState;
    pidesign::LoopAnalysis m_analysis;
    // The uncompensated loop on the Nyquist path with the converter's state it was found for, and
    // the controller's term at its points: the solution map tries its designs on it.
    struct MapPath {
        std::vector<std::uint8_t> state;
        std::unique_ptr<pidesign::LoopPath> path;
        std::vector<Complex> term;
        std::vector<Complex> loop; // scratch: the loop of one trial
    } m_map;
};
