#pragma once
// KeptProgram: an equation program parsed once and evaluated at any frequency from its parsed form.
//
// What the evaluator does to a program's text (which operator is applied to which names, which
// lines fail and with what message, how much work it spends) depends on the text and on the
// external sampling-period switch alone, never on a value: the one decision that looks at a value
// is the refusal of a zero divisor. So one run of the evaluator, with that refusal noted instead of
// taken, yields the list of arithmetic steps it performs at every frequency, with the divisor tests
// in their places. Evaluating at a frequency replays those steps through the evaluator's own
// arithmetic (Apply), in the same order, and gives the bits, messages and line numbers of a fresh
// run.
//
// Steps that depend on neither the frequency nor the external period are computed once when the
// program is kept, and steps whose value nothing reads are dropped: neither changes a value that
// is read, since each step is a function of its operands alone.
//
// Evaluating writes the values of the steps into the object: one kept program serves one thread.
#include "libs/nimbrel/ComplexOps.h"

#include "platform/base/String.h"

#include <string>
#include <vector>

namespace nimbrel {

class KeptProgram {
public:
    enum class StepKind : unsigned char {
        Constant,
        LaplaceS,         // s at the frequency
        ZFromExternalTs,  // z from the external period
        ZFromTs,          // z from the value of a (operand a)
        ExternalTs,       // the external period as a value
        Multiply,
        Divide,
        Subtract,
        Add,
        NegateByProduct,
        Negate,
        SquareRoot,
        Power,
        DivisorCheck,     // fails with failure b when operand a is exactly zero
    };

    // A failure: the message and the 1-based line written by Compilar (0: no line is written).
    struct Failure {
        std::string message;
        int line = 0;
    };

    // The value of a step of that kind from its operands (unused ones are ignored), at frequency f
    // (Hz) with the external period ts: the arithmetic of every evaluation, fresh or kept.
    static Complex Apply(StepKind kind, Complex a, Complex b = {}, double f = 0.0, double ts = 0.0);

    // Recording, called by the evaluator while it runs the program once. Each returns the index
    // of the new step, the operand of later steps.
    int AddConstant(Complex value);
    int AddStep(StepKind kind, int a = -1, int b = -1);
    void AddDivisorCheck(int divisor, Failure failure);
    // The end of the run: success with the step that holds the result, or a failure that does not
    // depend on a value. Prepares the steps for evaluation.
    void Finish(int resultStep, std::string cleanedProgram, bool zComputed, bool tsTaken);
    void Finish(Failure failure);

    // The outcome at frequency f (Hz) with the external period ts: true with the value, or false
    // with the failure (which lives as long as this object).
    bool Evaluate(double f, double ts, Complex& value, const Failure*& failure);

    // Compilar's outputs at frequency f: 1 with the value and the cleaned program, 0 with the
    // failure's message and line. Null outputs are skipped.
    int Compilar(double f, double ts, double* real, double* imag, Complex* result, CString* message, int* line);

    // What a successful run looked up (meaningful when the program evaluates).
    bool ZComputed() const { return m_zComputed; }
    bool TsTaken() const { return m_tsTaken; }
    const std::string& CleanedProgram() const { return m_cleaned; }

    // Writes a failure into Compilar's message and line outputs.
    static void Report(const Failure& failure, CString* message, int* line);

private:
    struct Step {
        StepKind kind;
        int a;
        int b;
        int target; // the recorded index, where the value goes
    };
    void Prepare();
    // Computes the steps in order into v; the first divisor check that fails, or end.
    static const Step* RunSteps(const Step* begin, const Step* end, Complex* v, double f, double ts);

    std::vector<Step> m_steps;            // as recorded, then only those replayed
    std::vector<Complex> m_values;        // one per recorded step: constants filled once
    std::vector<Failure> m_failures;      // the divisor checks' failures, then the final one
    bool m_succeeds = false;
    int m_resultStep = -1;
    int m_finalFailure = -1;
    std::string m_cleaned;
    bool m_zComputed = false;
    bool m_tsTaken = false;
};

} // namespace nimbrel
