#pragma once
// CPlantForwardLCS_VMC (type 46): the forward with an inner inductor-current loop under an outer
// voltage loop.
#include "plants/PlantForward.h"
#include "plants/PlantDoubleLoop.h"

class CPlantForwardLCS_VMC : public CPlantForward, public CPlantDoubleLoop {
public:
    // Default inputs, in dialog order.
    std::vector<double> GetDefaultValues() override;
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    // The freewheeling-diode current at t.
    double EvalDiodeCurrentWave(double t) override;
    // The outer loop's plant: the output voltage from the closed inner loop x.
    Complex EvalDoubleLoopFunc(Complex s, Complex x) const override;
};
