#pragma once
// CPlantBoostPFCConstantPower (type 53): the boost PFC stage feeding a load that draws constant
// power (a negative incremental resistance −Vo²/Po), linearised at the line angle the user picks.
#include "plants/PlantPFC.h"

class CPlantBoostPFCConstantPower : public CPlantPFC {
public:
    // The inductor current from the duty cycle at the line angle, into the continuous set.
    int BuildModels(int flag) override;
    // k/(s·C): the load takes no part in the output stage's small-signal current; NaN at s = 0 and
    // wherever the denominator is not finite.
    Complex EvalPfcFunc(Complex s, double k) const override;
};
