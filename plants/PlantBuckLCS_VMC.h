#pragma once
// CPlantBuckLCS_VMC (type 40): the buck with an inner inductor-current loop under an outer
// voltage loop.
#include "plants/PlantBuck.h"
#include "plants/PlantDoubleLoop.h"

class CPlantBuckLCS_VMC : public CPlantBuck, public CPlantDoubleLoop {
public:
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    // The outer loop's plant: the output voltage from the closed inner loop x.
    Complex EvalDoubleLoopFunc(Complex s, Complex x) const override;
};
