#pragma once
// A plant whose responses the test sets, and which tells what it was asked.
#include "plants/Plant.h"

#include <complex>

namespace dv::testing {

class ProbePlant : public CPlant {
public:
    using CPlant::CPlant;
    Complex Evaluate(double, double) const override { return g; }
    bool IsPCMC() const override { return pcmc; }
    Complex EvalPcmcFunc(Complex, const CTrafunci0&) const override { return pcmcValue; }
    // The inner loop's closed loop, handed back.
    Complex EvalDoubleLoopFunc(Complex, Complex x) const override { return x; }
    // The factor it is handed, as the real part.
    Complex EvalPfcFunc(Complex, double k) const override
    {
        ++pfcCalls;
        return {k, 0.0};
    }
    double GetParamA() const override { return m_Vo; }

    Complex g{0.0, 0.0};
    bool pcmc = false;
    Complex pcmcValue{0.0, 0.0};
    mutable int pfcCalls = 0;
};

} // namespace dv::testing
