#pragma once
// CPlantBoost: what a boost plant knows of its power stage whatever its control structure: the
// input-current functions of the closed-loop input impedance, the natural frequency that sets the
// time span of the step responses and the topology code.
#include "plants/Plant.h"

class CPlantBoost : public virtual CPlant {
public:
    Complex EvalSteadyFunc1(Complex s, const CMetaFunci* sensor) const override;
    Complex EvalSteadyFunc2(Complex s) const override;
    Complex EvalSteadyFunc3(Complex s) const override;
    bool GetNaturalFrequency(double& f) const override;
    bool IsBoost() const override;
    int GetTopologyCode() const override;
    // The output voltage (65) over a time base with its harmonics prepared once; every other
    // waveform as the plant base fills it.
    void FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                      CGraphicsSetData* set) override;
};
