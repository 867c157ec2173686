#pragma once
// A tabulated plant whose output is a voltage, Vo (type 2).
#include "plants/PlantTxtFile.h"

class CPlantTxtFileVoltage : public CPlantTxtFile {
public:
    double GetUserValue() const override;
    void SetUserValue(double value) override;
    CString GetControlledMagnitudeName() const override;
    // Stores the loop's compensator and sensor into the set as those of a voltage loop.
    int GetSubKind(CTrafunci& set) override;
    int GetUserPlantKind() const override;
    CString GetOperatingValueLabel() const override;
    int GetUserPlantId() const override;

    // The reference step (the only step these plants offer).
    using CPlant::EvaluateKind;
    Complex EvaluateKind(Complex s, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    void EvaluateStepOnAxis(int stepKind, const double* w, int n, Complex* out, CDocDat* record,
                            CDocDat* otherRecord) override;
    // The step size of the reference step; -1 (not available) for any other kind.
    double GetStepScale(int which, int stepKind, CDocDat* record, CDocDat* otherRecord) override;
    // The level the step starts from: the operating value.
    double GetStepStartLevel(int stepKind, CDocDat* record, CDocDat* otherRecord) override;
};
