#pragma once
// CCompensatorCurrent: the inductor-current compensator, block type 10. A PI in the dq frame or
// under alpha-beta PI control, a P-resonant controller under alpha-beta P-resonant control; designed
// against the uncompensated current loop (current-loop power stage times current sensor).
#include "threephase/CompensatorBlock.h"

class CCompensatorCurrent : public CCompensatorBlock {
public:
    explicit CCompensatorCurrent(CConverter* owner);

    Loop GetLoop() override;

    CString GetName() override;
    void Serialize(CArchive& ar) override;
    CString GetPythonBlock(CString folder) override;
    CString GetCCodeBlock() override;
    int GetHelpId() override;
    void SetEvaluationPoint(Complex s) override;
    void BeginEvaluation() override;

protected:
    bool IsResonant() override;
    Complex Plant(Complex s) override;
    Complex Sensor(Complex s) override;
};
