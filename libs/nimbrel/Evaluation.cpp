// CKestroCompilerX: reduction of one expression to a complex value by rewriting its text.
#include "libs/nimbrel/KestroCompilerX.h"

#include "libs/nimbrel/EngNotation.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

constexpr const char* kCouldNotCalculate = "Expression couldn't be calculated";
constexpr const char* kNeedTs = "It is necessary to define the variable Ts to operate with the z-transform";
constexpr const char* kMinusSyntax = "Sintax error, see before minus sign";
constexpr const char* kSqrtSyntax = "Syntax error in sqrt() sentence.";
constexpr const char* kPowError = "Error detected while processing pow() function.";

constexpr const char* kPiText = "3.14159265358979323846";

// Bounds of the language: unary-minus repetitions, rounds of passes, operators examined per pass.
constexpr int kMaxRepetitions = 200;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

bool IsNumberChar(char c)
{
    switch (c) {
    case '+': case '-': case '.': case 'E': case 'G': case 'K': case 'M':
    case 'e': case 'k': case 'm': case 'n': case 'p': case 'u':
        return true;
    default:
        return IsDigit(c);
    }
}

bool HasNonZeroDigit(std::string_view t)
{
    return std::any_of(t.begin(), t.end(), [](char c) { return c >= '1' && c <= '9'; });
}

size_t Count(std::string_view t, char c) { return static_cast<size_t>(std::count(t.begin(), t.end(), c)); }

// The unsigned number of the number literal test.
bool IsUnsignedNumber(std::string_view t, double& value)
{
    if (t.empty() || !(IsDigit(t[0]) || t[0] == '.')) return false;
    const size_t firstE = t.find('e');
    if (firstE != std::string_view::npos) {
        if (t.find_first_of("eE", firstE + 1) != std::string_view::npos) return false;
    } else if (Count(t, 'E') >= 2) {
        return false;
    }
    const size_t firstMinus = t.find('-');
    if (firstMinus != std::string_view::npos) {
        if (t.find_first_of("-+", firstMinus + 1) != std::string_view::npos) return false;
    } else if (Count(t, '+') >= 2) {
        return false;
    }
    bool hasExponentMark = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (!IsNumberChar(c)) return false;
        if (c == 'e' || c == 'E') {
            hasExponentMark = true;
            if (i + 1 >= t.size() || !(t[i + 1] == '+' || t[i + 1] == '-' || IsDigit(t[i + 1]))) return false;
            if (i == 0 || !(IsDigit(t[i - 1]) || t[i - 1] == '.')) return false;
        }
    }
    if (Count(t, '.') > (hasExponentMark ? 2u : 1u)) return false;
    for (char sign : {'+', '-'}) {
        const size_t p = t.find(sign);
        if (p != std::string_view::npos && (p == 0 || (t[p - 1] != 'e' && t[p - 1] != 'E'))) return false;
    }
    if (!HasNonZeroDigit(t)) {
        value = 0.0;
        return true;
    }
    return ReadEngineeringNumber(t, value, true);
}

// The number literal test: a possibly signed (and possibly parenthesised) decimal number with an
// optional engineering suffix. A text with no digit 1 to 9 is 0 («0k», «.», «-0»).
bool IsNumberLiteral(std::string_view t, double& value)
{
    while (!t.empty() && t.front() == '(') {
        if (t.size() < 3 || t.back() != ')') return false;
        t = t.substr(1, t.size() - 2);
    }
    if (t.empty()) return false;
    if (t[0] == '+' || t[0] == '-') {
        const std::string_view rest = t.substr(1);
        double unsignedValue = 0.0;
        if (!IsUnsignedNumber(rest, unsignedValue)) return false;
        if (!HasNonZeroDigit(rest)) {
            value = 0.0;
            return true;
        }
        return ReadEngineeringNumber(t, value, true);
    }
    return IsUnsignedNumber(t, value);
}

bool IsMulOrDiv(char c) { return c == '*' || c == '/'; }

using Kind = KeptProgram::StepKind;

} // namespace

bool CKestroCompilerX::Fail(const char* message)
{
    m_message = message;
    return false;
}

bool CKestroCompilerX::Fail(std::string message)
{
    m_message = std::move(message);
    return false;
}

// Charges work against the budget, in units of about a nanosecond; false (with the generic
// message) once it is spent. Character loops cost a unit a character, a number test four (it
// copies the text and runs strtod), moving or searching text with the C library a sixteenth.
bool CKestroCompilerX::Spend(size_t work)
{
    m_workLeft -= static_cast<long long>(work) + 1;
    if (m_workLeft >= 0) return true;
    return Fail(kCouldNotCalculate);
}

bool CKestroCompilerX::SpendBulk(size_t bytes)
{
    return Spend(bytes / 16);
}

int CKestroCompilerX::AddAuxiliary(Complex value, int step)
{
    if (m_keep) m_auxiliarySteps.push_back(step);
    return m_auxiliaries.AddAuxiliary(value);
}

void CKestroCompilerX::SetVariable(std::string_view name, Complex value, int step)
{
    m_variables.Set(name, value);
    if (!m_keep) return;
    const size_t i = static_cast<size_t>(m_variables.Find(name));
    if (i >= m_variableSteps.size()) m_variableSteps.resize(i + 1, -1);
    m_variableSteps[i] = step;
}

int CKestroCompilerX::Note(KeptProgram::StepKind kind, int a, int b)
{
    return m_keep ? m_keep->AddStep(kind, a, b) : -1;
}

int CKestroCompilerX::NoteConstant(Complex value)
{
    return m_keep ? m_keep->AddConstant(value) : -1;
}

int CKestroCompilerX::StepOf(Ref ref) const
{
    if (!m_keep) return -1;
    const std::vector<int>& steps = ref.auxiliary ? m_auxiliarySteps : m_variableSteps;
    return steps[static_cast<size_t>(ref.index)];
}

void CKestroCompilerX::ReplaceText(size_t begin, size_t end, const std::string& with)
{
    m_text.replace(begin, end - begin, with);
    ++m_edits;
}

size_t CKestroCompilerX::MaxNameLength() const
{
    return std::max(m_variables.MaxNameLength(), m_auxiliaries.MaxNameLength());
}

Complex CKestroCompilerX::ValueOf(Ref ref) const
{
    return ref.auxiliary ? m_auxiliaries.Value(ref.index) : m_variables.Value(ref.index);
}

// Name lookup: the variable table first, then the auxiliary table. Looking up "z" computes it once
// per run from the sampling period; looking up the external "Ts" reads the external period once.
bool CKestroCompilerX::Lookup(std::string_view name, Ref& ref)
{
    m_workLeft -= static_cast<long long>(name.size());
    const int i = m_variables.Find(name);
    if (i >= 0) {
        if (!m_zComputed && name == "z") {
            Complex z;
            int step = -1;
            if (m_useExternalTs) {
                z = KeptProgram::Apply(Kind::ZFromExternalTs, {}, {}, m_frequency, m_externalTs);
                step = Note(Kind::ZFromExternalTs);
            } else {
                Ref ts;
                if (!Lookup("Ts", ts)) return false;
                z = KeptProgram::Apply(Kind::ZFromTs, ValueOf(ts), {}, m_frequency);
                step = Note(Kind::ZFromTs, StepOf(ts));
            }
            m_variables.Value(i) = z;
            if (m_keep) m_variableSteps[static_cast<size_t>(i)] = step;
            m_zComputed = true;
        }
        if (m_useExternalTs && !m_tsTaken && name == "Ts") {
            m_variables.Value(i) = KeptProgram::Apply(Kind::ExternalTs, {}, {}, 0.0, m_externalTs);
            if (m_keep) m_variableSteps[static_cast<size_t>(i)] = Note(Kind::ExternalTs);
            m_tsTaken = true;
        }
        ref = Ref{false, i};
        return true;
    }
    const int a = m_auxiliaries.Find(name);
    if (a >= 0) {
        ref = Ref{true, a};
        return true;
    }
    return false;
}

// Exact search of both tables without computing z or reading the external period.
bool CKestroCompilerX::LookupPlain(std::string_view name, Ref& ref) const
{
    int i = m_variables.Find(name);
    if (i >= 0) {
        ref = Ref{false, i};
        return true;
    }
    i = m_auxiliaries.Find(name);
    if (i >= 0) {
        ref = Ref{true, i};
        return true;
    }
    return false;
}

// A run of name characters next to an operator in which no known name was found.
bool CKestroCompilerX::OperandNotFound(std::string_view run)
{
    if (run == "sqrt" || run == "pow") return true; // a function call: no operand, no error
    if (run == "z" && !m_useExternalTs) return Fail(kNeedTs);
    return Fail("Variable " + std::string(run) + " is not defined");
}

// The left operand of the character at p: the longest tail of the run of name characters before
// p that lookup finds.
bool CKestroCompilerX::LeftOperand(size_t p, Operand& operand)
{
    operand = Operand{};
    if (p == 0 || !IsNameChar(m_text[p - 1])) return true;
    size_t a = p - 1;
    while (a > 0 && IsNameChar(m_text[a - 1])) --a;
    if (!Spend(p - a)) return false;
    // Tails longer than every name in the tables cannot be found: start at the longest possible.
    const size_t longest = MaxNameLength();
    for (size_t t = (p - a > longest) ? p - longest : a; t < p; ++t) {
        Ref ref;
        if (Lookup(std::string_view(m_text).substr(t, p - t), ref)) {
            operand = Operand{true, t, p, ref};
            return true;
        }
    }
    return OperandNotFound(std::string_view(m_text).substr(a, p - a));
}

// The right operand of the character at p: the longest head of the run of name characters after
// p that lookup finds, refused where "sqrt" follows p (a function call, not a name).
bool CKestroCompilerX::RightOperand(size_t p, Operand& operand)
{
    operand = Operand{};
    const size_t n = m_text.size();
    if (p + 1 >= n || !IsNameChar(m_text[p + 1])) return true;
    size_t b = p + 2;
    while (b < n && IsNameChar(m_text[b])) ++b;
    if (!Spend(b - p)) return false;
    const size_t longest = MaxNameLength();
    for (size_t h = std::min(b, p + 1 + longest); h > p + 1; --h) {
        Ref ref;
        if (Lookup(std::string_view(m_text).substr(p + 1, h - p - 1), ref)) {
            if (m_text.compare(p + 1, 4, "sqrt") == 0) return true;
            operand = Operand{true, p + 1, h, ref};
            return true;
        }
    }
    return OperandNotFound(std::string_view(m_text).substr(p + 1, b - p - 1));
}

// Every whole-word "PI" becomes the digits of π. The neighbours that decide are those of the
// original text (a replaced occurrence is never the neighbour of another one), so the text is
// rebuilt in one sweep.
void CKestroCompilerX::ReplacePI()
{
    if (m_text.find("PI") == std::string::npos) return;
    std::string out;
    out.reserve(m_text.size() + 32);
    const size_t n = m_text.size();
    size_t i = 0;
    while (i < n) {
        const size_t p = m_text.find("PI", i);
        if (p == std::string::npos) break;
        const bool wordBefore = p > 0 && IsNameChar(m_text[p - 1]);
        const bool wordAfter = p + 2 < n && IsNameChar(m_text[p + 2]);
        out.append(m_text, i, p - i);
        out += (wordBefore || wordAfter) ? "PI" : kPiText;
        i = p + 2;
    }
    out.append(m_text, i, std::string::npos);
    m_text = std::move(out);
}

// Number pass: every number literal that stands where an operand can stand becomes an auxiliary.
// Scanning again from the start after each replacement would repeat every decision made before
// the replaced run (they depend only on the unchanged text before it), so the scan resumes there.
bool CKestroCompilerX::NumberPass()
{
    size_t scan = 0;
    // The end of the run of number characters that the scan is inside: when the scan goes on in
    // the middle of a run, the run from there ends at the same place.
    size_t runEnd = 0;
    for (;;) {
        const size_t n = m_text.size();
        size_t i = scan;
        while (i < n && !IsNumberChar(m_text[i])) ++i;
        if (!Spend(i - scan)) return false;
        if (i >= n) return true;
        size_t j = runEnd;
        if (j <= i) {
            j = i + 1;
            while (j < n && IsNumberChar(m_text[j])) ++j;
            if (!Spend(j - i)) return false;
            runEnd = j;
        }
        if (j - i == 1 && (m_text[i] == '+' || m_text[i] == '-')) {
            scan = j;
            continue;
        }
        // The longest prefix of the run that is a number. A number begins with a digit or a point,
        // after at most one sign: when the run does not, no prefix of it is one.
        size_t k = j;
        double value = 0.0;
        const size_t first = (m_text[i] == '+' || m_text[i] == '-') ? i + 1 : i;
        if (!IsDigit(m_text[first]) && m_text[first] != '.') k = i;
        while (k > i) {
            if (!Spend(4 * (k - i))) return false;
            if (IsNumberLiteral(std::string_view(m_text).substr(i, k - i), value)) break;
            --k;
        }
        if (k == i) {
            scan = i + 1;
            continue;
        }
        size_t start = i;
        if (i != 0 && (m_text[i] == '+' || m_text[i] == '-')) {
            // The sign stays in the text as an operator.
            start = i + 1;
            IsNumberLiteral(std::string_view(m_text).substr(start, k - start), value);
        }
        if (start != 0) {
            const char before = m_text[start - 1];
            if (before != '(' && before != '*' && before != '+' && before != ',' && before != '-' && before != '/') {
                // Part of a name or malformed: later parts of the run may still be numbers.
                scan = k;
                continue;
            }
        }
        const int index = AddAuxiliary(value, NoteConstant(value));
        if (!SpendBulk(m_text.size())) return false;
        ReplaceText(start, k, ValueTable::AuxiliaryName(index));
        scan = start;
        runEnd = 0;
    }
}

// Unary minus: a "-" at the start, after "(" or after "," that is followed by a name becomes the
// negated value; a "-" after anything but ")" needs a left operand.
bool CKestroCompilerX::UnaryMinusPass(bool& changed)
{
    changed = false;
    size_t pos = 0;
    for (int examined = 0; examined < kMaxRepetitions; ++examined) {
        const size_t p = m_text.find('-', pos);
        if (p == std::string::npos) return true;
        if (!SpendBulk(p - pos)) return false;
        const char before = p > 0 ? m_text[p - 1] : '\0';
        if (p == 0 || before == '(' || before == ',') {
            Operand right;
            if (!RightOperand(p, right)) return false;
            if (right.found) {
                const int index = AddAuxiliary(KeptProgram::Apply(Kind::NegateByProduct, ValueOf(right.ref)),
                                               Note(Kind::NegateByProduct, StepOf(right.ref)));
                if (!SpendBulk(m_text.size())) return false;
                ReplaceText(p, right.end, ValueTable::AuxiliaryName(index));
                changed = true;
                return true;
            }
        } else if (before != ')') {
            Operand left;
            if (!LeftOperand(p, left)) return false;
            if (!left.found) return Fail(kMinusSyntax);
        }
        pos = p + 1;
    }
    return true;
}

// Parentheses: the first innermost pair is simplified when its inside is a number or a name
// (the pair of a sqrt call stays for the square-root pass), or "+"/"-" and a name.
bool CKestroCompilerX::ParenthesesPass()
{
    size_t start = m_text.find('(');
    if (start == std::string::npos) return true;
    for (;;) {
        const size_t n = m_text.size();
        const size_t from = start;
        size_t q = start + 1;
        while (q < n && m_text[q] != ')') {
            if (m_text[q] == '(') start = q;
            ++q;
        }
        if (!Spend(q - from)) return false;
        if (q >= n) return true;
        if (q == start + 1) return false; // "()": the current message stands
        const std::string_view inside = std::string_view(m_text).substr(start + 1, q - start - 1);
        if (!Spend(4 * inside.size())) return false;
        double number = 0.0;
        if (IsNumberLiteral(inside, number)) {
            const int index = AddAuxiliary(number, NoteConstant(number));
            if (!SpendBulk(n)) return false;
            ReplaceText(start, q + 1, ValueTable::AuxiliaryName(index));
            return true;
        }
        Ref ref;
        if (Lookup(inside, ref)) {
            if (start >= 4 && m_text.compare(start - 4, 4, "sqrt") == 0) {
                start = m_text.find('(', q + 1);
                if (start == std::string::npos) return true;
                continue;
            }
            const std::string name(inside);
            if (!SpendBulk(n)) return false;
            ReplaceText(start, q + 1, name);
            return true;
        }
        if (inside.size() > 1 && (inside[0] == '+' || inside[0] == '-') && LookupPlain(inside.substr(1), ref)) {
            const bool negate = inside[0] == '-';
            const int index = AddAuxiliary(negate ? KeptProgram::Apply(Kind::Negate, ValueOf(ref)) : ValueOf(ref),
                                           negate ? Note(Kind::Negate, StepOf(ref)) : StepOf(ref));
            if (!SpendBulk(n)) return false;
            ReplaceText(start + 1, q, ValueTable::AuxiliaryName(index));
            return true;
        }
        return true;
    }
}

// One binary operator between two names. Product and quotient go on after the last operator this
// pass passed over; difference at the replaced operator's position, sum two characters after it.
// Difference and sum wait while a "*" or "/" touches their operands.
bool CKestroCompilerX::BinaryPass(char op)
{
    size_t pos = 0;
    size_t lastPassed = std::string::npos;
    for (int examined = 0; examined < kMaxRepetitions; ++examined) {
        const size_t p = m_text.find(op, pos);
        if (p == std::string::npos) return true;
        if (!SpendBulk(p - std::min(pos, p))) return false;
        Operand left, right;
        if (!LeftOperand(p, left) || !RightOperand(p, right)) return false;
        bool apply = left.found && right.found;
        if (apply && (op == '-' || op == '+')) {
            if (left.begin > 0 && IsMulOrDiv(m_text[left.begin - 1])) apply = false;
            if (right.end < m_text.size() && IsMulOrDiv(m_text[right.end])) apply = false;
        }
        if (!apply) {
            lastPassed = p;
            pos = p + 1;
            continue;
        }
        const Complex a = ValueOf(left.ref);
        const Complex b = ValueOf(right.ref);
        Kind kind;
        switch (op) {
        case '*':
            kind = Kind::Multiply;
            break;
        case '/':
            // The one decision that depends on a value: a kept program checks the divisor at
            // each evaluation instead.
            if (m_keep)
                m_keep->AddDivisorCheck(StepOf(right.ref), {DivisionByZeroMessage(), static_cast<int>(m_lineIndex) + 1});
            else if (b.real() == 0.0 && b.imag() == 0.0)
                return Fail(kDivisionByZeroText);
            kind = Kind::Divide;
            break;
        case '-':
            kind = Kind::Subtract;
            break;
        default:
            kind = Kind::Add;
            break;
        }
        const int index = AddAuxiliary(KeptProgram::Apply(kind, a, b), Note(kind, StepOf(left.ref), StepOf(right.ref)));
        if (!SpendBulk(m_text.size())) return false;
        ReplaceText(left.begin, right.end, ValueTable::AuxiliaryName(index));
        if (op == '*' || op == '/')
            pos = lastPassed == std::string::npos ? 0 : lastPassed + 1;
        else if (op == '-')
            pos = p;
        else
            pos = p + 2;
    }
    return true;
}

bool CKestroCompilerX::SquareRootPass()
{
    size_t pos = 0;
    for (int examined = 0; examined < kMaxRepetitions; ++examined) {
        const size_t p = m_text.find("sqrt(", pos);
        if (p == std::string::npos) return true;
        if (!SpendBulk(p - std::min(pos, p))) return false;
        const size_t open = p + 4;
        if (open + 1 >= m_text.size()) return Fail(kSqrtSyntax);
        Operand arg;
        if (!RightOperand(open, arg)) return false;
        if (arg.found) {
            if (arg.end >= m_text.size()) return Fail(kSqrtSyntax);
            if (m_text[arg.end] == ')') {
                const int index = AddAuxiliary(KeptProgram::Apply(Kind::SquareRoot, ValueOf(arg.ref)),
                                               Note(Kind::SquareRoot, StepOf(arg.ref)));
                if (!SpendBulk(m_text.size())) return false;
                ReplaceText(p, arg.end + 1, ValueTable::AuxiliaryName(index));
                pos = p;
                continue;
            }
        }
        pos = p + 1;
    }
    return true;
}

bool CKestroCompilerX::PowerPass()
{
    size_t pos = 0;
    for (int examined = 0; examined < kMaxRepetitions; ++examined) {
        const size_t p = m_text.find("pow(", pos);
        if (p == std::string::npos) return true;
        if (!SpendBulk(p - std::min(pos, p))) return false;
        const size_t open = p + 3;
        Operand base;
        if (!RightOperand(open, base)) return false;
        if (!base.found) {
            pos = p + 1;
            continue;
        }
        const size_t comma = base.end;
        if (comma >= m_text.size() || m_text[comma] != ',' || comma + 1 >= m_text.size()) return Fail(kPowError);
        Operand exponent;
        if (!RightOperand(comma, exponent)) return false;
        if (!exponent.found) {
            pos = p + 1;
            continue;
        }
        if (exponent.end >= m_text.size() || m_text[exponent.end] != ')') return Fail(kPowError);
        const int index = AddAuxiliary(KeptProgram::Apply(Kind::Power, ValueOf(base.ref), ValueOf(exponent.ref)),
                                       Note(Kind::Power, StepOf(base.ref), StepOf(exponent.ref)));
        if (!SpendBulk(m_text.size())) return false;
        ReplaceText(p, exponent.end + 1, ValueTable::AuxiliaryName(index));
        pos = p;
    }
    return true;
}

// The text is done when it is one known name, or "-" and a name (negated).
bool CKestroCompilerX::FinalCheck(Complex& value)
{
    Ref ref;
    if (Lookup(m_text, ref)) {
        value = ValueOf(ref);
        m_valueStep = StepOf(ref);
        return true;
    }
    if (m_text.size() > 1 && m_text[0] == '-' && LookupPlain(std::string_view(m_text).substr(1), ref)) {
        value = KeptProgram::Apply(Kind::Negate, ValueOf(ref));
        m_valueStep = Note(Kind::Negate, StepOf(ref));
        return true;
    }
    return false;
}

bool CKestroCompilerX::Evaluate(std::string_view expression, Complex& value, std::string& message)
{
    m_text.assign(expression);
    ReplacePI();
    m_auxiliaries.Clear();
    m_auxiliarySteps.clear();
    m_message = kCouldNotCalculate;

    auto failed = [&]() {
        message = m_message;
        return false;
    };
    if (!SpendBulk(m_text.size())) return failed();
    if (!NumberPass()) return failed();
    for (int k = 0; k < kMaxRepetitions; ++k) {
        bool changed = false;
        if (!UnaryMinusPass(changed)) return failed();
        if (!changed) break;
    }
    for (int round = 0; round < kMaxRepetitions; ++round) {
        const size_t editsBefore = m_edits;
        if (!ParenthesesPass() || !BinaryPass('*') || !ParenthesesPass() || !BinaryPass('/') ||
            !ParenthesesPass() || !BinaryPass('*') || !BinaryPass('/') || !BinaryPass('-') ||
            !ParenthesesPass() || !BinaryPass('*') || !BinaryPass('/') || !BinaryPass('+') ||
            !ParenthesesPass() || !SquareRootPass() || !ParenthesesPass() || !PowerPass())
            return failed();
        if (FinalCheck(value)) return true;
        // A round that changed nothing leaves text and tables as they were, so every later round
        // would do the same: the round limit would end the evaluation with the same message.
        if (m_edits == editsBefore) break;
    }
    return failed();
}

} // namespace nimbrel
