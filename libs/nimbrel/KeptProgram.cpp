#include "libs/nimbrel/KeptProgram.h"

namespace nimbrel {

int KeptProgram::AddConstant(Complex value)
{
    m_steps.push_back(Step{StepKind::Constant, -1, -1, static_cast<int>(m_steps.size())});
    m_values.push_back(value);
    return static_cast<int>(m_steps.size()) - 1;
}

int KeptProgram::AddStep(StepKind kind, int a, int b)
{
    m_steps.push_back(Step{kind, a, b, static_cast<int>(m_steps.size())});
    m_values.emplace_back();
    return static_cast<int>(m_steps.size()) - 1;
}

namespace {

bool IsZero(Complex x) { return x.real() == 0.0 && x.imag() == 0.0; }

} // namespace

// Every value of every evaluation, fresh or kept, is computed in this one function, kept out of
// line on purpose: where both operands of an operation are NaN the processor returns one of them,
// and which one depends on the order the compiler gave the operands at that place in the code. One
// compiled body for the evaluator, the constants of a kept program and its replay gives one answer.
[[gnu::noinline]] const KeptProgram::Step* KeptProgram::RunSteps(const Step* begin, const Step* end, Complex* v,
                                                                  double f, double ts)
{
    for (const Step* s = begin; s != end; ++s) {
        Complex& out = v[s->target];
        switch (s->kind) {
        case StepKind::LaplaceS: out = LaplaceS(f); break;
        case StepKind::ZFromExternalTs: out = ZFromExternalTs(f, ts); break;
        case StepKind::ZFromTs: out = ZFromTs(f, v[s->a]); break;
        case StepKind::ExternalTs: out = Complex(ts, 0.0); break;
        case StepKind::Multiply: out = Multiply(v[s->a], v[s->b]); break;
        case StepKind::Divide: out = DivideScaled(v[s->a], v[s->b]); break;
        case StepKind::Subtract: out = Subtract(v[s->a], v[s->b]); break;
        case StepKind::Add: out = Add(v[s->a], v[s->b]); break;
        case StepKind::NegateByProduct: out = NegateByProduct(v[s->a]); break;
        case StepKind::Negate: out = Negate(v[s->a]); break;
        case StepKind::SquareRoot: out = SquareRoot(v[s->a]); break;
        case StepKind::Power: out = Power(v[s->a], v[s->b]); break;
        case StepKind::DivisorCheck:
            if (IsZero(v[s->a])) return s;
            break;
        case StepKind::Constant: break;
        }
    }
    return end;
}

Complex KeptProgram::Apply(StepKind kind, Complex a, Complex b, double f, double ts)
{
    Complex v[3] = {a, b, Complex()};
    const Step step{kind, 0, 1, 2};
    RunSteps(&step, &step + 1, v, f, ts);
    return v[2];
}

void KeptProgram::AddDivisorCheck(int divisor, Failure failure)
{
    m_failures.push_back(std::move(failure));
    AddStep(StepKind::DivisorCheck, divisor, static_cast<int>(m_failures.size()) - 1);
}

void KeptProgram::Finish(int resultStep, std::string cleanedProgram, bool zComputed, bool tsTaken)
{
    m_succeeds = true;
    m_resultStep = resultStep;
    m_cleaned = std::move(cleanedProgram);
    m_zComputed = zComputed;
    m_tsTaken = tsTaken;
    Prepare();
}

void KeptProgram::Finish(Failure failure)
{
    m_succeeds = false;
    m_failures.push_back(std::move(failure));
    m_finalFailure = static_cast<int>(m_failures.size()) - 1;
    Prepare();
}

// Splits the recorded steps into those computed now (they read no input) and those replayed at
// each evaluation, keeping of the latter only what the result or a divisor check reads.
void KeptProgram::Prepare()
{
    const size_t n = m_steps.size();
    std::vector<char> varies(n, 0);
    size_t end = n;
    for (size_t k = 0; k < n; ++k) {
        const Step& s = m_steps[k];
        switch (s.kind) {
        case StepKind::Constant:
            continue;
        case StepKind::LaplaceS:
        case StepKind::ZFromExternalTs:
        case StepKind::ZFromTs:
        case StepKind::ExternalTs:
            varies[k] = 1;
            continue;
        default:
            break;
        }
        const bool operandVaries = (s.a >= 0 && varies[static_cast<size_t>(s.a)]) ||
                                   (s.b >= 0 && s.kind != StepKind::DivisorCheck && varies[static_cast<size_t>(s.b)]);
        if (operandVaries) {
            varies[k] = 1;
            continue;
        }
        if (s.kind == StepKind::DivisorCheck) {
            // A divisor that is zero at every frequency: the program fails here whenever the
            // checks before this one pass, and nothing after it is ever reached.
            if (IsZero(m_values[static_cast<size_t>(s.a)])) {
                m_succeeds = false;
                m_finalFailure = s.b;
                end = k;
                break;
            }
            continue;
        }
        RunSteps(&s, &s + 1, m_values.data(), 0.0, 0.0);
    }

    std::vector<char> live(end, 0);
    if (m_succeeds && m_resultStep >= 0) live[static_cast<size_t>(m_resultStep)] = 1;
    for (size_t k = end; k-- > 0;) {
        const Step& s = m_steps[k];
        if (!varies[k]) continue;
        if (s.kind == StepKind::DivisorCheck) live[k] = 1;
        if (!live[k]) continue;
        if (s.a >= 0) live[static_cast<size_t>(s.a)] = 1;
        if (s.b >= 0 && s.kind != StepKind::DivisorCheck) live[static_cast<size_t>(s.b)] = 1;
    }
    std::vector<Step> replayed;
    for (size_t k = 0; k < end; ++k)
        if (varies[k] && live[k]) replayed.push_back(m_steps[k]);
    m_steps = std::move(replayed);
}

bool KeptProgram::Evaluate(double f, double ts, Complex& value, const Failure*& failure)
{
    const Step* end = m_steps.data() + m_steps.size();
    const Step* stop = RunSteps(m_steps.data(), end, m_values.data(), f, ts);
    if (stop != end) {
        failure = &m_failures[static_cast<size_t>(stop->b)];
        return false;
    }
    if (!m_succeeds) {
        failure = &m_failures[static_cast<size_t>(m_finalFailure)];
        return false;
    }
    value = m_values[static_cast<size_t>(m_resultStep)];
    return true;
}

void KeptProgram::Report(const Failure& failure, CString* message, int* line)
{
    if (message) *message = CString(failure.message);
    if (line && failure.line > 0) *line = failure.line;
}

int KeptProgram::Compilar(double f, double ts, double* real, double* imag, Complex* result, CString* message,
                          int* line)
{
    Complex value;
    const Failure* failure = nullptr;
    if (!Evaluate(f, ts, value, failure)) {
        Report(*failure, message, line);
        return 0;
    }
    if (real) *real = value.real();
    if (imag) *imag = value.imag();
    if (result) *result = value;
    if (message) *message = CString(m_cleaned);
    return 1;
}

} // namespace nimbrel
