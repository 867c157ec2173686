#pragma once
// CKestroCompilerX: checks an equation program line by line and runs it at one frequency.
//
// The evaluator reduces an expression by rewriting its text: number literals become auxiliary
// names, then passes in a fixed order replace the simplest sub-expressions (one operator between
// two names, a function of one name, parentheses round one name) by new auxiliary names until the
// text is a single name. The order of the passes is the language's operator binding ("*" binds
// tighter than "/": a/b*c is a/(b·c)), and stored equation texts rely on it, so the passes are
// reproduced exactly rather than replaced by a conventional parser.
//
// One object serves one call of an entry point, or the keeping of one program, and is destroyed
// before the call returns.
#include "libs/nimbrel/ComplexOps.h"
#include "libs/nimbrel/KeptProgram.h"
#include "libs/nimbrel/ValueTable.h"

#include "platform/base/String.h"

#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

// Calls visit(line) for each line of a program, in order: a CR ends a line (even an empty one),
// LF characters are ignored wherever they stand, and the characters after the last CR form a line
// only when the text does not end in CR or LF. One buffer serves every line, so a text of millions
// of empty lines costs no allocation per line.
template <class Visit>
void ForEachProgramLine(std::string_view text, Visit&& visit)
{
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        const size_t stop = text.find_first_of("\r\n", i);
        const size_t end = stop == std::string_view::npos ? text.size() : stop;
        line.append(text.data() + i, end - i);
        if (end == text.size()) break;
        if (text[end] == '\r') {
            visit(static_cast<const std::string&>(line));
            line.clear();
        }
        i = end + 1;
    }
    if (!text.empty() && text.back() != '\r' && text.back() != '\n') visit(static_cast<const std::string&>(line));
}

class CKestroCompilerX {
public:
    CKestroCompilerX();
    virtual ~CKestroCompilerX();
    CKestroCompilerX(const CKestroCompilerX&) = delete;
    CKestroCompilerX& operator=(const CKestroCompilerX&) = delete;

    // 1 on success (result outputs written, message = the cleaned program, each line followed by
    // CR LF), 0 on failure (message and, except for an empty program, line number written).
    int Compile(const CString& program, double f, double* real, double* imag, Complex* result,
                CString* message, int* line);

    // Parses the program once, noting every step of its evaluation (KeptProgram.h) into kept,
    // which must be empty; externalTsOn is the external switch it is kept for.
    void Keep(const CString& program, bool externalTsOn, KeptProgram& kept);

    // Whether the last run looked z up (and so computed it) and read the external sampling period.
    bool ZComputed() const { return m_zComputed; }
    bool TsTaken() const { return m_tsTaken; }

    // The expression check of the equation language: empty when the expression passes, else the
    // message of the first failing rule.
    static std::string CheckExpression(std::string_view expression);

    // The rewriting costs grow with the text; a program whose evaluation would need more work than
    // this (a few tenths of a second: a line of megabytes that the passes cannot reduce) is
    // refused with "Expression couldn't be calculated" instead of keeping the caller busy for
    // hours. The equation programs of dialogs and model files need a few thousand units.
    static constexpr long long kWorkBudget = 300'000'000;

private:
    static constexpr const char* kDivisionByZeroText = "Division by zero was attempted";

    // A table entry found by name lookup.
    struct Ref {
        bool auxiliary = false;
        int index = -1;
    };
    // An operand of an operator: absent, or the name at [begin, end) of the text.
    struct Operand {
        bool found = false;
        size_t begin = 0;
        size_t end = 0;
        Ref ref;
    };

    // Program level.
    bool CleanCheckAndRun(const CString& program, double f, Complex& value, std::string& message, int& failingLine);
    std::string CleanedProgram() const;
    std::string DivisionByZeroMessage() const;
    bool CheckReturnLine(const std::string& line, std::string& message) const;
    bool CheckAssignment(const std::string& line, std::string& message) const;
    bool Run(double f, Complex& result, std::string& message, int& failingLine);
    bool IsReservedName(std::string_view name) const;

    // Expression level; each pass returns false when the evaluation fails (m_message set).
    bool Evaluate(std::string_view expression, Complex& value, std::string& message);
    void ReplacePI();
    bool NumberPass();
    bool UnaryMinusPass(bool& changed);
    bool ParenthesesPass();
    bool BinaryPass(char op);
    bool SquareRootPass();
    bool PowerPass();
    bool FinalCheck(Complex& value);

    bool LeftOperand(size_t p, Operand& operand);
    bool RightOperand(size_t p, Operand& operand);
    bool OperandNotFound(std::string_view run);
    bool Lookup(std::string_view name, Ref& ref);
    bool LookupPlain(std::string_view name, Ref& ref) const;
    Complex ValueOf(Ref ref) const;
    size_t MaxNameLength() const;
    int AddAuxiliary(Complex value, int step);
    void SetVariable(std::string_view name, Complex value, int step);

    // Noting steps while a program is kept; without one they do nothing and give -1.
    int Note(KeptProgram::StepKind kind, int a = -1, int b = -1);
    int NoteConstant(Complex value);
    int StepOf(Ref ref) const;
    void ReplaceText(size_t begin, size_t end, const std::string& with);
    bool Fail(const char* message);
    bool Fail(std::string message);
    bool Spend(size_t work);
    bool SpendBulk(size_t bytes);

    // Members of the compiler object.
    int m_lineCount = 0;
    std::vector<std::string> m_lines;
    ValueTable m_variables;
    ValueTable m_auxiliaries;
    bool m_zComputed = false;
    bool m_tsTaken = false;
    double m_frequency = 0.0;

    // The external sampling period and its switch, read once per compile.
    bool m_useExternalTs = false;
    double m_externalTs = 0.0;

    // Evaluation state: the text being rewritten, the current message, a count of edits (a round
    // without any edit would repeat itself unchanged until the round limit), and the work left.
    std::string m_text;
    std::string m_message;
    size_t m_edits = 0;
    long long m_workLeft = 0;

    // While a program is kept: where its steps go, the step that holds the current value of each
    // variable and auxiliary, the step of the last value evaluated, and the line being run.
    KeptProgram* m_keep = nullptr;
    std::vector<int> m_variableSteps;
    std::vector<int> m_auxiliarySteps;
    int m_valueStep = -1;
    int m_resultStep = -1;
    size_t m_lineIndex = 0;
};

} // namespace nimbrel
