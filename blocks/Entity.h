#pragma once
// CEntity: the base of every block of a three-phase design. A block is at once
// - a subject: the converter, the blocks that depend on it and its dialog observe it;
// - an observer: it reacts to the events of the blocks it depends on through its observation
//   table (subject type -> event -> the events it re-emits after recalculating);
// - an input interface: what its dialog edits;
// - a graphic interface: the curves it contributes to the design's graph windows.
// Every virtual operation has a neutral default here; a block overrides only what it has.
#include "core/GraphicInterface.h"
#include "core/GraphicsSetData.h"
#include "core/InputInterface.h"
#include "core/Observer.h"
#include "core/Subject.h"
#include "platform/base/String.h"

#include <complex>
#include <map>
#include <vector>

class CArchive;
class CConverter;
namespace loop_analysis {
struct LoopAnalysis;
}

class CEntity : public CSubject, public CObserver, public CInputInterface, public CGraphicInterface {
public:
    // Subject type -> event id -> the events re-emitted, in order, after recalculating.
    using ObservationTable = std::map<int, std::map<int, std::vector<int>>>;

    // The picture a block shows until it chooses one.
    static constexpr int kDefaultPictureId = 10;

    CEntity(int type, CConverter* owner);
    CEntity(const CEntity&) = delete;
    ~CEntity() override;

    // Makes this entity equal to `other` (see AssignFrom). Assigning an entity to itself changes
    // nothing.
    CEntity& operator=(const CEntity& other);

    int GetType() const { return m_type; }
    CConverter* GetOwner() const { return m_owner; }
    int GetStoredPictureId() const { return m_pictureId; }
    int GetEditGroup() const { return m_editGroup; }
    const ObservationTable& GetObservationTable() const { return m_observations; }
    CGraphicsSetData& GetGraphSet() { return m_graphSet; }
    const CGraphicsSetData& GetGraphSet() const { return m_graphSet; }

    // --- Operations of the block, with the base behaviour -----------------------------------------
    // True for the group whose inputs come from a design point.
    virtual bool IsParamZero(int group);
    // The group used while designing from a design point.
    virtual int GetDesignPointGroup();
    // Whether values of the group are a target the block designs for and may find no design of:
    // the block's window tries them on a candidate and refuses them, saying why, before they reach
    // the block. The base: the design-point group.
    virtual bool IsDesignGroup(int group);
    virtual void Calculate();
    // Display name: dialog title and Sweep window title.
    virtual CString GetName();
    // The picture that fits the block's current options.
    virtual int GetPictureId();
    virtual void Serialize(CArchive& ar);
    virtual void NotifyInputsChanged();
    // The Sweep window's slider of that value is logarithmic.
    virtual bool IsLogScale(int valueIndex);
    virtual void NotifyDesignChanged();
    // Recomputes everything derived from the inputs.
    virtual void Recalculate();
    // Every value the Sweep window can offer, and the indices of those offered now.
    virtual std::vector<double> GetSweepValues();
    virtual std::vector<int> GetSweepIndices();
    virtual bool HasSweep();
    virtual void FillNyquistCurves(CGraphicsSetData& set);
    // The design point: phase margin and crossover frequency, or the phase-locked loop's pair.
    virtual void SetOperatingPair(double x, double y);
    virtual void GetOperatingPair(double* x, double* y);
    // Blocks with a solution map: the response at s of the loop their compensator closes, without
    // that compensator. The base answers s.
    virtual Complex ApplyTransfer(Complex s);
    virtual void NotifyTuningChanged();
    // Blocks that design from a point: why the last design point had no design (the block then
    // keeps its previous design), or empty when it was designed.
    virtual CString GetDesignProblem();
    // The status line of the block's solution map: the margins of the design, or why there is none.
    // Empty for blocks without a map.
    virtual CString GetLoopStatus();
    // Blocks that close a loop (the phase-locked loop, the compensators): the whole-loop analysis
    // of that loop as the block's values leave it, which the main window's status bar tells;
    // false for the others. Null asks only whether the block closes a loop.
    virtual bool AnalyseOwnLoop(loop_analysis::LoopAnalysis* analysis);
    // The phase margins (degrees) a design reaches at crossover frequency f (Hz) of the solution map,
    // from the phase (degrees, unwrapped) of ApplyTransfer there: outside [low, high] is shaded. The
    // base: phase + 90 to phase + 180, never below 0.
    virtual void MarginBounds(double f, double phaseDeg, double& low, double& high);
    // The bounds of every column of the map at once, from the frequencies, the values of
    // ApplyTransfer there and their unwrapped phases: a block that tries designs on its loop
    // prepares that loop once for all columns. The base: MarginBounds column by column.
    virtual void MarginBoundsOfSweep(const std::vector<double>& f, const std::vector<Complex>& values,
                                     const std::vector<double>& phaseDeg, std::vector<double>& low,
                                     std::vector<double>& high);
    virtual CString GetPythonBlock(CString folder);
    virtual CString GetCCodeBlock();
    virtual CString GetReport();
    virtual CString GetReportDetails();
    virtual int GetHelpId();

    // --- Observer face ---------------------------------------------------------------------------
    // An event the table names for the subject's type: recalculate, then notify each re-emitted
    // event in order, one at a time. Runs inside the subject's notification, so the model
    // propagates depth-first.
    void Update(CSubject* subject, int eventId) override;

    // --- Graphic face ----------------------------------------------------------------------------
    // Magnitude (graph 0) and phase (graph 1) of every curve the block offers at the frequencies
    // of the set's first curve; BeginEvaluation once, SetEvaluationPoint at every frequency.
    void FillBodeMatrix(CGraphicsSetData& set) override;
    // Magnitude of every magnitude-only curve; no evaluation preparation, no phase.
    void FillGraphs(CGraphicsSetData& set) override;

    // --- Table queries ---------------------------------------------------------------------------
    // Subject types of the table, ascending.
    std::vector<int> GetObservedSubjects() const;
    // Event ids reacted to from that subject type, ascending.
    std::vector<int> GetObservedEvents(int subjectType) const;
    // The events re-emitted for that pair, in table order.
    std::vector<int> GetReemittedEvents(int subjectType, int eventId) const;

    // --- Notifying operations --------------------------------------------------------------------
    // Stores the group, then notifies 87.
    void SetEditGroup(int group);
    // Stores the picture id; notifies 63 when `notify`.
    void SetPictureId(int id, bool notify);
    void NotifySolutionMapChanged(); // 80
    void NotifyDesignPointChanged(); // 81
    // A point picked on the block's solution map: store it and redesign in the design-point group,
    // then tell the model that the tuning changed. The edit group is the same afterwards. A point
    // without a design changes nothing: the previous pair and design stay, and the map's point is
    // put back on them.
    void ApplyDesignPoint(double x, double y);
    // The solution-map bounds: the lowest and the highest phase margin over 300 log-spaced
    // frequencies from 1 Hz to 999 kHz, from ApplyTransfer through MarginBoundsOfSweep.
    void FillSolutionMapBounds(CGraphicsSetData& set);
    // The index (into GetSweepValues) of the row-th offered value; the value count when there is
    // no such row.
    int GetSweepValueIndex(int row);

protected:
    // Copies the base fields; a block with fields of its own overrides it, calls the base and
    // copies its fields when `other` is of its class. Working copies and candidates of the entity
    // dialogs are made this way.
    virtual void AssignFrom(const CEntity& other);

    // For the block constructors: react to `eventId` of subject type `subjectType` by
    // recalculating and re-emitting `reemitted`.
    void Observe(int subjectType, int eventId, std::vector<int> reemitted);
    // For records being loaded: the stored edit group, without the change event.
    void RestoreEditGroup(int group) { m_editGroup = group; }

private:
    int m_type;
    CConverter* m_owner; // not owned
    ObservationTable m_observations;
    int m_pictureId = kDefaultPictureId;
    int m_editGroup = 0;
    CGraphicsSetData m_graphSet; // the solution-map curves
};
