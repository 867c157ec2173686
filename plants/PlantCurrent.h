#pragma once
// CPlantCurrent: the control structure of a plant whose single loop regulates a current of the
// power stage, the inductor current (CPlantCurrentLS) or the diode current (CPlantCurrentDS). Its
// plant transfer function G(s) is the sensed current from the duty cycle, Gxd; the loop offers,
// beside the common loop functions, the closed-loop sensed current from the input voltage (44)
// and the closed-loop input impedance (47).
//
// A concrete current-loop plant derives from CPlantSingleLoop first (Evaluate, loop functions,
// timing diagram), then from CPlantCurrentLS or CPlantCurrentDS, then from a topology base.
#include "plants/Plant.h"

class CPlantCurrent : public virtual CPlant {
public:
    static constexpr int kClosedLoopSensedFromVin = 44;
    static constexpr int kClosedLoopInputImpedance = 47;
    // The closed-loop sensed current from the output current, offered by the boost and buck-boost.
    static constexpr int kClosedLoopSensedFromIo = 45;

    bool IsCurrentLoop() const override;
    // 39, 40, 41 as the base; 44 closed-loop Gxvi; 45 EvalSensedThird; 47 closed-loop input
    // impedance; 0 otherwise.
    Complex EvaluateKind(int functionId, Complex s, CDocDat* record, CDocDat* otherRecord) override;
    // Step responses: 0 reference to current, 1 none (0), 2 closed-loop Gxvi; a digital
    // compensator answers every kind with the digital closed loop.
    Complex EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    // The modulating signal's ripple is the compensator output (GetCompensatorOutputRipple).
    double GetModulatingRipple(double t, CDocDat* record) override;
    // False here: only a topology whose sensed current answers the output current (boost,
    // buck-boost) offers that step, and with it the closed loop 45.
    bool CanOutputCurrentStep() const override;
    // 39, 40, 41, 44, 47, and 45 where the plant offers the output-current step.
    std::vector<int> GetLoopCurveIds() override;

    // Own operations, in order.
    // CFunS3 at s: the sensed current from the input voltage (Gxvi).
    virtual Complex EvalSensedFromVin(Complex s);
    // CFunS5 at s: the sensed current from the duty cycle (Gxd).
    virtual Complex EvalSensedFromDuty(Complex s);
    // The closed-loop sensed current from the output current, GiLio/(1 + T), for a plant that offers
    // the output-current step (its CFunS4 holds GiLio); 0 for every other current loop.
    virtual Complex EvalSensedThird(Complex s, CDocDat* record);

    // The closed loops of this structure at s, with the loop's design record.
    Complex CalcClosedLoopSensedFromVin(Complex s, CDocDat* record);
    Complex CalcReferenceToCurrent(Complex s, CDocDat* record);
    // The duty cycle's response to the input voltage with the loop closed (Dv).
    Complex CalcDutyFromVin(Complex s, CDocDat* record);
    Complex CalcClosedLoopInputImpedance(Complex s, CDocDat* record);

    // The gain Ks of the loop's sensor: the s^0 coefficient of its own numerator (polynomial 2),
    // 0.75 for the equation sensor, 0 without a sensor.
    static double SensorGain(const CDocDat* record);
};

// The inductor current ("IL") is the controlled magnitude.
class CPlantCurrentLS : public CPlantCurrent {
public:
    bool IsCurrentLS() const override;
    CString GetControlledMagnitudeName() const override;
    double GetSensedCurrent() const override;
    CString GetOperatingValueLabel() const override;
    double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    // G(s) (1), GiLvi (4, CFunS3) and GiLio (5, CFunS4).
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
};

// The diode current ("ID", its average the output current Io) is the controlled magnitude.
class CPlantCurrentDS : public CPlantCurrent {
public:
    bool IsCurrentDS() const override;
    CString GetControlledMagnitudeName() const override;
    double GetSensedCurrent() const override;
    CString GetOperatingValueLabel() const override;
    double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    // G(s) (1) and GiDvi (6, CFunS3).
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
};
