#pragma once
// CPlantBoostPFCResistive (type 52): the boost PFC stage feeding a resistive load R = Vo²/Po,
// linearised at the line angle the user picks.
#include "plants/PlantPFC.h"

class CPlantBoostPFCResistive : public CPlantPFC {
public:
    // The inductor current from the duty cycle at the line angle, into the continuous set.
    int BuildModels(int flag) override;
    // k·(R/2)/(1 + s·C·R/2): the output capacitor against the load the averaged output current
    // sees; NaN where the denominator is 0 or not finite.
    Complex EvalPfcFunc(Complex s, double k) const override;
};
