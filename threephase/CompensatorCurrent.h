#pragma once
// CCompensatorCurrent: the inductor-current compensator, block type 10. A PI in the dq frame or
// under alpha-beta PI control, a P-resonant controller under alpha-beta P-resonant control; designed
// against the uncompensated current loop (current-loop power stage times current sensor).
#include "threephase/CompensatorBlock.h"

class CCompensatorCurrent : public CCompensatorBlock {
public:
    explicit CCompensatorCurrent(CConverter* owner);

    CString GetName() override;
    CString GetPythonBlock(CString folder) override;
    CString GetCCodeBlock() override;
    int GetHelpId() override;

protected:
    bool IsResonant() override;
};
