#pragma once
// CSensor: every classic sensor kind given by s-domain coefficients (dividers, current and Hall
// sensors, isolated voltage sensor, resistive sensors); every sensor kind but the equation one.
#include "loopdesign/CompensatorOld.h"

class CSensor : public CMetaFunci, public CGraphicInterface {
    DECLARE_DYNCREATE(CSensor)
public:
    CSensor() = default;
    CSensor(const CSensor&) = default;
    CSensor& operator=(const CSensor&) = default;
    ~CSensor() override;

    // The rational evaluation of the compensators.
    std::complex<double> Evaluate(double re, double im) const override;
    std::vector<int> GetCurveIds() override;
    // The element's response for curve 21; 0 for any other id.
    Complex EvaluateCurve(int functionId, Complex s) override;
};
