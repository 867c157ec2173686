#pragma once
// CPlantSourceCode: a plant the user gives as an equation text in s. The equation editor compiles
// the text over its frequency range and stores the result in the element's sample table; from
// then on the plant is that tabulated response, interpolated at each frequency. It has no circuit
// inputs, no operating point and no closed-form model: it offers the single curve G (id 1), the
// loop curves 39 to 41 of the base and the reference-step response.
//
// The three classes the factory creates (general 16, voltage 26, current 27) only say what the
// plant's operating value means and which starting text the editor offers.
#include "plants/Plant.h"

class CPlantSourceCode : public CPlant {
public:
    // The tabulated response at Im(s) (the real part is not used); 0 without samples.
    Complex Evaluate(double re, double im) const override;
    void EvaluateOnAxis(const double* w, int n, Complex* out) const override;
    // The loop functions are the base's: over a sweep factor by factor, G from the table.
    void EvaluateKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                            CDocDat* otherRecord) override;
    void EvalLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record, CDocDat* otherRecord) override;
    bool IsTxtFile() const override;
    bool IsSourceCode() const override;
    // The characteristic frequency of the step responses comes from the table.
    int GetTimeRangeMode() const override;

    // The single own curve: id 1, the plant transfer function.
    std::vector<int> GetCurveIds() override;
    // Evaluate(s) for id 1; 0 for any other id.
    Complex EvaluateCurve(int functionId, Complex s) override;
    void EvaluateCurveOnAxis(int functionId, const double* w, int n, Complex* out) override;
};
