// CKestroCompilerX: splitting, cleaning and checking a program, and running its lines.
#include "libs/nimbrel/KestroCompilerX.h"

#include "libs/nimbrel/ExternalTs.h"

#include <array>

namespace nimbrel {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kNoLines = "Number of code lines equals zero. \nNothing to compile.";
constexpr const char* kNoReturn = "ERROR: Last sentence should be initiated with return";
constexpr const char* kErrorInLine = "ERROR in line: ";
constexpr const char* kNoEqual = "Equal symbol cannot be found";
constexpr const char* kTwoEquals = "At least two equal symbols were found. Only one is allowed.";
constexpr const char* kInvalidName = " is not a valid variable name.";
constexpr const char* kInvalidNameHelp1 =
    "Variable names should be composed by alphanumeric characters and underscore symbol";
constexpr const char* kInvalidNameHelp2 = "The first character should be alphabetic";
constexpr const char* kNoExpression = "Expression not found after equal symbol";
constexpr const char* kNotMatching = "Not matching parentheses were found";
constexpr const char* kConsecutive = "Consecutive operators were found";
constexpr const char* kBeforeParen = "Invalid character before symbol (";
constexpr const char* kAfterParen = "Invalid character after symbol )";
constexpr const char* kPointPosition = "Incorrect position for point symbol";

constexpr std::string_view kReturn = "return";

// Plain ASCII ranges, so the answer does not depend on the locale and bytes above 127 are neither
// letters nor digits.
constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }
// The same four characters are entered as kOperator in kCharClass, and CheckExpression uses both:
// the table for the current character, this test for the next one. A new operator has to go into
// both.
constexpr bool IsOperator(char c) { return c == '*' || c == '+' || c == '-' || c == '/'; }

// Character classes of the expression check: letters, digits, "_", "," and "." are allowed and
// play no part in rules 2 and 3.
enum CharClass : unsigned char { kInvalid, kAllowed, kOpen, kClose, kOperator };

// Built at compile time. The array starts zeroed and kInvalid is the first enumerator, so a
// character not entered here is refused, "=" and blanks included.
constexpr auto kCharClass = [] {
    std::array<CharClass, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        if (IsAlnum(ch) || ch == '_' || ch == ',' || ch == '.') table[static_cast<size_t>(c)] = kAllowed;
    }
    table['('] = kOpen;
    table[')'] = kClose;
    for (char op : {'*', '+', '-', '/'}) table[static_cast<unsigned char>(op)] = kOperator;
    return table;
}();

// Accepts "a_1", refuses "_a", "1a" and the empty name that a line such as "=5" gives.
bool IsValidName(std::string_view name)
{
    if (name.empty() || !IsLetter(name[0])) return false;
    for (char c : name)
        if (!IsAlnum(c) && c != '_') return false;
    return true;
}

// A bare prefix test: cleaning has already turned "return x" into "returnx", so no separator can
// be asked for. It follows that a line such as "returnx=2" counts as a return line in Run, not as
// an assignment.
bool StartsWithReturn(std::string_view line) { return line.substr(0, kReturn.size()) == kReturn; }

// Quotes the text of the cleaned line, not its number; the number travels separately in
// failingLine.
std::string LinePrefix(const std::string& line) { return kErrorInLine + line + kCrLf; }

// Whether the text before position p of the expression is the first argument of a pow() call:
// walking left from p − 3 with a depth counter, the first group that closes and passes the whole
// expression check decides (so «pow((a),b)» is accepted after its first ")").
bool IsPowArgument(std::string_view e, size_t p)
{
    // The shortest group, "(x)", takes three characters. The test also keeps p - 3, which is
    // unsigned, from wrapping.
    if (p < 3) return false;
    // Starts at 1 because the ")" at p - 1 is taken as already passed. In "pow((a),b)" the first
    // ")" is at 6, so p is 7 and the walk begins at k = 4, where "(" brings the depth to 0.
    int depth = 1;
    for (size_t k = p - 3 + 1; k-- > 0;) {
        if (e[k] == '(')
            --depth;
        else if (e[k] == ')')
            ++depth;
        if (depth == 0) {
            // CheckExpression and this function call each other. The recursion ends because the
            // caller passes a p inside the text, so the group is shorter than the expression being
            // checked. A group that fails the check does not decide, and the walk goes on to the
            // left.
            if (CKestroCompilerX::CheckExpression(e.substr(k, p - k)).empty())
                return k >= 4 && e.substr(k - 4, 4) == "pow(";
        }
    }
    return false;
}

} // namespace

CKestroCompilerX::CKestroCompilerX() = default;
CKestroCompilerX::~CKestroCompilerX() = default;

// An empty expression passes with an empty message, so callers that need some text must test for
// it themselves, as CheckAssignment does.
std::string CKestroCompilerX::CheckExpression(std::string_view e)
{
    const size_t n = e.size();
    // Rules 1 to 3 in one sweep; the first rule that fails gives the message.
    size_t invalid = std::string_view::npos;
    bool unmatched = false, consecutive = false;
    long depth = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = e[i];
        // The cast matters: where char is signed, a byte above 127 would otherwise give a negative
        // index.
        switch (kCharClass[static_cast<unsigned char>(c)]) {
        case kInvalid:
            if (invalid == std::string_view::npos) invalid = i;
            break;
        case kOpen:
            ++depth;
            break;
        case kClose:
            // Noted at once, because a later "(" can bring the count back to zero: ")a(" ends at
            // depth 0 and is still not matching.
            if (--depth < 0) unmatched = true;
            break;
        case kOperator:
            // A sign may follow "*" or "/", so "a*-b" passes, while "a--b" and "a-*b" do not. Each
            // pair is judged alone: "a*-+b" fails on its second pair.
            if (i + 1 < n && IsOperator(e[i + 1]) && !((c == '*' || c == '/') && (e[i + 1] == '+' || e[i + 1] == '-')))
                consecutive = true;
            break;
        default:
            break;
        }
    }
    // The sweep runs to the end before anything is reported, so an invalid character wins over
    // unmatched parentheses, and those over consecutive operators, wherever each stands in the
    // text.
    if (invalid != std::string_view::npos) {
        std::string message = "Character '";
        message += e[invalid];
        message += "' is not valid.";
        return message;
    }
    if (unmatched || depth != 0) return kNotMatching;
    if (consecutive) return kConsecutive;
    // Only the first "(" is tested for what stands before it, and below only the first ")" for
    // what follows it. One at the very start or end of the text has no neighbour to test.
    const size_t open = e.find('(');
    if (open != std::string_view::npos && open != 0) {
        const char before = e[open - 1];
        bool ok = before == '(' || before == '*' || before == '/' || before == '+' || before == '-' ||
                  (open >= 4 && e.substr(open - 4, 4) == "sqrt") || (open >= 3 && e.substr(open - 3, 3) == "pow");
        if (!ok) ok = IsPowArgument(e, open - 1);
        if (!ok) return kBeforeParen;
    }
    const size_t close = e.find(')');
    if (close != std::string_view::npos && close != n - 1) {
        const char after = e[close + 1];
        bool ok = after == ')' || after == '*' || after == '+' || after == '-' || after == '/';
        // Lets through the comma after a parenthesised first argument, as in "pow((a),b)", which
        // the list of followers above does not contain.
        if (!ok) ok = IsPowArgument(e, close + 1);
        if (!ok) return kAfterParen;
    }
    if (n >= 3) {
        // Runs of letters and digits that begin with a letter: a point right after one of them
        // would make a name look like a number.
        size_t i = 0;
        while (i < n) {
            if (!IsAlnum(e[i])) {
                ++i;
                continue;
            }
            const size_t start = i;
            while (i < n && IsAlnum(e[i])) ++i;
            // "x2.5" is refused: the run "x2" begins with a letter and ends at the point. "2.5"
            // passes, since its run begins with a digit.
            if (IsLetter(e[start]) && start < n - 2 && i < n && e[i] == '.') return kPointPosition;
        }
    }
    return std::string();
}

bool CKestroCompilerX::CheckReturnLine(const std::string& line, std::string& message) const
{
    if (line.size() <= 5 || !StartsWithReturn(line)) {
        message = kNoReturn;
        return false;
    }
    // For a bare "return" the rest is empty and passes, so that line gets as far as Evaluate.
    const std::string problem = CheckExpression(std::string_view(line).substr(kReturn.size()));
    if (!problem.empty()) {
        message = LinePrefix(line) + problem + kCrLf;
        return false;
    }
    return true;
}

bool CKestroCompilerX::CheckAssignment(const std::string& line, std::string& message) const
{
    // The order of the tests decides the message when a line has several faults. The two messages
    // about the equal symbol end without CR LF, unlike the later ones.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
        message = LinePrefix(line) + kNoEqual;
        return false;
    }
    if (line.find('=', eq + 1) != std::string::npos) {
        message = LinePrefix(line) + kTwoEquals;
        return false;
    }
    const std::string name = line.substr(0, eq);
    if (!IsValidName(name)) {
        message = LinePrefix(line) + name + kInvalidName + kCrLf + kInvalidNameHelp1 + kCrLf + kInvalidNameHelp2 + kCrLf;
        return false;
    }
    // Has to be tested here, because CheckExpression accepts an empty text.
    if (eq + 1 == line.size()) {
        message = LinePrefix(line) + kNoExpression + kCrLf;
        return false;
    }
    const std::string problem = CheckExpression(std::string_view(line).substr(eq + 1));
    if (!problem.empty()) {
        message = LinePrefix(line) + problem + kCrLf;
        return false;
    }
    return true;
}

// Case counts: "S" and "pi" are free names. "Ts" is reserved only while the external period is in
// use; otherwise a program may assign it.
bool CKestroCompilerX::IsReservedName(std::string_view name) const
{
    return name == "PI" || name == "sqrt" || name == "pow" || name == "s" || name == "e" || name == "i" ||
           name == "z" || (m_useExternalTs && name == "Ts");
}

bool CKestroCompilerX::Run(double f, Complex& result, std::string& message, int& failingLine)
{
    using Kind = KeptProgram::StepKind;
    // The two are cleared together, as the steps describe the variables of the same run.
    m_variables.Clear();
    m_variableSteps.clear();
    SetVariable("s", KeptProgram::Apply(Kind::LaplaceS, {}, {}, f), Note(Kind::LaplaceS));
    const Complex i(0.0, 1.0), e(2.718281828459045, 0.0), zero(0.0, 0.0);
    SetVariable("i", i, NoteConstant(i));
    SetVariable("e", e, NoteConstant(e));
    // z and the external Ts receive their values when first looked up.
    SetVariable("z", zero, NoteConstant(zero));
    m_zComputed = false;
    m_tsTaken = false;
    if (m_useExternalTs) SetVariable("Ts", zero, NoteConstant(zero));
    m_frequency = f;
    // Filled once per run and not per line, so all lines of a program draw on one budget.
    m_workLeft = kWorkBudget;

    for (size_t k = 0; k < m_lines.size(); ++k) {
        const std::string& line = m_lines[k];
        // DivisionByZeroMessage reads this index, so it must be set before the line is evaluated.
        m_lineIndex = k;
        std::string problem;
        Complex value;
        // Any line that begins with "return" is a return line, wherever it stands.
        if (StartsWithReturn(line)) {
            if (!Evaluate(std::string_view(line).substr(kReturn.size()), value, problem)) {
                message = LinePrefix(line) + problem + kCrLf;
                failingLine = static_cast<int>(k) + 1;
                return false;
            }
            // A later return line overwrites the value and step of an earlier one. CheckReturnLine
            // has made sure the last line is a return, so the run delivers that line's value.
            result = value;
            m_resultStep = m_valueStep;
            continue;
        }
        // Every other line passed the whole assignment check before the run began, so the name
        // and the expression need no second look here.
        const size_t eq = line.find('=');
        const std::string_view name = std::string_view(line).substr(0, eq);
        if (!Evaluate(std::string_view(line).substr(eq + 1), value, problem)) {
            message = LinePrefix(line) + problem + kCrLf;
            failingLine = static_cast<int>(k) + 1;
            return false;
        }
        // Comes after the evaluation, so a line with both faults reports the failing expression
        // and not the reserved name.
        if (IsReservedName(name)) {
            message = LinePrefix(line) + "Reserved name (" + std::string(name) +
                      ") cannot be used as a variable name.";
            failingLine = static_cast<int>(k) + 1;
            return false;
        }
        SetVariable(name, value, m_valueStep);
    }
    return true;
}

// Gives the complete text that Run would build around this problem, since a failure stored in a
// kept program is reported without the lines at hand.
std::string CKestroCompilerX::DivisionByZeroMessage() const
{
    return LinePrefix(m_lines[m_lineIndex]) + kDivisionByZeroText + kCrLf;
}

bool CKestroCompilerX::CleanCheckAndRun(const CString& program, double f, Complex& value, std::string& message,
                                        int& failingLine)
{
    // Blanks and tabs go, then everything from "//" on; the lines left empty are dropped.
    m_lines.clear();
    ForEachProgramLine(program.str(), [this](const std::string& raw) {
        if (raw.empty()) return;
        std::string l;
        l.reserve(raw.size());
        for (size_t i = 0; i < raw.size();) {
            const size_t blank = raw.find_first_of(" \t", i);
            const size_t end = blank == std::string::npos ? raw.size() : blank;
            l.append(raw, i, end - i);
            i = end + 1;
        }
        // Searched after the blanks are gone, so "a=b/ /c" becomes "a=b//c" and is cut to "a=b".
        const size_t comment = l.find("//");
        if (comment != std::string::npos) l.erase(comment);
        if (!l.empty()) m_lines.push_back(std::move(l));
    });
    m_lineCount = static_cast<int>(m_lines.size());

    failingLine = 0;
    if (m_lines.empty()) {
        message = kNoLines;
        return false;
    }
    // The last line is checked first: a program without a final return reports that, with the last
    // line's number, even if an earlier line is malformed.
    if (!CheckReturnLine(m_lines.back(), message)) {
        failingLine = m_lineCount;
        return false;
    }
    for (int k = 0; k + 1 < m_lineCount; ++k) {
        if (!CheckAssignment(m_lines[static_cast<size_t>(k)], message)) {
            failingLine = k + 1;
            return false;
        }
    }
    return Run(f, value, message, failingLine);
}

std::string CKestroCompilerX::CleanedProgram() const
{
    std::string cleaned;
    for (const std::string& l : m_lines) {
        cleaned += l;
        cleaned += kCrLf;
    }
    return cleaned;
}

int CKestroCompilerX::Compile(const CString& program, double f, double* real, double* imag, Complex* result,
                              CString* message, int* line)
{
    m_useExternalTs = ExternalTsOn();
    m_externalTs = ExternalTs();
    Complex value;
    std::string problem;
    int failingLine = 0;
    if (!CleanCheckAndRun(program, f, value, problem, failingLine)) {
        if (message) *message = CString(problem);
        // An empty program leaves failingLine at 0 and the caller's variable untouched. On failure
        // the value outputs are not written either.
        if (line && failingLine > 0) *line = failingLine;
        return 0;
    }
    if (real) *real = value.real();
    if (imag) *imag = value.imag();
    if (result) *result = value;
    if (message) *message = CString(CleanedProgram());
    return 1;
}

void CKestroCompilerX::Keep(const CString& program, bool externalTsOn, KeptProgram& kept)
{
    m_useExternalTs = externalTsOn;
    // No real period is needed here: the kept program receives the period with each evaluation.
    m_externalTs = 0.0;
    // Switches the noting of steps on for the run below. It is reset at the end so that the
    // compiler keeps no pointer to an object it does not own.
    m_keep = &kept;
    m_resultStep = -1;
    Complex value;
    std::string problem;
    int failingLine = 0;
    // The frequency of this run matters to no decision: every value it computes is recomputed by
    // the kept program.
    if (CleanCheckAndRun(program, 1.0, value, problem, failingLine))
        kept.Finish(m_resultStep, CleanedProgram(), m_zComputed, m_tsTaken);
    else
        kept.Finish(KeptProgram::Failure{std::move(problem), failingLine});
    m_keep = nullptr;
}

} // namespace nimbrel
