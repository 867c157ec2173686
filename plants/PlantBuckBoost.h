#pragma once
// CPlantBuckBoost: what a buck-boost plant knows of its power stage whatever its control
// structure: the input-current functions of the closed-loop input impedance, the natural frequency
// that sets the time span of the step responses and the topology code.
#include "plants/PlantDiodeOutput.h"

class CPlantBuckBoost : public CPlantDiodeOutput {
public:
    Complex EvalInputCurrentPerDuty(Complex s, const CMetaFunci* sensor) const override;
    Complex EvalInputCurrentPerOutputVoltage(Complex s) const override;
    Complex EvalInputCurrentPerInputVoltage(Complex s) const override;
    bool GetNaturalFrequency(double& f) const override;
    int GetTopologyCode() const override;
    // Default inputs, their checks and the operating point with Po and Vo given (voltage-mode,
    // double-loop and peak-current-mode buck-boost); the current-loop plants have their own.
    std::vector<double> GetDefaultValues() override;
    CPlant::CheckResult CheckInputs() override;
    int ComputeOperatingPoint() override;

protected:
    dcdc::Topology DcDcTopology() const override;
};
