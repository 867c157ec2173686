#pragma once
// CPlantDiodeOutput: what the boost and the buck-boost share whatever their control structure. In
// both the inductor charges from the input and hands its current to the output through the diode,
// so their steady-state waveforms, harmonics, input rows and operating-point rows are the same
// formulas over the topology's own duty-cycle relations (dcdc::Topology).
#include "plants/DcDcPlant.h"
#include "plants/Plant.h"

class CPlantDiodeOutput : public virtual CPlant {
public:
    // The output voltage (65) over a time base with its harmonics prepared once; every other
    // waveform as the plant base fills it.
    void FillWaveform(int functionId, const std::vector<double>& x, std::vector<double>& y,
                      CGraphicsSetData* set) override;
    // Steady-state waveform quantities of the topology, whatever the structure.
    double GetInductorOnVoltage() const override;
    double GetInductorOffVoltage() const override;
    double GetOutputCurrentCos(int n, double D, double D2) override;
    double GetOutputCurrentSin(int n, double D, double D2) override;
    // The current of OutputCurrentShape: the diode's, or the whole inductor current.
    bool GetOutputCurrent(PiecewiseCurrent& current) const override;
    double GetInductorCurrentAverage() const override;
    double GetInductorCurrentRipple() const override;
    double GetInductorCurrentPeak() const override;
    // The output diode takes the inductor current while the switch is off.
    double DiodeCurrentWave(double t) const override;
    double GetRippleCurrentCos(int n, double x, double y) override;
    double GetRippleCurrentSin(int n, double x, double y) override;
    // Input and operating-point rows with Po and Vo given (voltage-mode, double-loop and
    // peak-current-mode structures); the current-loop plants have their own.
    std::vector<CString> GetInputNames() override;
    std::vector<double*> GetInputPtrs() override;
    std::vector<CString> GetOperatingPointNames() const override;
    std::vector<double> GetOperatingPointValues() const override;
    std::vector<CString> GetOperatingPointTexts() const override;
    CPlant::CheckResult CheckOperatingPoint() const override;

protected:
    // The topology whose duty-cycle relations the shared formulas use.
    virtual dcdc::Topology DcDcTopology() const = 0;
    // The current that feeds the output network (the output voltage's harmonics) and the one the
    // compensator's ripple is built from: the diode current unless the structure senses the
    // inductor current.
    virtual dcdc::Shape OutputCurrentShape() const;
    virtual dcdc::Shape RippleCurrentShape() const;
};
