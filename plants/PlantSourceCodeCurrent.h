#pragma once
// An equation plant whose output is a current, Ix, held as the average inductor current IL
// (type 27). The editor starts it from a current-controlled power stage.
#include "plants/PlantSourceCode.h"

class CPlantSourceCodeCurrent : public CPlantSourceCode {
public:
    double GetUserValue() const override;
    void SetUserValue(double value) override;
    CString GetControlledMagnitudeName() const override;
    int GetTopologyCode() const override;
    // The sensed current is the plant's output current.
    double GetSensedCurrent() const override;
    // Stores the loop's compensator and sensor into the set as those of a current loop.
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
