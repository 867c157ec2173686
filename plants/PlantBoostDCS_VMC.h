#pragma once
// CPlantBoostDCS_VMC (type 42): the boost with an inner diode-current loop under an outer
// voltage loop.
#include "plants/PlantBoost.h"
#include "plants/PlantDoubleLoop.h"

class CPlantBoostDCS_VMC : public CPlantBoost, public CPlantDoubleLoop {
public:
    // Inputs, in dialog order.
    CPlant::CheckResult CheckInputs() override;
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    // The outer loop's plant: the output voltage from the closed inner loop x.
    Complex EvalDoubleLoopFunc(Complex s, Complex x) const override;
    double GetSensedCurrent() const override;
};
