#pragma once
// CCompensatorOldDigital: the digital PI (56) and PID (57) compensators, answered from the
// z-domain coefficients of the element's digital compensator record.
#include "loopdesign/CompensatorOld.h"

class CCompensatorOldDigital : public CCompensatorOld {
    DECLARE_DYNCREATE(CCompensatorOldDigital)
public:
    CCompensatorOldDigital() = default;
    CCompensatorOldDigital(const CCompensatorOldDigital&) = default;
    CCompensatorOldDigital& operator=(const CCompensatorOldDigital&) = default;
    ~CCompensatorOldDigital() override;

    // (b0·z² + b1·z + b2)/(a0·z² + a1·z + a2) at z = e^(j·|s|/Fsamp), Fsamp the eighth digital
    // parameter. A zero denominator gives NaN: a digital record without coefficients has no
    // response, unlike a rational one.
    std::complex<double> Evaluate(double re, double im) const override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
};
