#pragma once
// CModulatorOld: every classic modulator kind but the digital one, given by s-domain coefficients.
#include "loopdesign/CompensatorOld.h"

class CModulatorOld : public CMetaFunci, public CGraphicInterface {
    DECLARE_DYNCREATE(CModulatorOld)
public:
    CModulatorOld() = default;
    CModulatorOld(const CModulatorOld&) = default;
    CModulatorOld& operator=(const CModulatorOld&) = default;
    ~CModulatorOld() override;

    // The rational evaluation of the compensators.
    std::complex<double> Evaluate(double re, double im) const override;
    std::vector<int> GetCurveIds() override;
    // The element's response for curve 31; 0 for any other id.
    Complex EvaluateCurve(int functionId, Complex s) override;
};
