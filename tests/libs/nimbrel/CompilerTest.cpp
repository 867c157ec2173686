// Compile: lines, cleaning, the checks with their messages and line numbers, the run of the lines.
#include "NimbrelTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nimbrel_test::Compile;
using nimbrel_test::ExternalTsGuard;
using nimbrel_test::LineError;
using nimbrel_test::kUntouchedLine;
using nimbrel_test::kUntouchedPart;

const std::string kNoLines = "Number of code lines equals zero. \nNothing to compile.";
const std::string kNoReturn = "ERROR: Last sentence should be initiated with return";

TEST(Compile, NothingToCompile)
{
    for (const char* program : {"", "\r\n", "// only a comment\r\n\r\n  \t \r\n//another", "\r\r\r", "\n\n"}) {
        const auto o = Compile(program);
        EXPECT_EQ(o.ok, 0) << program;
        EXPECT_EQ(o.message, kNoLines) << program;
        EXPECT_EQ(o.line, kUntouchedLine) << "the line number is not written for an empty program";
        EXPECT_EQ(o.re, kUntouchedPart);
    }
}

TEST(Compile, SuccessWritesValueAndCleanedProgram)
{
    auto o = Compile("a=1\r\nreturn a");
    EXPECT_EQ(o.ok, 1);
    EXPECT_EQ(o.value, std::complex<double>(1, 0));
    EXPECT_EQ(o.re, 1);
    EXPECT_EQ(o.im, 0);
    EXPECT_EQ(o.message, "a=1\r\nreturna\r\n");
    EXPECT_EQ(o.line, kUntouchedLine) << "success leaves the line number alone";

    o = Compile("a = 1 // gain\r\n\r\nreturn a*s", 1.0);
    EXPECT_EQ(o.ok, 1);
    EXPECT_EQ(o.message, "a=1\r\nreturna*s\r\n");
    EXPECT_EQ(o.value, std::complex<double>(0, 6.283185307179586));
}

TEST(Compile, BlanksAndTabsMayStandAnywhere)
{
    const auto o = Compile("V in = 1 k\r\n\tre turn\tV in * 2");
    EXPECT_EQ(o.ok, 1) << o.message;
    EXPECT_EQ(o.value, std::complex<double>(2000, 0));
    EXPECT_EQ(o.message, "Vin=1k\r\nreturnVin*2\r\n");
}

TEST(Compile, LineEnds)
{
    // LF alone does not end a line: this is the single line «a=1returna».
    auto o = Compile("a=1\nreturn a");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.message, kNoReturn);
    EXPECT_EQ(o.line, 1);
    // CR alone does.
    o = Compile("a=3\rreturn a");
    EXPECT_EQ(o.ok, 1);
    EXPECT_EQ(o.value, std::complex<double>(3, 0));
    EXPECT_EQ(o.message, "a=3\r\nreturna\r\n");
    // LF characters are ignored wherever they stand.
    o = Compile("a=\n4\r\nret\nurn a\r\n");
    EXPECT_EQ(o.ok, 1) << o.message;
    EXPECT_EQ(o.value, std::complex<double>(4, 0));
    // Characters after the last CR form a line only when the text does not end in CR or LF.
    o = Compile("a=1\r\nreturn a\n");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.message, kNoReturn);
    EXPECT_EQ(o.line, 1);
}

TEST(Compile, ReturnLineCheck)
{
    auto o = Compile("a=1\r\nb=2");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.message, kNoReturn);
    EXPECT_EQ(o.line, 2);

    o = Compile("retur");
    EXPECT_EQ(o.message, kNoReturn);
    EXPECT_EQ(o.line, 1);

    // «return» alone passes the checks and fails when evaluated.
    o = Compile("return");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.message, LineError("return", "Expression couldn't be calculated"));
    EXPECT_EQ(o.line, 1);

    o = Compile("a=1\r\nreturn (a");
    EXPECT_EQ(o.message, LineError("return(a", "Not matching parentheses were found"));
    EXPECT_EQ(o.line, 2);
}

TEST(Compile, AssignmentChecks)
{
    struct Case {
        const char* program;
        std::string message;
        int line;
    };
    const std::string invalidName = " is not a valid variable name.\r\n"
                                    "Variable names should be composed by alphanumeric characters and underscore symbol\r\n"
                                    "The first character should be alphabetic\r\n";
    const Case cases[] = {
        {"a=1=2\r\nreturn a", "ERROR in line: a=1=2\r\nAt least two equal symbols were found. Only one is allowed.", 1},
        {"2a=1\r\nreturn 1", "ERROR in line: 2a=1\r\n2a" + invalidName, 1},
        {"a=1\r\n=1\r\nreturn 1", "ERROR in line: =1\r\n" + invalidName, 2},
        {"a_b=1\r\nx-y=1\r\nreturn 1", "ERROR in line: x-y=1\r\nx-y" + invalidName, 2},
        {"a=1\r\nb\r\nreturn 1", "ERROR in line: b\r\nEqual symbol cannot be found", 2},
        {"a=\r\nreturn 1", "ERROR in line: a=\r\nExpression not found after equal symbol\r\n", 1},
        {"x=5^2\r\nreturn x", LineError("x=5^2", "Character '^' is not valid."), 1},
        {"x=(1+2\r\nreturn x", LineError("x=(1+2", "Not matching parentheses were found"), 1},
        {"x=1)+(2\r\nreturn x", LineError("x=1)+(2", "Not matching parentheses were found"), 1},
        {"x=1+*2\r\nreturn x", LineError("x=1+*2", "Consecutive operators were found"), 1},
        {"x=1--2\r\nreturn x", LineError("x=1--2", "Consecutive operators were found"), 1},
        {"x=a(2)\r\nreturn x", LineError("x=a(2)", "Invalid character before symbol ("), 1},
        {"x=(2)a\r\nreturn x", LineError("x=(2)a", "Invalid character after symbol )"), 1},
        {"x=ab.5\r\nreturn x", LineError("x=ab.5", "Incorrect position for point symbol"), 1},
        {"a=1\r\nreturn 2*a;", LineError("return2*a;", "Character ';' is not valid."), 2},
    };
    for (const Case& c : cases) {
        const auto o = Compile(c.program);
        EXPECT_EQ(o.ok, 0) << c.program;
        EXPECT_EQ(o.message, c.message) << c.program;
        EXPECT_EQ(o.line, c.line) << c.program;
        EXPECT_EQ(o.re, kUntouchedPart) << c.program;
    }
}

TEST(Compile, ExpressionChecksThatPass)
{
    // «x=2*-3» passes the checks ("*" may be followed by a sign) and fails at run time.
    auto o = Compile("x=2*-3\r\nreturn x");
    EXPECT_EQ(o.message, LineError("x=2*-3", "Sintax error, see before minus sign"));
    EXPECT_EQ(o.line, 1);
    // The group closed before the comma is the first argument of pow.
    o = Compile("x=pow((2),3)\r\nreturn x");
    EXPECT_EQ(o.ok, 1) << o.message;
    EXPECT_NEAR(o.value.real(), 8, 1e-12);
    // A point after a number or at the end of a short text is no name's point.
    o = Compile("x=a1+2.5\r\nreturn 1");
    EXPECT_NE(o.message.find("Variable a1 is not defined"), std::string::npos) << o.message;
}

// The message of the line «x=<expression>» in a program that returns 1: a check message when the
// expression fails the checks, else "" for a run that succeeds or the evaluation's message.
std::string LineMessage(const std::string& expression)
{
    const std::string line = "x=" + expression;
    const auto o = Compile(line + "\r\nreturn 1");
    if (o.ok) return "";
    const std::string prefix = "ERROR in line: " + line + "\r\n";
    if (o.message.compare(0, prefix.size(), prefix) != 0 || o.message.size() < prefix.size() + 2) return o.message;
    return o.message.substr(prefix.size(), o.message.size() - prefix.size() - 2);
}

bool IsCheckMessage(const std::string& m)
{
    return m == "Not matching parentheses were found" || m == "Consecutive operators were found" ||
           m == "Invalid character before symbol (" || m == "Invalid character after symbol )" ||
           m == "Incorrect position for point symbol" || m.rfind("Character '", 0) == 0;
}

TEST(Compile, PointAfterNameRule)
{
    const std::string bad = "Incorrect position for point symbol";
    EXPECT_EQ(LineMessage("ab.5"), bad);
    EXPECT_EQ(LineMessage("x+a_b.5"), bad); // the run «b» follows "_"
    EXPECT_FALSE(IsCheckMessage(LineMessage("a.")));   // shorter than three characters
    EXPECT_FALSE(IsCheckMessage(LineMessage("1+a."))); // the run begins in the last two characters
    EXPECT_FALSE(IsCheckMessage(LineMessage("2a.5"))); // the run begins with a digit
}

TEST(Compile, ParenthesisNeighbourRules)
{
    EXPECT_FALSE(IsCheckMessage(LineMessage("sqrt(4)+pow(2,3)")));
    EXPECT_EQ(LineMessage("sqrt(4)+pow(2,3)"), "");
    EXPECT_EQ(LineMessage("(a)(b)"), "Invalid character after symbol )");
    EXPECT_EQ(LineMessage("pow((2),3)"), "");
    EXPECT_EQ(LineMessage("1+pow((2),3)"), "");
    EXPECT_EQ(LineMessage("max((a),b)"), "Invalid character before symbol (");
    EXPECT_EQ(LineMessage("f((a),b)"), "Invalid character before symbol (");
    EXPECT_EQ(LineMessage("2*pw((a),b)"), "Invalid character before symbol (");
    EXPECT_EQ(LineMessage("(2),3"), "Invalid character after symbol )");
    // Only the first "(" and the first ")" are checked.
    EXPECT_FALSE(IsCheckMessage(LineMessage("(a)+b(c)")));
    EXPECT_FALSE(IsCheckMessage(LineMessage("(a)+(c)d")));
    // The walk back from "()," misses the empty group.
    EXPECT_EQ(LineMessage("pow((),b)"), "Invalid character after symbol )");
}

TEST(Compile, ReservedNames)
{
    auto o = Compile("s=1\r\nreturn s");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.message, "ERROR in line: s=1\r\nReserved name (s) cannot be used as a variable name.");
    EXPECT_EQ(o.line, 1);
    for (const char* name : {"PI", "sqrt", "pow", "e", "i", "z"}) {
        o = Compile(std::string("a=2\r\n") + name + "=1\r\nreturn a");
        EXPECT_EQ(o.message, "ERROR in line: " + std::string(name) + "=1\r\nReserved name (" + name +
                                 ") cannot be used as a variable name.");
        EXPECT_EQ(o.line, 2);
    }
    // Names are case-sensitive: «S» and «pi» are ordinary variables.
    o = Compile("S=2\r\npi=3\r\nreturn S*pi");
    EXPECT_EQ(o.value, std::complex<double>(6, 0));
    // The expression is evaluated before the name is looked at.
    o = Compile("s=1/0\r\nreturn 1");
    EXPECT_EQ(o.message, LineError("s=1/0", "Division by zero was attempted"));
}

TEST(Compile, TsIsReservedOnlyWithTheExternalPeriod)
{
    {
        ExternalTsGuard off(false);
        const auto o = Compile("Ts=1u\r\nreturn z", 1000.0);
        EXPECT_EQ(o.ok, 1) << o.message;
        const double theta = 6.283185307179586 * 1000.0 * (1 * 1e-6);
        EXPECT_NEAR(o.value.real(), std::cos(theta), 1e-15);
        EXPECT_NEAR(o.value.imag(), std::sin(theta), 1e-15);
    }
    {
        ExternalTsGuard on(true);
        const auto o = Compile("Ts=1u\r\nreturn z", 1000.0);
        EXPECT_EQ(o.ok, 0);
        EXPECT_EQ(o.message, "ERROR in line: Ts=1u\r\nReserved name (Ts) cannot be used as a variable name.");
        EXPECT_EQ(o.line, 1);
    }
}

TEST(Compile, RunTimeErrorsNameTheLine)
{
    auto o = Compile("a=b+1\r\nreturn a");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.message, LineError("a=b+1", "Variable b is not defined"));
    EXPECT_EQ(o.line, 1);

    o = Compile("// header\r\na=1\r\n\r\nb=a/0\r\nreturn b");
    EXPECT_EQ(o.message, LineError("b=a/0", "Division by zero was attempted"));
    EXPECT_EQ(o.line, 2) << "line numbers count the remaining lines only";

    o = Compile("return x");
    EXPECT_EQ(o.message, LineError("returnx", "Expression couldn't be calculated"));
    EXPECT_EQ(o.line, 1);
}

TEST(Compile, VariablesMayBeAssignedAgain)
{
    const auto o = Compile("a=1\r\na=a+1\r\nb=a*10\r\na=0\r\nreturn a+b");
    EXPECT_EQ(o.ok, 1) << o.message;
    EXPECT_EQ(o.value, std::complex<double>(20, 0));
}

TEST(Compile, AnyLineBeginningWithReturnIsAReturnLine)
{
    // «returnx=1» passes the assignment checks but runs as a return line, whose expression «x=1»
    // can never be reduced.
    const auto o = Compile("returnx=1\r\nreturn 1");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.message, LineError("returnx=1", "Expression couldn't be calculated"));
    EXPECT_EQ(o.line, 1);
}

} // namespace
