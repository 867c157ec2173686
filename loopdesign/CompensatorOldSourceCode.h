#pragma once
// CCompensatorOldSourceCode: compensators defined by an equation (86, and 87 in z), answered from
// the Bode table the equation editor computed for the element.
#include "loopdesign/CompensatorOld.h"

// The element's table at f = Im(s)/2π: linear interpolation of linear magnitude and of phase,
// clamped to the first and last rows; 0 for an empty table.
std::complex<double> EvaluateTabulatedElement(const CMetaFunci& element, std::complex<double> s);

class CCompensatorOldSourceCode : public CCompensatorOld {
    DECLARE_DYNCREATE(CCompensatorOldSourceCode)
public:
    CCompensatorOldSourceCode() = default;
    CCompensatorOldSourceCode(const CCompensatorOldSourceCode&) = default;
    CCompensatorOldSourceCode& operator=(const CCompensatorOldSourceCode&) = default;
    ~CCompensatorOldSourceCode() override;

    std::complex<double> Evaluate(double re, double im) const override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
};
