#pragma once
// CSensorSourceCode: the sensor defined by an equation (85), answered from its Bode table.
#include "loopdesign/Sensor.h"

class CSensorSourceCode : public CSensor {
    DECLARE_DYNCREATE(CSensorSourceCode)
public:
    CSensorSourceCode() = default;
    CSensorSourceCode(const CSensorSourceCode&) = default;
    CSensorSourceCode& operator=(const CSensorSourceCode&) = default;
    ~CSensorSourceCode() override;

    std::complex<double> Evaluate(double re, double im) const override;
    std::vector<int> GetCurveIds() override;
    Complex EvaluateCurve(int functionId, Complex s) override;
};
