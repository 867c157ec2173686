#pragma once
// CSynch: the synchronous-reference-frame phase-locked loop, block type 6. It holds the Clarke
// transformation, the axis the grid voltage is aligned with, the normalisation and the PI loop
// filter, designed from one of four pairs of values (the edit group) in the analog or digital
// domain that the single-line diagram chooses.
#include "blocks/BlockRoles.h"
#include "blocks/Entity.h"
#include "core/LoopAnalysis.h"
#include "threephase/SynchDesign.h"

class CSynch : public CEntity, public CSynchRole {
public:
    enum Option { kOptionAlign = 1, kOptionEditGroup = 2 };
    enum Check { kCheckNormalized = 1 };
    enum Transformation { kPowerInvariant = 0, kAmplitudeInvariant = 1 };
    enum Align { kAlignD = 0, kAlignQ = 1 };

    CSynch(int type, CConverter* owner);

    // The plain fields, copied and compared as one.
    struct Fields {
        int transformation = kAmplitudeInvariant;
        int align = kAlignD;
        bool normalized = false;
        synch::Values values;
        double gain = 0.0;
        double Fs = 0.0;
        double Ts = 0.0;
        double dt = 1e-6; // time step of the simulated waveforms
        bool operator==(const Fields&) const = default;
    };
    const Fields& GetFields() const { return m_fields; }
    const synch::Values& GetValues() const { return m_fields.values; }

    bool IsAlignD() const final { return m_fields.align == kAlignD; }
    bool IsAlignQ() const final { return m_fields.align == kAlignQ; }
    bool IsAmplitudeInvariant() const final { return m_fields.transformation != kPowerInvariant; }
    bool IsPowerInvariant() const final { return m_fields.transformation == kPowerInvariant; }
    bool IsNormalized() const final { return m_fields.normalized; }
    CString GetKindNotice() const final { return m_kindNotice; }

    // Stores the axis and notifies 34, 40: the design does not depend on it.
    void SetAlign(int align);
    // Stores the flag, redesigns, then notifies 35, 37, 39, 40, 41, 42, 43.
    void SetNormalized(bool normalized);

    // The loop as designed now: detector gain, domain, sampling period and, for the QSG PLL, the
    // grid frequency about which its generator is tuned.
    synch::Loop GetLoop() const;
    // Whether the closed loop with the current gains is stable.
    bool IsLoopStable() const;
    // The gain margin of the open loop in dB (synch::GainMargin).
    double GetGainMargin();

    // The loop functions with the current values, in the current mode's domain.
    Complex EvalPlant(Complex s);
    Complex EvalCompensator(Complex s);
    Complex EvalOpenLoop(Complex s);
    Complex EvalClosedLoop(Complex s);
    // The digital loop's first 0 dB crossing on the search grid (1 Hz when none), and its phase.
    double FindCrossover();
    double GetLoopPhase(double f);

    bool IsParamZero(int group) override;
    // "PhM and Fc" and "ts and Damping ratio" are designed for, and may have no design.
    bool IsDesignGroup(int group) override;
    void Calculate() override;
    // The defaults, with the sampling period and the detector gain their design used.
    void SetDefaults() override;
    CString GetName() override;
    int GetPictureId() override;
    void Serialize(CArchive& ar) override;
    void NotifyInputsChanged() override;
    // The synchronisation chosen anew (event 2 of the single-line diagram): Calculate knows that
    // the loop's kind changed.
    void Update(CSubject* subject, int eventId) override;
    bool IsLogScale(int valueIndex) override;
    void NotifyDesignChanged() override;
    void Recalculate() override;
    std::vector<double> GetSweepValues() override;
    std::vector<int> GetSweepIndices() override;
    bool HasSweep() override;
    void FillNyquistCurves(CGraphicsSetData& set) override;
    void SetOperatingPair(double x, double y) override;
    void GetOperatingPair(double* x, double* y) override;
    Complex ApplyTransfer(Complex s) override;
    void NotifyTuningChanged() override;
    CString GetDesignProblem() override { return m_problem; }
    CString GetLoopStatus() override;
    bool AnalyseOwnLoop(loop_analysis::LoopAnalysis* analysis) override;
    void MarginBounds(double f, double phaseDeg, double& low, double& high) override;
    void MarginBoundsOfSweep(const std::vector<double>& f, const std::vector<Complex>& values,
                             const std::vector<double>& phaseDeg, std::vector<double>& low,
                             std::vector<double>& high) override;
    CString GetPythonBlock(CString folder) override;
    CString GetCCodeBlock() override;
    CString GetReport() override;
    CString GetReportDetails() override;
    int GetHelpId() override;

    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    std::vector<double*> GetAllValuePtrs() override;
    std::map<int, ComboOption> GetComboOptions() override;
    std::vector<int> GetComboIds() override;
    std::map<int, int> GetComboSelections() override;
    std::map<int, CString> GetCheckOptions() override;
    std::vector<int> GetCheckIds() override;
    std::map<int, bool> GetCheckStates() override;

    // Curves (SynchCurves.cpp): the Bode curves 25 to 27, the phase-step waveforms 71 to 74 and the
    // closed loop's step response.
    std::vector<int> GetCurveIds() override;
    bool HasCurves(int functionId) override;
    Complex EvaluateCurve(int functionId, Complex s) override;
    bool HasMarkerLine(int functionId) override;
    double GetMarkerLine(int functionId) override;
    double GetCurveTopFrequency(int functionId) override;
    void GetTimeBase(std::vector<double>& times) override;
    CurveMap GetStageGraphs1() override;
    void FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                      CGraphicsSetData* set) override;
    // The waveforms' sample count; fixes their time step.
    int GetTimePointCount() override;
    void FillTransients(CGraphicsSetData& set, CDocDat* record, CDocDat* otherRecord) override;
    int GetTransientSettings(double& endFrequency, int& points, double& timeStep, CDocDat* record,
                             CDocDat* otherRecord) override;
    Complex EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord) override;

    // The samples of the last phase-step simulation.
    const std::vector<double>& GetVd() const { return m_vd; }
    const std::vector<double>& GetVq() const { return m_vq; }

protected:
    void AssignFrom(const CEntity& other) override;
    // The power stage's grid frequency (Hz) and phase-voltage amplitude (V), read through the
    // converter; 0 without one.
    virtual double GridFrequency() const;
    virtual double GridAmplitude() const;

private:
    bool IsDigital() const;
    // The whole loop with the gains as they are (the kept gains' own point when the values asked
    // have no design), with its stability from the closed loop's poles; v takes the values analysed.
    loop_analysis::LoopAnalysis AnalyseLoopAsItIs(synch::Values& v);
    // The detector gain by the current settings.
    double CurrentGain() const;
    // "SRFPLL", "QSG_SRFPLL", or empty without synchronisation.
    CString VariantName() const;
    // Runs the phase-step simulation over n waveform samples and keeps its voltages and estimated
    // angle.
    void Simulate(size_t n);

    // Why the values of the edit group have no design, for the loop as it is: the reach of the
    // loop's PI at Fc (or the sampling limit), or the settling times the damping asked reaches,
    // between "Solution not found." and "The previous gains are kept.".
    CString NoDesignReason() const;
    CString ReachReason() const;
    CString SettlingReason() const;
    // A kind of PLL chosen anew whose loop does not reach the point asked: the point at which it
    // is designed instead, keeping the phase margin (synch::SharedLagCrossover), and the notice
    // that says so. False when that point has no design either.
    bool DesignAtSharedLag(const synch::Loop& loop);
    // "SRFPLL" or "QSG-SRFPLL", as the single-line diagram names the kind.
    CString KindName() const;
    // Whether the values the edit group designs from are not those a new block starts with: the
    // user's own, which a new kind of PLL that cannot keep them tells about. Values a new block
    // starts with are simply designed on the new loop.
    bool ValuesGiven() const;

    Fields m_fields;
    std::vector<double> m_vd, m_vq; // the last simulated phase step
    std::vector<double> m_estimated;
    CString m_problem;
    synch::Refusal m_refusal; // what the design refused last reaches
    bool m_kindChanging = false; // within the reaction to a new synchronisation
    CString m_kindNotice;
    // The values a new block starts with (SetDefaults); a block read from a file keeps them too.
    synch::Values m_startValues;
    // The last design that stood and the loop it was made on.
    struct Stood {
        bool made = false;
        synch::Values values;
        synch::Loop loop;
    } m_stood;
};
