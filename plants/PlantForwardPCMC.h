#pragma once
// CPlantForwardPCMC (type 84): the forward under peak current mode. The switch current it senses is
// the output inductor current reflected by Nt plus the transformer's magnetizing current (Lm), so
// the current loop sees Nt times the sensing gain and a ramp made steeper by the magnetizing slope.
// Nt3, the reset winding's turns ratio, is carried for the simulator export only.
#include "plants/PlantForward.h"
#include "plants/PlantPCMC.h"

class CPlantForwardPCMC : public CPlantForward, public CPlantPCMC {
public:
    static constexpr int kCurveReflectedCurrent = 95;
    static constexpr int kGraphModulator = 26;

    // Inputs, in dialog order.
    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<double> GetDefaultValues() override;
    // Operating point.
    std::vector<CString> GetOperatingPointNames() const override;
    std::vector<double> GetOperatingPointValues() const override;
    CPlant::CheckResult CheckOperatingPoint() const override;
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    // The freewheeling-diode current at t.
    double EvalDiodeCurrentWave(double t) override;

    // Peak current mode: the set's power-stage functions and the current-loop parameters, in which
    // the sensing gain ka of the set enters as Nt·ka.
    int GetPcmcCode(CTrafunci0& set) override;
    double GetInputFeedforwardGain(double x, const CTrafunci0& set) const override;
    double GetPeakCurrent(double a, double b, const CTrafunci0& set) const override;
    double GetOutputFeedbackGain(double a, double b, const CTrafunci0& set) const override;
    double GetRippleValue(double a, double b, const CTrafunci0& set) const override;
    double GetRelativeValue(double a, double b, double c, const CTrafunci0& set) const override;
    double GetOnSlope(double Vin, double Nt, double a, double L, double Vo) const override;
    double GetOffSlope(double Vin, double Nt, double a, double L, double Vo, int flag) const override;
    double GetCompensationSlope(double Vin, double Nt, double a, double L, double Vo, int flag) const override;
    bool GetPrimaryOnSlope(double Vin, double Nt, double a, double L, double Vo, double Lm, double& out) const override;
    bool GetResetRatioFromDuty(double x, double& out) const override;
    pcmc_law::Law GetPcmcLaw(Complex s, const CTrafunci0& set, double Rs) const override;
    // Through the forward's own law in both conduction modes.
    Complex EvalPcmcFunc(Complex s, const CTrafunci0& set) const override;
    Complex EvalPcmcZoFunction(Complex s, const CTrafunci0& set) const override;

    // Timing diagram: the sensed switch current and the reflected inductor-current signal (95).
    double EvalSensedCurrentWave(double t, CDocDat* record) override;
    double EvalReflectedCurrentWave(double t, CDocDat* record);
    double GetTimingValue(int functionId, double t, CDocDat* record, CDocDat* otherRecord) override;
    CurveMap GetAnalogDesignGraphs1() override;
};
