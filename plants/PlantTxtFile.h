#pragma once
// CPlantTxtFile: a plant given as a measured frequency response, read from a text table of
// frequency (Hz), magnitude (dB) and phase (degrees). The table becomes the element's sample table
// and the plant is that response, interpolated at each frequency. Like an equation plant it has no
// circuit inputs, no operating point and no closed-form model: it offers the single curve G
// (id 1), the loop curves 39 to 41 of the base and the reference-step response.
//
// The two classes the factory creates (voltage 2, current 38) only say what the plant's operating
// value means.
#include "plants/Plant.h"

class CPlantTxtFile : public CPlant {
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

    // Reads the open file as a frequency-response table. The table must read and then pass the
    // strict check (three columns, at least three rows, strictly increasing positive
    // frequencies); the reader and the check show their own messages. On success the element is
    // cleared, takes the type id and holds the table as linear magnitudes and radians: 1. On
    // failure 0, with the element unchanged.
    int LoadTable(CFile& file, int typeId) override;
    using CPlant::LoadTable;

    // The single own curve: id 1, the plant transfer function.
    std::vector<int> GetCurveIds() override;
    // Evaluate(s) for id 1; 0 for any other id.
    Complex EvaluateCurve(int functionId, Complex s) override;
    void EvaluateCurveOnAxis(int functionId, const double* w, int n, Complex* out) override;
};
