#pragma once
// CPlantFlybackDCS_VMC (type 45): the flyback with an inner secondary-current loop under an outer
// voltage loop.
#include "plants/PlantFlyback.h"
#include "plants/PlantDoubleLoop.h"

class CPlantFlybackDCS_VMC : public CPlantFlyback, public CPlantDoubleLoop {
public:
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    // The secondary current at t.
    double EvalDiodeCurrentWave(double t) override;
    // The outer loop's plant: the output voltage from the closed inner loop x.
    Complex EvalDoubleLoopFunc(Complex s, Complex x) const override;
    double GetSensedCurrent() const override;
};
