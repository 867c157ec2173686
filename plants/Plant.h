#pragma once
// CPlant: the base of every power-stage model: the averaged small-signal model of one converter
// topology under one control structure, with its steady-state operating point. A plant is an
// element (stored and copied as a CMetaFunci, whose run-time class and record it keeps; the type
// id picks the class when a record is read), is edited through the input dialogs as a
// CInputInterface and hands its curves to the graph windows as a CGraphicInterface.
//
// The base class is a complete, inert plant: it is what the factory gives for a type id it does
// not know. Every topology and control-structure class derives from CPlant virtually, so that a
// concrete plant holds exactly one CPlant part shared by its bases.
//
// The plant's numbers live in the element record: Fsw, Vo, Vin, D, IL, Io, RL, L, Rc, C, R, Po,
// Nt, Nt3, Lm, ILmax, ILmin, the conduction mode (0 continuous, 1 discontinuous, 2 boundary; its
// integer part is what every test uses), fline, the line angle, the models-built flag and the
// outer-loop flag. G(s) is kept in two coefficient sets of the polynomial table: polynomials 0 and
// 1 for continuous conduction (degree four, s^4 left at 0), 2 and 3 for discontinuous conduction
// (degree three).
//
// The code is split by concern: Plant.cpp (life cycle, input dialogs, operating-point check,
// trivial defaults), PlantLoop.cpp (loop functions that read a design record, through
// PlantContext), PlantResponse.cpp (magnitude, phase, Bode arrays, peak-current-mode defaults),
// PlantTransients.cpp (magnitude-against-phase curve, step responses), PlantWaveforms.cpp (time
// base, waveforms, Fourier coefficients), PlantSingleLoop.cpp and PlantVoltage.cpp (the two
// structure bases).
#include "core/FunS.h"
#include "core/GraphicInterface.h"
#include "core/MetaFunci.h"
#include "core/InputInterface.h"
#include "platform/base/String.h"

#include <array>
#include <complex>
#include <cstdint>
#include <utility>
#include <vector>

class CDocDat;
class CFile;
class CParaTransfe;
class CTrafunci;
class CTrafunci0;
struct PiecewiseCurrent;
namespace pcmc_law {
struct Law;
}

class CPlant : public CMetaFunci, public CInputInterface, public CGraphicInterface {
public:
    using Complex = std::complex<double>;
    using CheckResult = CInputInterface::CheckResult;

    // One entry of the simulator export list.
    struct ExportParameter {
        CString unit;
        CString name;
        double value = 0.0;
    };

    // Curve ids of the loop functions every plant offers: the loop without compensator (A), the
    // loop gain (T) and the closed loop (CL).
    static constexpr int kLoopWithoutCompensator = 39;
    static constexpr int kLoopGain = 40;
    static constexpr int kClosedLoop = 41;
    // Input-error codes: no operating point could be computed, switching frequency of 0.
    static constexpr int kErrorCalculation = 26;
    static constexpr int kErrorZeroFrequency = 9;

    CPlant();
    CPlant(const CPlant& other);
    // Copies the element part and the six functions.
    CPlant& operator=(const CPlant& other);
    ~CPlant() override;

    // ============================================================================================
    // Virtual operations, in the order of the plant's table.
    // ============================================================================================

    // The plant transfer function G(s); 0 in the base.
    Complex Evaluate(double re, double im) const override;
    // Evaluate at s = j·w[i] for the n angular frequencies w, into out, to the bit: point by point
    // here. The single-loop base forms G from its coefficient sets over the whole sweep in one
    // pass; a plant below it with an Evaluate of its own overrides this back to the point-by-point
    // form (a test compares both forms for every plant kind).
    virtual void EvaluateOnAxis(const double* w, int n, Complex* out) const;

    // --- Plant family -----------------------------------------------------------------------------
    virtual bool IsSingleLoop() const;
    virtual bool IsPCMC() const;
    virtual bool IsDoubleLoop() const;
    virtual bool IsPFC() const;
    virtual bool IsVoltageLoop() const;
    virtual bool IsCurrentLoop() const;
    virtual bool IsCurrentLS() const; // inductor current sensed
    virtual bool IsCurrentDS() const; // diode current sensed
    virtual bool IsBuck() const;
    virtual bool IsBoost() const;
    virtual bool IsFlyback() const;
    virtual bool IsForward() const;
    virtual bool IsTxtFile() const;
    virtual bool IsSourceCode() const;

    // --- Operating point --------------------------------------------------------------------------
    virtual std::vector<CString> GetOperatingPointNames() const;
    virtual std::vector<double> GetOperatingPointValues() const;
    // The text of a state value (bridge plants: ZVS "Achieved", ...); empty in the base.
    virtual CString GetAuxText(double state) const;
    // Texts shown beside the operating-point values.
    virtual std::vector<CString> GetOperatingPointTexts() const;
    // {error code, input index}; {0, 0} when the operating point is acceptable.
    virtual CheckResult CheckOperatingPoint() const;
    // The operating value of the equation and tabulated plants.
    virtual double GetUserValue() const;
    virtual void SetUserValue(double value);
    virtual CString GetControlledMagnitudeName() const;
    // Computes D, the currents and the conduction mode from the inputs: 1 on success, 0 when the
    // plant has no operating point (the base). Also known as CalculateOperatingPoint.
    virtual int ComputeOperatingPoint();
    // Fills the kernel record, runs the kernels and stores G(s) and CFunS0..5; 1 on success. Also
    // known as HasModel.
    virtual int BuildModels(int flag);

    // --- Peak current mode ------------------------------------------------------------------------
    // Builds the element's peak-current-mode set from a and b; 1 in the base.
    virtual int GetPcmcFlag(double a, double b);
    // Rebuilds the models (BuildModels(0)) and the peak-current-mode set (GetPcmcFlag(a, b));
    // answers 1.
    int SetPlantParameter(double a, double b) override;
    // The gain by which the input voltage reaches the duty cycle with the current loop closed in
    // the modulator (the set's V31).
    virtual double GetInputFeedforwardGain(double x, const CTrafunci0& set) const;
    // The modulator gain: Fsw/b in continuous conduction, Fsw/(a·Vin/L + b) otherwise.
    virtual double GetPeakCurrent(double a, double b, const CTrafunci0& set) const;
    // The gain by which the output voltage feeds back to the duty cycle (the set's kf).
    virtual double GetOutputFeedbackGain(double a, double b, const CTrafunci0& set) const;
    // The ramp term of the current loop.
    virtual double GetRippleValue(double a, double b, const CTrafunci0& set) const;
    // (b − a)/(a + c); the set is not read.
    virtual double GetRelativeValue(double a, double b, double c, const CTrafunci0& set) const;
    // The peak-current-mode control-to-output response at s: the set's law (GetPcmcLaw with the
    // set's sensing gain) closed on the power stage; Fm·Gvd outside continuous conduction.
    virtual Complex EvalPcmcFunc(Complex s, const CTrafunci0& set) const;
    // The current-programmed modulator's law at s for a sensing gain Rs (V/A at the sensing
    // resistor): the sampled-data law in continuous conduction, the averaged modulator W = Fm with
    // the set's kf and V31 otherwise; the sensed current is the set's member-2 current, at the
    // resistor as Rs times it.
    virtual pcmc_law::Law GetPcmcLaw(Complex s, const CTrafunci0& set, double Rs) const;
    // Outside continuous conduction: how the charge that one switching period hands the output
    // follows a change of the turn-off at s, relative to its value at DC. The inductor current
    // starts each period from zero, so the current loop keeps no state from period to period; a
    // later turn-off raises the peak and stretches the fall, and the output gets the difference
    // as a pulse over the fall interval (less the peak that the longer on-time keeps from the
    // output where the switch isolates it). Its phase is the lag a single averaged pole misses
    // in the upper part of the band. 1 in continuous conduction and where the slopes give no fall.
    Complex EvalDcmPulseGain(Complex s, const CTrafunci0& set) const;
    // The modulator's law by which the control voltage sets the on-time outside continuous
    // conduction, the pulse gain included.
    pcmc_law::Law DcmControlLaw(Complex s, const CTrafunci0& set) const;
    // Fills the peak-current-mode set of the plant; 0 in the base. Also known as FillTrafunci0.
    virtual int GetPcmcCode(CTrafunci0& set);
    // The outer-loop function of a double-loop plant, x being the inner closed loop at s.
    virtual Complex EvalDoubleLoopFunc(Complex s, Complex x) const;
    // The boost PFC output stage scaled by k.
    virtual Complex EvalPfcFunc(Complex s, double k) const;
    // The sensed current's slopes during the on-interval (Sn) and the off-interval (Sf), and the
    // default compensation-ramp slope (Se), from the operating values and the sense gain a.
    virtual double GetOnSlope(double Vin, double Nt, double a, double L, double Vo) const;
    virtual double GetOffSlope(double Vin, double Nt, double a, double L, double Vo, int flag) const;
    virtual double GetCompensationSlope(double Vin, double Nt, double a, double L, double Vo, int flag) const;
    // The slopes a peak-current-mode set is built with, from the plant's own values: the rise and
    // the fall of the sensed current as the plant answers them in its conduction mode (the flag of
    // GetOffSlope set outside continuous conduction, as the modulator dialog asks it). The fall
    // decides the corner of the current loop's sampling gain in continuous conduction.
    struct SensedSlopes {
        double rise, fall;
    };
    SensedSlopes GetSensedSlopes(double a) const;

    // --- Loop functions (design record of the loop; the other loop's record, or null) -------------
    // The plant's value of a catalogued function at s: 39, 40 and 41 in the base, 0 otherwise.
    virtual Complex EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord);
    // The curve interface's step-response EvaluateKind (by step kind) stays visible beside it.
    using CGraphicInterface::EvaluateKind;
    // G(s)·K(s)·Fm(s).
    virtual Complex EvalGpFmH(Complex s, CDocDat* record);
    // The loop without compensator: EvalGpFmH.
    virtual Complex EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat* otherRecord);
    // The loop gain T(s) = R(s)·EvalGpFmH(s).
    virtual Complex EvalLoopGain(Complex s, CDocDat* record, CDocDat* otherRecord);
    // The closed loop of one loop (CalcClosedLoop).
    virtual Complex EvalClosedLoop(Complex s, CDocDat* record, CDocDat* otherRecord);
    // EvaluateKind(functionId, ·) and EvalLoopGain at s = j·w[i] for the n angular frequencies w,
    // into out, to the bit: point by point here. Where the loop functions are the base's (R·(Gp·K)·Fm
    // and its closed loop), the single-loop and voltage-loop bases, the tabulated plants and the
    // double loop compute each factor once over the sweep; a plant below them that overrides
    // EvaluateKind, EvalLoopGain or EvalGpFmH overrides these back to the point-by-point form (tests
    // compare both forms for every plant kind and for every loop of the sample designs).
    virtual void EvaluateKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                                    CDocDat* otherRecord);
    virtual void EvalLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record, CDocDat* otherRecord);
    // EvaluateCurve(functionId, j·w[i]) for the n angular frequencies w, into out, to the bit: point
    // by point here; a tabulated plant gives its curve, G, through EvaluateOnAxis (a test compares
    // both forms for every plant kind and curve).
    virtual void EvaluateCurveOnAxis(int functionId, const double* w, int n, Complex* out);
    // The input current's small-signal response to the duty cycle, to the output voltage and to
    // the input voltage, each with the other two held (the terms of the closed-loop input
    // admittance); 0 in the base.
    virtual Complex EvalInputCurrentPerDuty(Complex s, const CMetaFunci* sensor) const;
    virtual Complex EvalInputCurrentPerOutputVoltage(Complex s) const;
    virtual Complex EvalInputCurrentPerInputVoltage(Complex s) const;

    // --- Waveforms --------------------------------------------------------------------------------
    // The value of a power-stage waveform curve at t; 0 in the base.
    virtual double GetStructureValue(int functionId, double t);
    // The inductor voltage at t (Part2: continuous conduction, Part3: discontinuous).
    virtual double GetWaveformPart1(double t);
    virtual double GetWaveformPart2(double t);
    virtual double GetWaveformPart3(double t);
    // The inductor voltage during the on-interval and during the off-interval.
    virtual double GetInductorOnVoltage() const;
    virtual double GetInductorOffVoltage() const;
    // The output voltage at t: Vo plus the ripple of the current into the output network
    // (OutputVoltageWave).
    virtual double GetSteadyWaveform(double t);
    // Cosine and sine coefficients of harmonic n of the current into the output network.
    virtual double GetOutputCurrentCos(int n, double D, double D2);
    virtual double GetOutputCurrentSin(int n, double D, double D2);
    // That current over one period as straight pieces, when the topology knows it so: true and the
    // pieces written. The base knows no such current.
    virtual bool GetOutputCurrent(PiecewiseCurrent& current) const;
    // Harmonics of the switching frequency summed into the compensator ripple of the timing
    // diagrams (and into an output voltage known by its harmonics only).
    static constexpr int kRippleHarmonics = 100;
    // The inductor current's (the flyback's magnetizing current's) average, peak-to-peak ripple and
    // discontinuous-conduction peak.
    virtual double GetInductorCurrentAverage() const;
    virtual double GetInductorCurrentRipple() const;
    virtual double GetInductorCurrentPeak() const;
    // A bridge transformer's magnetizing current at t; the base answers t itself.
    virtual double GetMagnetizingCurrent(double x) const;
    // The freewheeling diode's current at t, which the topology knows whatever the control
    // structure: the inductor current while the switch is off; 0 in the base (no such diode).
    virtual double DiodeCurrentWave(double t) const;
    // The value of a timing-diagram curve at t.
    virtual double GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord);
    // The ripple of the modulating signal, of a peak-current-mode control voltage and of the
    // compensator output at t, in steady state; the base answers t itself.
    virtual double GetModulatingRipple(double t, CDocDat* record);
    virtual double GetControlVoltageRipple(double t, CDocDat* record);
    virtual double GetCompensatorOutputRipple(double t, CDocDat* record);
    // Cosine and sine coefficients of harmonic n of the current whose ripple the compensator sees
    // (x the rise fraction, y the fall fraction); y in the base.
    virtual double GetRippleCurrentCos(int n, double x, double y);
    virtual double GetRippleCurrentSin(int n, double x, double y);
    // The natural frequency of the power stage: true and f written, or false. The base writes
    // nothing and answers true.
    virtual bool GetNaturalFrequency(double& f) const;

    // --- Steps, templates and modulator -----------------------------------------------------------
    virtual bool CanReferenceStep() const;
    virtual bool CanOutputCurrentStep() const;
    virtual CString GetStructureTemplateName() const;
    virtual CString GetModulatorTemplateName() const;
    virtual CString GetDigitalModulatorTemplateName() const;
    // The loop regulates the output voltage (a voltage, double-loop or peak-current-mode loop, the
    // bridges' voltage loops); false in the base.
    virtual bool RegulatesOutputVoltage() const;
    virtual std::vector<ExportParameter> GetExportParameters(int designType) const;
    // Help topic code of the topology: buck 28, boost 29, buck-boost 30, flyback 31, forward 32.
    static constexpr int kTopologyBuck = 28, kTopologyBoost = 29, kTopologyBuckBoost = 30, kTopologyFlyback = 31,
                         kTopologyForward = 32;
    virtual int GetTopologyCode() const;
    // The frequency at which the modulator acts for a switching frequency x.
    virtual double GetModulationFrequency(double x) const;
    virtual double GetFsw() const;
    // The modulation period for a switching period x.
    virtual double GetModulationPeriod(double x) const;
    // The default ramp rise time for a switching frequency x.
    virtual double GetDeadTime(double x) const;
    // The plant's modulator sets a duty cycle (every plant but the dual active bridge) or shifts
    // a phase (the dual active bridge).
    virtual bool UsesDutyModulator() const;
    virtual bool UsesPhaseShiftModulator() const;
    // Default ramp peak and valley voltages.
    virtual double GetDefaultRampPeak() const;
    virtual double GetDefaultRampValley() const;
    // The sampling period of the plant's equations, as an expression.
    virtual CString GetTsExpression() const;
    // Picture resource of the plant's PWM modulator.
    virtual int GetModulatorPictureId() const;
    // Whether the user may type the ramp rise time of the plant's modulator.
    virtual bool IsRampTimeEditable() const;
    // The on-time slope of peak current mode from the operating values, when the plant has its
    // own rule: true with Sn written, or false.
    virtual bool GetPcmcSn(double Vin, double Nt, double a, double L, double Vo, double& Sn) const;
    // The frequency of the phase modulation for a switching frequency x: the dual active bridge
    // shifts its phase twice a period; every other plant answers x.
    virtual double GetPhaseModulationFrequency(double x) const;
    // The modulation is fixed to the ad-hoc DPWM type.
    virtual bool IsAdHocModulation() const;

    // --- Plant values -----------------------------------------------------------------------------
    virtual double GetParamA() const; // Vo
    virtual double GetParamB() const; // Vin
    virtual double GetParamC() const; // D
    // The sensed current (IL or Io); 0 in the base.
    virtual double GetSensedCurrent() const;
    virtual double GetParamD() const; // IL
    virtual double GetParamE() const; // Io
    virtual void SetParamA(double x);
    virtual void SetParamB(double x);
    virtual void SetParamD(double x);
    virtual void SetParamE(double x);
    // −1: no transients; 0: from the natural frequency; 1: from the other loop's crossover; 2: from
    // the table of a tabulated plant.
    virtual int GetTimeRangeMode() const;
    // Kinds of plant, false in the base: the buck with a voltage or an inductor-current loop; the
    // phase-shifted bridge, the one plant whose effective duty cycle loses a part to the leakage
    // inductance; a converter with one active switch (every DC-DC topology and the PFC, not the
    // bridges); the boost with a single loop; the flyback with a voltage or a diode-current loop;
    // the PFC; a converter controlled by its duty cycle (the single-switch ones and the
    // phase-shifted bridge, not the dual active bridge).
    virtual bool IsBuckVoltageOrInductorLoop() const;
    virtual bool IsPhaseShiftedBridge() const;
    virtual bool HasDutyLoss() const;
    virtual bool IsSingleSwitchConverter() const;
    virtual bool IsBoostSingleLoop() const;
    virtual bool IsFlybackVoltageOrDiodeLoop() const;
    virtual bool IsPfcConverter() const;
    virtual bool IsDutyControlledConverter() const;
    // Peak-current-mode dialog helpers of the forward plant, true with out written (false in the
    // base): the primary current's on-interval slope, the reflected inductor current's with the
    // magnetizing current's; and from a duty cycle x the largest reset-to-primary ratio
    // (1/x − 1), less a fifth.
    virtual bool GetPrimaryOnSlope(double Vin, double Nt, double a, double L, double Vo, double Lm, double& out) const;
    virtual bool GetResetRatioFromDuty(double x, double& out) const;
    // The plant serves the outer loop.
    virtual bool IsOuterLoopPlant() const;
    // Fills the loop's transfer-function set from the plant; 0 in the base. Also known as
    // FillTrafunci.
    virtual int GetSubKind(CTrafunci& set);
    virtual int GetUserPlantKind() const;
    virtual CString GetOperatingValueLabel() const;
    // 2001 ... 2007 for the user plants, −1 for a built-in plant.
    virtual int GetUserPlantId() const;
    // Reads a frequency-response table from an open file; 0 in the base.
    virtual int LoadTable(CFile& file, int typeId);
    using CMetaFunci::LoadTable;
    virtual CString GetDefaultSource() const;

    // ============================================================================================
    // CInputInterface part
    // ============================================================================================
    // {9, 0} when Fsw is 0.
    CheckResult CheckInputs() override;
    std::vector<double*> GetAllValuePtrs() override;
    bool IsFixedLayout() override;

    // ============================================================================================
    // CGraphicInterface part
    // ============================================================================================
    void FillBodeMatrix(CGraphicsSetData& set) override;
    std::vector<int> GetLoopCurveIds() override;
    void GetBode(int functionId, const std::vector<double>& frequencies, std::vector<double>& magnitude,
                 std::vector<double>& phase, CDocDat* record, CDocDat* otherRecord) override;
    // Four switching periods from half a period on.
    void GetTimeBase(std::vector<double>& times) override;
    CurveMap GetStageGraphs1() override;
    CurveMap GetStageGraphs2() override;
    CurveMap GetStageGraphs3() override;
    CurveMap GetAnalogDesignGraphs1() override;
    CurveMap GetAnalogDesignGraphs2() override;
    CurveMap GetDigitalDesignGraphs1() override;
    CurveMap GetDigitalDesignGraphs2() override;
    // y[i] = GetStructureValue(id, x[i]); the set is not read. Also known as GetWaveformValues.
    void FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                      CGraphicsSetData* set) override;
    // y[i] = GetTimingValue(id, x[i], ...). Also known as GetTimingValues.
    void FillWaveformWithDesign(int functionId, const std::vector<double>& x, std::vector<double>& y,
                                CDocDat* record, CDocDat* otherRecord) override;
    void FillTransients(CGraphicsSetData& set, CDocDat* record, CDocDat* otherRecord) override;
    int GetTransientSettings(double& endFrequency, int& points, double& timeStep, CDocDat* record,
                             CDocDat* otherRecord) override;

    // ============================================================================================
    // Non-virtual operations
    // ============================================================================================
    // The display name of the type id from the plant name table.
    CString GetTypeName() const;
    // "Continuous", "Discontinuous", "Boundary" by the integer part of the mode; empty otherwise.
    static CString GetConductionModeName(double mode);
    bool IsReferenceStepAvailable() const { return CanReferenceStep(); }
    // Computes the operating point, checks it and builds the models: {0, 0} on success, {26, 0}
    // when there is no (finite) operating point, else the check's pair.
    CheckResult ValidateInputs();
    // The duty-to-output model (CFunS0) is a number from 1 Hz to 1 GHz.
    bool ResponseIsFinite() const;
    // The loop-gain curve of a magnitude-against-phase graph. Also known as FillNyquistGraph.
    void FillNicholsCurve(CGraphicsSetData& set, CDocDat* record, CDocDat* otherRecord,
                          std::vector<double>& frequencies, double fmin, double fmax, int points);
    // The loop's reference voltage by sensor type.
    double GetVref(CDocDat* record) const;
    // T/(K·(1 + T)) with T = G·K·Fm·R. Also known as EvalDigitalClosedLoop.
    Complex EvalReferenceToOutput(Complex s, CDocDat* record) const;
    Complex EvalUserReferenceResponse(Complex s, CDocDat* record) const;
    Complex EvalUserReferenceResponseBySensor(Complex s, CDocDat* record) const;
    // Those two at s = j·w[i] for the n angular frequencies w, into out, to the bit: the plant
    // (EvaluateOnAxis) and the sensor and compensator each over the whole sweep, the modulator's
    // gain at DC read once.
    void EvalUserReferenceResponseOnAxis(const double* w, int n, Complex* out, CDocDat* record) const;
    void EvalUserReferenceResponseBySensorOnAxis(const double* w, int n, Complex* out, CDocDat* record) const;
    // Characteristic frequencies of a tabulated plant: f1 from its table, f2 the crossover.
    bool FindTableCharacteristicFrequency(double& f1, double& f2, CDocDat* record);
    // The step-response settings for a characteristic frequency f1 of the plant and the
    // crossover frequency f2: the end frequency F, the sample count N (512 to 32768) and the time
    // step x. 0, with nothing written, when f2 is 0 or the frequencies give no finite count.
    static int TransientSettingsFor(double f1, double f2, double& endFrequency, int& points, double& timeStep);
    static void AppendExportParameter(std::vector<ExportParameter>& list, const ExportParameter& entry);

    // 20·log10|H| and the phase in degrees, in (−180, 180], of EvaluateKind at j·2πf.
    double GetModdB(int functionId, double f, CDocDat* record, CDocDat* otherRecord);
    double GetArgDeg(int functionId, double f, CDocDat* record, CDocDat* otherRecord);
    // The id is among GetCurveIds or GetLoopCurveIds.
    bool HasTransferFunction(int functionId);
    // The bodies of EvalLoopGain and EvalClosedLoop, for overrides that call them directly.
    Complex CalcLoopGain(Complex s, CDocDat* record);
    Complex CalcClosedLoop(Complex s, CDocDat* record);

    // Copies Vin, Vo, Fsw, R, C, Rc, L, RL, IL, D, Po, Nt and the line angle into the kernel record.
    CParaTransfe& FillKernelRecord(CParaTransfe& record) const;
    // Copies the record's b0..b3, a0..a3 into the continuous-conduction set (s^4 untouched).
    // Also known as StoreCcmCoefficients.
    void StoreContinuousModel(const CParaTransfe& record);
    // The same into the discontinuous-conduction set. Also known as StoreDcmCoefficients.
    void StoreDiscontinuousModel(const CParaTransfe& record);

    // R ∥ (Rc + 1/(s·C)). Also known as CalcOutputNetwork.
    Complex EvalOutputNetworkImpedance(Complex s) const;

    // Current shape helpers of the Fourier coefficients.
    double GetCurrentMax() const; // I0 + ΔI/2
    double GetCurrentMin() const; // I0 − ΔI/2
    // D·V1/|V2|: the fall fraction of the period in discontinuous conduction (D2).
    double GetFallDuty() const;
    double GetRiseSlope(double x) const;
    double GetFallSlope(double x) const;

    // Fourier coefficients of piecewise-linear currents (cosine a, sine b), harmonic n. x: the rise
    // fraction in continuous conduction; u, v: rise and fall fractions in discontinuous
    // conduction. The Nt variants give the current reflected through a transformer.
    double CcmCosCoef(int n, double x) const;
    double CcmSinCoef(int n, double x) const;
    double CcmFallCosCoef(int n, double x) const;
    double CcmFallSinCoef(int n, double x) const;
    double CcmFallCosCoefNt(int n, double x) const;
    double CcmFallSinCoefNt(int n, double x) const;
    double DcmCosCoef(int n, double u, double v) const;
    double DcmSinCoef(int n, double u, double v) const;
    double DcmFallCosCoef(int n, double u, double v) const;
    double DcmFallSinCoef(int n, double u, double v) const;
    double DcmFallCosCoefNt(int n, double u, double v) const;
    double DcmFallSinCoefNt(int n, double u, double v) const;

    // The index of the curve whose value at t is nearest y (ties keep the earlier one; 0 for an
    // empty list).
    int FindNearestWaveform(const std::vector<int>& functionIds, double t, double y);
    int FindNearestExtraWaveform(const std::vector<int>& functionIds, double t, double y, CDocDat* record,
                                 CDocDat* otherRecord);

    // ============================================================================================
    // The six small-signal functions of the power stage.
    // ============================================================================================
    CFunS m_CFunS0; // output voltage from duty cycle (Gvd)
    CFunS m_CFunS1; // output voltage from input voltage (Gvv)
    CFunS m_CFunS2; // output impedance (Zo)
    CFunS m_CFunS3; // sensed current from input voltage
    CFunS m_CFunS4; // sensed current from output current
    CFunS m_CFunS5; // sensed current from duty cycle

protected:
    // The base's loop functions at s = j·w[i] for the n angular frequencies w, into out, to the bit
    // of EvalGpFmH, CalcLoopGain and CalcClosedLoop at each point, for a plant whose EvalGpFmH is
    // the base's: G (EvaluateOnAxis) over the whole sweep, R, K and Fm a stretch of it at a time,
    // then multiplied point by point as the single-point forms group them. A loop the compensator
    // samples is taken point by point.
    void EvalGpFmHOnAxis(const double* w, int n, Complex* out, CDocDat* record);
    void CalcLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record);
    void CalcClosedLoopOnAxis(const double* w, int n, Complex* out, CDocDat* record);
    // EvaluateKindOnAxis of a plant whose functions 39, 40 and 41 are the base's (EvalGpFmH,
    // CalcLoopGain and CalcClosedLoop on the record): those three by the forms above, any other id
    // point by point.
    void EvaluateBaseKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                                CDocDat* otherRecord);

    // G(s) from the coefficient set of the present conduction mode (0 for any other mode or a zero
    // denominator): the transfer function of the structure bases.
    Complex EvaluateCoefficientSets(Complex s) const;
    // EvaluateCoefficientSets at s = j·w[i] for the n angular frequencies w, into out.
    void EvaluateCoefficientSetsOnAxis(const double* w, int n, Complex* out) const;

    // What the compensator of a timing diagram answers: the switching ripple of the sensed current
    // (the harmonics GetRippleCurrentCos, GetRippleCurrentSin), or that of the output voltage (the
    // harmonics of the current into the output network, GetOutputCurrentCos and
    // GetOutputCurrentSin, through R ∥ (Rc + 1/(s·C)): the same harmonics the output-voltage
    // waveform is made of).
    enum class RippleSource { SensedCurrent, OutputVoltage };
    // The compensator's steady-state output ripple at t: minus the record's compensator R applied
    // to the source's ripple as its sensor sees it (at the sensor's dc gain K0):
    // −Σ K0·R(j·n·ω)·X_n·e^(j·n·ω·t), imaginary part, over kRippleHarmonics harmonics X_n.
    double CompensatorRipple(double t, CDocDat* record, RippleSource source);

    // The ripple's complex amplitudes, harmonic by harmonic; everything but t is the same for
    // every sample of a waveform. While FillWaveformWithDesign runs, the terms computed for its
    // record and source are kept and reused, so one series costs one evaluation of the compensator
    // per harmonic, not one per sample. Outside a fill nothing is kept: a design change is always
    // seen.
    struct RippleTerms {
        double w = 0; // the switching frequency, rad/s
        std::array<Complex, kRippleHarmonics> amplitude{};
    };
    // The kept terms for the record and source, or null when none are kept for them.
    const RippleTerms* KeptRippleTerms(const CDocDat* record, RippleSource source) const;
    // Keeps the terms for the record and source when a fill is running; nothing otherwise.
    void KeepRippleTerms(const CDocDat* record, RippleSource source, const RippleTerms& terms);
    // −Im Σ amplitude_n·e^(j·n·w·t), by Horner's rule in e^(j·w·t).
    static double SumRippleTerms(const RippleTerms& terms, double t);
    // The sum of the kept terms at t (KeptRippleTerms must have answered). The waveforms ask for
    // the ripple at the same instants again and again (each sample at its own instant and at the
    // end of the on-time; the modulating signal and the PWM output on one time base): the sums are
    // remembered by instant for as long as the terms stay the same, fill after fill.
    double KeptRippleSum(double t);

private:
    struct RippleCache {
        bool filling = false;
        bool kept = false;
        const CDocDat* record = nullptr;
        RippleSource source = RippleSource::SensedCurrent;
        RippleTerms terms{};
    };
    RippleCache m_rippleCache;
    // The sums by instant: open addressing on the instant's bits (the sum is a function of those
    // bits alone), emptied at once by moving the mark on. A copied plant starts with none.
    struct RippleSums {
        static constexpr size_t kSlots = 16384; // twice the most instants kept
        static constexpr size_t kMostKept = 8192;
        struct Entry {
            std::uint64_t bits = 0;
            double sum = 0;
            std::uint32_t mark = 0; // the entry holds a sum while this equals the table's mark
        };
        RippleTerms terms{};
        std::vector<Entry> entries;
        std::uint32_t mark = 1;
        size_t count = 0;

        RippleSums() = default;
        RippleSums(const RippleSums& other) : terms(other.terms) {}
        RippleSums& operator=(const RippleSums& other)
        {
            if (this != &other) {
                terms = other.terms;
                Clear();
            }
            return *this;
        }
        void Clear();
        const double* Find(std::uint64_t bits) const;
        void Add(std::uint64_t bits, double sum);
    };
    RippleSums m_rippleSums;
};

// The base of every plant controlled by one loop: its transfer function from the coefficient sets,
// the loop functions of one loop, the modulator's timing diagram and the compensator's ripple.
class CPlantSingleLoop : public virtual CPlant {
public:
    // G(s) from the coefficient set of the conduction mode.
    Complex Evaluate(double re, double im) const override;
    void EvaluateOnAxis(const double* w, int n, Complex* out) const override;
    // Gp·K·Fm by the base's own product, whatever the plant's EvalGpFmH does.
    Complex EvalUncompensatedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvalLoopGain(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // CalcLoopGain over a sweep, factor by factor.
    void EvalLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record, CDocDat* otherRecord) override;
    Complex EvalClosedLoop(Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // Timing diagram: 90 carrier, 91 modulating signal, 97 DPWM counter, 98 duty, 99 PWM,
    // 102 digital PWM.
    double GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord) override;
    // The compensator output in steady state at t: its answer to the sensed current's ripple.
    double GetCompensatorOutputRipple(double t, CDocDat* record) override;
    // Power-stage waveforms: 56 inductor voltage, 61 inductor current, 62 diode current, 65 output
    // voltage.
    double GetStructureValue(int functionId, double t) override;
    CString GetStructureTemplateName() const override;
    int GetTimeRangeMode() const override;
    bool IsSingleLoop() const override;

    // Own operations, in order.
    // The topology's diode current (DiodeCurrentWave). Also known as EvalDiodeCurrentWave.
    virtual double GetDiodeCurrent(double t, CDocDat* record);
    // The sensed current at t. Also known as EvalInductorCurrentWave.
    virtual double GetCurrentWave(double t, CDocDat* record);
    // The modulator's carrier at t. Also known as EvalCarrier.
    virtual double GetCarrier(double t, CDocDat* record);
    // Also known as EvalModulatingWave.
    virtual double GetModulatingSignal(double t, CDocDat* record);
    // The analog PWM output at t. Also known as EvalPwmWave.
    virtual double GetPwmOutput(double t, CDocDat* record);
    // CFunS0 at s. Also known as EvaluatePlant.
    virtual Complex GetControlToOutput(Complex s);
    // The digital PWM output, 0 or 1. Also known as ComparePwmValues.
    virtual double GetDpwmOutput(double t, CDocDat* record);

    // The digital PWM counter and the compared duty value at t.
    double GetDpwmCounter(double t, CDocDat* record);
    double GetDpwmDuty(double t, CDocDat* record);
};

// The base of the plants whose single loop controls the output voltage: closed-loop
// audiosusceptibility, output and input impedance, and the transient transfer functions.
class CPlantVoltage : public virtual CPlant {
public:
    // 39, 40, 41 as the base; 42 closed-loop audiosusceptibility, 43 closed-loop output
    // impedance, 47 closed-loop input impedance; 0 otherwise.
    Complex EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // The transfer function of a step response: 0 reference, 1 output current, 2 input voltage.
    Complex EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    // The loop gain through EvalLoopGainOnAxis, the other functions point by point.
    void EvaluateKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                            CDocDat* otherRecord) override;
    // The reference step through a divider-type sensor factor by factor over the sweep; every
    // other step point by point.
    void EvaluateStepOnAxis(int stepKind, const double* w, int n, Complex* out, CDocDat* record,
                            CDocDat* otherRecord) override;
    // The three steps as ratios of polynomials where the loop has an analog compensator, the
    // sensor and the compensator are ratios and the plant's models are its own (GetModelRatio);
    // the reference step only through a divider-type sensor (kinds 18, 50, 85).
    bool GetStepRatio(int stepKind, CDocDat* record, CDocDat* otherRecord, dv::Polynomial& num,
                      dv::Polynomial& den) override;
    std::vector<int> GetLoopCurveIds() override;
    // Step levels (which 0: the scale, 1: the drawn step height) and operating values of the
    // three steps, as the other structures with a voltage output give them: the reference step
    // scaled by Vref, the load step by Io, the line step by Vin, all around Vo.
    double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    // The modulating signal's ripple: the compensator's answer to the output-voltage ripple.
    double GetModulatingRipple(double t, CDocDat* record) override;
    bool IsVoltageLoop() const override;
    bool RegulatesOutputVoltage() const override;
    CString GetControlledMagnitudeName() const override;

    // Own operations, in order.
    // CFunS1 at s. Also known as EvalOutputFromVin.
    virtual Complex GetAudiosusceptibility(Complex s);
    // CFunS2 at s. Also known as EvalOutputImpedance.
    virtual Complex GetOutputImpedance(Complex s);
    // The closed-loop input impedance. Also known as EvalClosedLoopInputImpedance.
    virtual Complex CalcClosedLoopZi(Complex s, CDocDat* record, CDocDat* otherRecord);
    // CFunS0 at s. Also known as EvaluatePlant.
    virtual Complex GetControlToOutput(Complex s);
    // GetControlToOutput at s = j·w[i] for the n angular frequencies w, into out, to the bit: CFunS0
    // over the whole sweep here; a plant that overrides GetControlToOutput overrides this back to
    // the point-by-point form.
    virtual void GetControlToOutputOnAxis(const double* w, int n, Complex* out);
    // Model 0 (GetControlToOutput), 1 (GetAudiosusceptibility) or 2 (GetOutputImpedance) as a
    // ratio of polynomials: CFunS0, CFunS1, CFunS2 here; a plant that overrides those getters
    // overrides this to answer false.
    virtual bool GetModelRatio(int model, dv::Polynomial& num, dv::Polynomial& den) const;

    void BeginStepSampling(CDocDat* record, CDocDat* otherRecord) override;
    void EndStepSampling() override;

private:
    // While a step response is sampled: the modulator's gain at DC, read once for all points.
    bool m_stepSampling = false;
    double m_stepFm0 = 0.0;
};
