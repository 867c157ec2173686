#pragma once
// An equation plant whose output is a voltage, Vo (type 26). The editor starts it from a buck power
// stage with its values in exponent notation.
#include "plants/PlantSourceCode.h"

class CPlantSourceCodeVoltage : public CPlantSourceCode {
public:
    double GetUserValue() const override;
    void SetUserValue(double value) override;
    CString GetControlledMagnitudeName() const override;
    int GetTopologyCode() const override;
    // Stores the loop's compensator and sensor into the set as those of a voltage loop.
    int GetSubKind(CTrafunci& set) override;
    int GetUserPlantKind() const override;
    CString GetOperatingValueLabel() const override;
    int GetUserPlantId() const override;
    // The equation text the editor starts from, lines ended by CR LF.
    CString GetDefaultSource() const override;

    // The reference step (the only step these plants offer).
    using CPlant::EvaluateKind;
    Complex EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    void EvaluateStepOnAxis(int stepKind, const double* w, int n, Complex* out, CDocDat* record,
                            CDocDat* otherRecord) override;
    // The step size, whatever is asked.
    double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    // The level the step starts from: the operating value.
    double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord) override;
};
