#pragma once
// CPlantBuckBoostLCS_VMC (type 43): the buck-boost with an inner inductor-current loop under an
// outer voltage loop.
#include "plants/PlantBuckBoost.h"
#include "plants/PlantDoubleLoop.h"

class CPlantBuckBoostLCS_VMC : public CPlantBuckBoost, public CPlantDoubleLoop {
public:
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    // The outer loop's plant: the output voltage from the closed inner loop x.
    Complex EvalDoubleLoopFunc(Complex s, Complex x) const override;

protected:
    // The inner loop senses the inductor current: the compensator's ripple follows it.
    dcdc::Shape RippleCurrentShape() const override;
};
