#pragma once
// CConverter: the model of one three-phase design. It makes the fourteen blocks with its entity
// factory, wires them by their observation tables, observes all of them first, gathers the events
// of one user action into a batch and, when the batch is complete, refreshes exactly the graph
// sets that the batch touched and tells its observers (the window manager) which are ready.
//
// Blocks never hold each other: they read each other through the typed queries below, each of
// which looks up the block of one fixed type and forwards.
#include "blocks/ConverterEntityInputs.h"
#include "blocks/EntityFactory.h"
#include "core/MatrixT.h"
#include "core/GraphicsSetData.h"
#include "core/Observer.h"
#include "core/Subject.h"
#include "platform/base/String.h"

#include <array>
#include <complex>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CArchive;
class CCompensatorRole;
class CConverterEntityWithoutRi;
class CConverterEntityWithoutRv;
class CEntity;
class CGridSensorRole;
class CMessageController;
class CModulatorRole;
class CPlantNovel;
class CSensorRole;
class CSynchRole;
class CUnifilar;
class CUpdateTechniqueRole;

class CConverter : public CSubject, public CObserver {
public:
    // The entity types 0..13, in the order every visit of all blocks takes.
    static constexpr int kEntityTypeCount = 14;

    explicit CConverter(EntityFactory factory);
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;
    ~CConverter() override;

    void BeginUpdate(int count) override;
    // Events below 64 join the batch; a complete batch refreshes the touched sets.
    void Update(CSubject* subject, int eventId) override;

    // The blocks' records in type order, nothing else; loads or stores by the archive's direction.
    void Serialize(CArchive& ar);

    // --- Full fills, over every block in type order -----------------------------------------------
    void FillBodeSet(int n, double fmin, double fmax); // then 76
    void FillEMISet(int n, double fmin, double fmax);  // then 77
    void FillWaveformSet();                            // then 78
    void FillNyquistSet();                             // then 79
    void FillTransientSet();                           // then 82
    // Each block with a solution map refills its own set and notifies 80; the converter nothing.
    void FillSolutionMaps();

    // --- Refreshes of a complete batch ------------------------------------------------------------
    // Updates the Bode curves of the listed blocks in place; always ends with 76.
    void RefreshBodeCurves(const std::vector<int>& types);
    // Updates the attenuation curves of the listed blocks in place; always ends with 77.
    void RefreshEMICurves(const std::vector<int>& types);
    // Rebuilds the waveform set from the listed blocks and notifies 78; nothing for no blocks.
    void RebuildWaveforms(const std::vector<int>& types);
    // Each listed block refills its solution-map set and notifies 80.
    void RefreshSolutionMaps(const std::vector<int>& types);

    // The block of a type; null for a type without a block.
    // The block whose loop the main window's status bar tells: the loop whose window the user
    // opened last (the phase-locked loop or a compensator); -1 until one was opened. Not saved.
    void SetStatusBlock(int type) { m_statusBlock = type; }
    int GetStatusBlock() const { return m_statusBlock; }
    CEntity* GetEntity(int type) { return type >= 0 && type < kEntityTypeCount ? m_byType[static_cast<size_t>(type)] : nullptr; }
    // The blocks the queries ask, as their own classes or as the role they play: null where the
    // factory made none or a block that does not play it. The blocks are made with the converter
    // and live as long as it, so they are found once; the models ask several at every frequency
    // of a sweep.
    struct TypedBlocks {
        CUnifilar* diagram = nullptr;
        CPlantNovel* powerStage = nullptr;
        CSensorRole* currentSensor = nullptr;
        CUpdateTechniqueRole* updateTechnique = nullptr; // the current sensor's
        CGridSensorRole* gridSensor = nullptr;
        CSensorRole* voltageSensor = nullptr;
        CSynchRole* synch = nullptr;
        CModulatorRole* modulator = nullptr;
        CConverterEntityWithoutRi* currentLoop = nullptr;
        CCompensatorRole* currentCompensator = nullptr;
        CConverterEntityWithoutRv* voltageLoop = nullptr;
        CCompensatorRole* voltageCompensator = nullptr;
    };
    const TypedBlocks& GetTypedBlocks() const { return m_typedBlocks; }
    // A new block of the type from the converter's factory, not wired into the model (entity
    // dialogs make their working copies and candidates with it).
    std::unique_ptr<CEntity> MakeEntity(int type);

    CGraphicsSetData& GetBodeSet() { return m_bodeSet; }
    CGraphicsSetData& GetAttenuationSet() { return m_attenuationSet; }
    CGraphicsSetData& GetWaveformSet() { return m_waveformSet; }
    CGraphicsSetData& GetNyquistSet() { return m_nyquistSet; }
    CGraphicsSetData& GetTransientSet() { return m_transientSet; }
    const std::vector<int>& GetChangedPictures() const { return m_changedPictures; }
    // Entity type -> window id of its solution map.
    const std::map<int, int>& GetSolutionMapWindows() const { return m_solutionMapWindows; }
    // Entity types whose events the window manager observes directly.
    const std::vector<int>& GetDirectlyObserved() const { return m_directlyObserved; }
    const CMessageController& GetMessageController() const { return *m_controller; }
    int GetPointCount() const { return m_pointCount; }
    double GetLowestFrequency() const { return m_lowestFrequency; }
    double GetHighestFrequency() const { return m_highestFrequency; }

    // --- Typed queries of the single-line diagram -------------------------------------------------
    bool IsSynchSRF();
    bool IsSynchQSG();
    bool IsSynchNone();
    // No frequency-locked loop is offered.
    bool IsSynchFLL();
    bool IsFilterL();
    bool IsFilterLCL();
    bool IsFilterLCLActive();
    bool IsFilterLCLPassive();
    bool IsAlphaBetaPI();
    bool IsAlphaBetaPR();
    bool IsDqControl();
    bool IsLoadR();
    bool IsLoadCPL();
    bool IsEMIStructure1();
    bool IsEMIStructure2();
    bool IsEMIStructure3();
    bool IsEMIStructure4();
    bool IsEMIFilterNone();
    bool IsModulatorPWM();
    bool IsModulatorSVPWM();
    bool IsModulatorDPWM1();
    bool IsModulatorDPWMMax();
    bool IsModulatorDPWMMin();
    bool IsDigital();

    // --- Typed queries of the power stage (type 1); E itself has none -----------------------------
    double GetFline();
    double GetFsw();
    double GetVo();
    double GetPo();
    double GetC();
    double GetRc();
    double GetL();
    double GetRL();
    double GetL1();
    double GetRL1();
    double GetL2();
    double GetRL2();
    double GetCf();
    double GetRcf();
    double GetRd();
    double GetCd();
    double GetEpeak();
    double GetKd();
    double GetRload();
    std::complex<double> GetZLgrid(std::complex<double> s);
    std::complex<double> GetZL1L2(std::complex<double> s);
    std::complex<double> GetZLCL(std::complex<double> s);

    // --- The current-loop (type 9) and voltage-loop (type 11) models --------------------------------
    void CalcCurrentLoopOperatingPoint();
    void CalcCurrentLoopMatrices(std::complex<double> s);
    std::complex<double> GetCurrentPlant(std::complex<double> s);
    std::complex<double> EvalUncompensatedCurrentLoop(std::complex<double> s);
    // Plant × sensor from the matrices of the last CalcCurrentLoopMatrices (no preparation).
    std::complex<double> GetUncompensatedCurrentLoop(std::complex<double> s);
    double GetWline();
    // The current-loop model itself (null without one).
    CConverterEntityWithoutRi* GetCurrentLoopModel();
    // The current-loop model's cached matrices M0..M29 (a 1×1 zero for a number it lacks) and values.
    const CMatrixT<std::complex<double>>& GetM(int n);
    CMatrixT<std::complex<double>> GetHiDq(std::complex<double> s);
    // The current sensor's dq matrix at the current-loop model's last point (2×2 zero without one).
    const CMatrixT<std::complex<double>>& GetHiDqAtPoint();
    CMatrixT<std::complex<double>> GetHeDq(std::complex<double> s);
    std::complex<double> GetZo();
    std::complex<double> GetLoadFactor();
    std::complex<double> GetEsd();
    std::complex<double> GetEsq();
    // The inputs record as the current-loop model's last preparation read it.
    const ThreePhaseInputs& GetCurrentLoopInputs();
    void CalcVoltageLoopOperatingPoint();
    void CalcVoltageLoopMatrices(std::complex<double> s);
    // The voltage-loop model itself (null without one).
    CConverterEntityWithoutRv* GetVoltageLoopModel();
    std::complex<double> GetVoltagePlant(std::complex<double> s);
    std::complex<double> EvalUncompensatedVoltageLoop(std::complex<double> s);
    // Plant × sensor from the matrices of the last CalcVoltageLoopMatrices (no preparation).
    std::complex<double> GetUncompensatedVoltageLoop(std::complex<double> s);

    // While a sweep runs, its driver has prepared the models at the point being evaluated, so a
    // curve may read the last matrices instead of preparing them again.
    class SweepScope {
    public:
        explicit SweepScope(CConverter* c) : m_c(c), m_was(c && c->m_sweeping) { if (m_c) m_c->m_sweeping = true; }
        ~SweepScope() { if (m_c) m_c->m_sweeping = m_was; }
        SweepScope(const SweepScope&) = delete;
        SweepScope& operator=(const SweepScope&) = delete;

    private:
        CConverter* m_c;
        bool m_was;
    };
    bool IsSweeping() const { return m_sweeping; }

    // Every block's record, in type order: two equal states give equal designs and curves.
    std::vector<std::uint8_t> GetStateRecord();
    // The voltage-loop model's cached matrices N0..N18 (a 1×1 zero for a number it lacks).
    const CMatrixT<std::complex<double>>& GetN(int n);
    CMatrixT<std::complex<double>> GetCiDq(std::complex<double> s);

    // --- Typed queries of the sensors, compensators and modulator ---------------------------------
    std::complex<double> GetCurrentSensorResponse(std::complex<double> s);
    double GetCurrentSensorDelay();
    double GetCurrentUpdatePeriod();
    // Where the curves of the power-stage models end: half the sampling frequency of a digital
    // current loop, whose sampled path only repeats above it; no limit in an analog design.
    double GetSampledModelTopFrequency();
    double GetCurrentSensorNs();
    bool IsSingleUpdate();
    bool IsDoubleUpdate();
    bool HasCurrentSensorConditioning();
    bool HasCurrentSensorLowPass();
    bool HasCurrentSensorUnityGain();
    std::complex<double> GetVoltageSensorResponse(std::complex<double> s);
    double GetVoltageSensorNs();
    bool HasVoltageSensorConditioning();
    bool HasVoltageSensorLowPass();
    bool HasVoltageSensorUnityGain();
    double GetCarrierPeak();
    std::complex<double> GetCurrentCompensatorResponse(std::complex<double> s);
    std::complex<double> GetVoltageCompensatorResponse(std::complex<double> s);

    // --- Typed queries of the phase-locked loop ---------------------------------------------------
    bool IsPLLAlignD();
    bool IsPLLAlignQ();
    std::complex<double> GetGridSensorResponse(std::complex<double> s);
    double GetKes();
    bool IsPLLAmplitudeInvariant();
    bool IsPLLPowerInvariant();
    bool IsPLLNormalized();
    // CSynchRole::GetKindNotice; empty without the block.
    CString GetPLLKindNotice();

private:
    void CreateEntities();
    // The blocks of the types that exist, in the order given.
    std::vector<CEntity*> EntitiesOf(const std::vector<int>& types);

    EntityFactory m_factory;
    int m_statusBlock = -1;
    std::set<int> m_iterationSet;
    std::map<int, int> m_solutionMapWindows{{6, 17}, {10, 18}, {12, 19}};
    std::vector<int> m_directlyObserved{6, 2};
    std::map<int, std::unique_ptr<CEntity>> m_entities;
    std::array<CEntity*, kEntityTypeCount> m_byType{};
    TypedBlocks m_typedBlocks;
    CGraphicsSetData m_bodeSet;
    bool m_sweeping = false;
    CGraphicsSetData m_attenuationSet;
    std::vector<double> m_attenuationSweep; // the frequencies of the last full fill
    CGraphicsSetData m_waveformSet;
    CGraphicsSetData m_nyquistSet;
    CGraphicsSetData m_transientSet;
    std::vector<int> m_changedPictures;
    std::unique_ptr<CMessageController> m_controller;
    int m_pointCount = 300;
    double m_lowestFrequency = 1.0;
    double m_highestFrequency = 999000.0;
};
