#pragma once
// CModulatorOldDigital: the digital modulator (28), a gain with a pure delay.
#include "loopdesign/ModulatorOld.h"

class CModulatorOldDigital : public CModulatorOld {
    DECLARE_DYNCREATE(CModulatorOldDigital)
public:
    CModulatorOldDigital() = default;
    CModulatorOldDigital(const CModulatorOldDigital&) = default;
    CModulatorOldDigital& operator=(const CModulatorOldDigital&) = default;
    ~CModulatorOldDigital() override;

    // Gm·e^(−j·ω·td) with ω = Im(s); Gm is the product of the two gain factors stored after the
    // digital parameters, td the delay stored between them. Re(s) is ignored.
    std::complex<double> Evaluate(double re, double im) const override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
};
