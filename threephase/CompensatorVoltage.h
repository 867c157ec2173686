#pragma once
// CCompensatorVoltage: the output-voltage compensator, block type 12. The PI of the outer loop,
// designed against the uncompensated voltage loop (the voltage-loop power stage with its current
// loop closed, times the output-voltage sensor). It also writes the head and the call of the
// control part of the simulation script.
#include "threephase/CompensatorBlock.h"

class CCompensatorVoltage : public CCompensatorBlock {
public:
    explicit CCompensatorVoltage(CConverter* owner);

    CString GetName() override;
    CString GetPythonBlock(CString folder) override;
    CString GetCCodeBlock() override;
    int GetHelpId() override;

protected:
    Complex UncompensatedAtFc(const Loop& loop) override;
    bool AnalysesDigitalKpKi() override { return false; }
};
