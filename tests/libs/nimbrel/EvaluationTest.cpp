// Expression evaluation: values, the binding that the order of the rewriting passes gives, and the
// evaluation's messages.
#include "NimbrelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using nimbrel_test::Compile;
using nimbrel_test::ExternalTsGuard;
using nimbrel_test::LineError;

using C = std::complex<double>;

// Runs «<assignments>return <expression>» at frequency f.
nimbrel_test::Outcome Eval(const std::string& expression, const std::string& assignments = "", double f = 1.0)
{
    return Compile(assignments + "return " + expression, f);
}

// The evaluation message of a failing «return <expression>» (the line wrapping removed).
std::string EvalError(const std::string& expression, const std::string& assignments = "", double f = 1.0)
{
    const auto o = Eval(expression, assignments, f);
    if (o.ok) return "(succeeded)";
    const std::string prefix = "ERROR in line: return" + expression + "\r\n";
    if (o.message.compare(0, prefix.size(), prefix) != 0) return o.message;
    return o.message.substr(prefix.size(), o.message.size() - prefix.size() - 2);
}

bool SameBits(double a, double b) { return std::signbit(a) == std::signbit(b) && (a == b || (a != a && b != b)); }

TEST(Evaluate, PredefinedNames)
{
    auto o = Eval("1/s", "", 1.0);
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_EQ(o.value, C(0, -0.15915494309189535));
    EXPECT_EQ(Eval("2*i").value, C(0, 2));
    EXPECT_EQ(Eval("e").value, C(2.718281828459045, 0));
    EXPECT_EQ(Eval("PI").value, C(3.141592653589793, 0));
    EXPECT_EQ(Eval("s", "", 50.0).value, C(0, 6.283185307179586 * 50.0));
    EXPECT_EQ(Eval("2*PI*f", "f=10\r\n").value, C(2 * 3.141592653589793 * 10, 0));
}

TEST(Evaluate, PIIsReplacedAsAWholeWordOnly)
{
    EXPECT_EQ(EvalError("PIx"), "Expression couldn't be calculated");
    EXPECT_EQ(Eval("PIx", "PIx=7\r\n").value, C(7, 0));
    EXPECT_EQ(Eval("PI2", "PI2=5\r\n").value, C(5, 0));
    EXPECT_EQ(Eval("x_PI", "x_PI=6\r\n").value, C(6, 0));
    EXPECT_EQ(Eval("(PI)+PI").value, C(2 * 3.141592653589793, 0));
}

TEST(Evaluate, StarBindsTighterThanSlash)
{
    EXPECT_EQ(Eval("a/b*c", "a=8\r\nb=2\r\nc=4\r\n").value, C(1, 0));
    EXPECT_EQ(Eval("8/2*4").value, C(1, 0));
    EXPECT_EQ(Eval("a*b/c*d", "a=1\r\nb=6\r\nc=2\r\nd=3\r\n").value, C(1, 0));
    EXPECT_EQ(Eval("a/b/c", "a=8\r\nb=2\r\nc=2\r\n").value, C(2, 0));
    EXPECT_EQ(Eval("a-b-c", "a=5\r\nb=1\r\nc=1\r\n").value, C(3, 0));
    EXPECT_EQ(Eval("a-b*c", "a=5\r\nb=1\r\nc=2\r\n").value, C(3, 0));
    EXPECT_EQ(Eval("1-2+3").value, C(2, 0));
    EXPECT_EQ(Eval("2+3*4-6/2").value, C(11, 0));
    EXPECT_EQ(Eval("(8/2)*4").value, C(16, 0));
}

TEST(Evaluate, UnaryMinus)
{
    EXPECT_EQ(Eval("-(a+b)", "a=1\r\nb=2\r\n").value, C(-3, 0));
    EXPECT_EQ(Eval("(-a)*b", "a=2\r\nb=3\r\n").value, C(-6, 0));
    EXPECT_EQ(Eval("a*(-b)", "a=2\r\nb=3\r\n").value, C(-6, 0));
    EXPECT_EQ(Eval("-3*a", "a=2\r\n").value, C(-6, 0));
    EXPECT_EQ(Eval("-a*b", "a=2\r\nb=3\r\n").value, C(-6, 0));
    // (-3)^2 = 9, up to the rounding of the complex power.
    const C square = Eval("pow(-a,2)", "a=3\r\n").value;
    EXPECT_NEAR(square.real(), 9, 1e-12);
    EXPECT_NEAR(square.imag(), 0, 1e-12);
    EXPECT_EQ(EvalError("2*-3"), "Sintax error, see before minus sign");
    EXPECT_EQ(EvalError("a/-b", "a=1\r\nb=2\r\n"), "Sintax error, see before minus sign");
    // «a+-b» cannot pass the checks; «-» after a name needs that name defined.
    EXPECT_EQ(EvalError("x2-1"), "Variable x2 is not defined");
}

// A literal is a number when ElectToNumb accepts its text; its suffix scales it with no check of
// the range, so a literal beyond the doubles reads as the infinity of its sign, as written.
TEST(Evaluate, LiteralsScaledBeyondTheRangeAreInfinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    auto o = Eval("2e305M");
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_EQ(o.value.real(), inf);
    EXPECT_EQ(o.value.imag(), 0.0);
    o = Eval("a*1e308G", "a=-1\r\n");
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_EQ(o.value.real(), -inf);
    o = Eval("-2e305M");
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_EQ(o.value.real(), -inf);
    // Within the range nothing changes.
    EXPECT_EQ(Eval("2e300M").value, C(2e306, 0));
}

TEST(Evaluate, NoImplicitProductAndUnknownNames)
{
    EXPECT_EQ(EvalError("2s"), "Expression couldn't be calculated");
    EXPECT_EQ(EvalError("1+x2"), "Variable x2 is not defined");
    EXPECT_EQ(EvalError("x2"), "Expression couldn't be calculated");
    // «s» is the longest known head of «s2»: 1+s is computed and the stray 2 sticks to its name.
    EXPECT_EQ(EvalError("1+s2"), "Expression couldn't be calculated");
    EXPECT_EQ(EvalError("()"), "Expression couldn't be calculated");
    EXPECT_EQ(EvalError("1+()"), "Expression couldn't be calculated");
}

TEST(Evaluate, DivisionByZero)
{
    EXPECT_EQ(EvalError("1/0"), "Division by zero was attempted");
    EXPECT_EQ(EvalError("1/(0*s)"), "Division by zero was attempted");
    EXPECT_EQ(EvalError("1/(a-a)", "a=3\r\n"), "Division by zero was attempted");
    // A divisor with a negative zero part is zero too.
    EXPECT_EQ(EvalError("1/(-a)", "a=0\r\n"), "Division by zero was attempted");
}

TEST(Evaluate, SquareRoot)
{
    // The unary minus leaves −0 as imaginary part, and √(−4 − 0j) is −2j.
    auto o = Eval("sqrt(-4)");
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_TRUE(SameBits(o.re, 0.0));
    EXPECT_EQ(o.im, -2.0);
    o = Eval("sqrt(s)", "", 1.0);
    ASSERT_EQ(o.ok, 1) << o.message;
    const double w = std::sqrt(6.283185307179586 / 2);
    EXPECT_NEAR(o.re, w, 1e-15);
    EXPECT_NEAR(o.im, w, 1e-15);
    EXPECT_EQ(Eval("2*sqrt(s)").ok, 1);
    EXPECT_NEAR(Eval("2*sqrt(s)").re, 2 * w, 1e-15);
    EXPECT_EQ(EvalError("sqrt()"), "Expression couldn't be calculated");
    EXPECT_EQ(Eval("sqrt(9)").value, C(3, 0));
    EXPECT_EQ(Eval("sqrt(sqrt(16))").value, C(2, 0));
    EXPECT_EQ(Eval("sqrt(a*b)", "a=2\r\nb=8\r\n").value, C(4, 0));
    EXPECT_EQ(Eval("sqrt(0-4)").value, C(0, 2)); // 0 − 4 has a positive zero imaginary part
}

TEST(Evaluate, Power)
{
    const double w = 6.283185307179586 * 3.0;
    auto o = Eval("pow(s,2)", "", 3.0);
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_NEAR(o.re, -w * w, 1e-12 * w * w);
    EXPECT_NEAR(o.im, 0, 1e-12 * w * w);
    // pow(x, y) = exp(y·log x) over the principal logarithm.
    o = Eval("pow(a,b)", "a=2\r\nb=0.5\r\n");
    EXPECT_NEAR(o.re, std::sqrt(2.0), 1e-15);
    o = Eval("pow(i,i)");
    EXPECT_NEAR(o.re, std::exp(-M_PI / 2), 1e-15);
    EXPECT_NEAR(o.im, 0, 1e-15);
    EXPECT_NEAR(Eval("pow(a+b,2)", "a=1\r\nb=2\r\n").re, 9, 1e-13);
    EXPECT_EQ(EvalError("pow((a+b)*c,2)", "a=1\r\nb=2\r\nc=3\r\n"), "Error detected while processing pow() function.");
    EXPECT_NEAR(Eval("pow((a+b),2)", "a=1\r\nb=2\r\n").re, 9, 1e-13);
    EXPECT_EQ(Eval("pow(0,2)").value, C(0, 0));
    EXPECT_NEAR(Eval("pow(2,10)").re, 1024, 1e-12);
}

TEST(Evaluate, ZNeedsASamplingPeriod)
{
    ExternalTsGuard off(false);
    EXPECT_EQ(EvalError("z+1"), "It is necessary to define the variable Ts to operate with the z-transform");
    EXPECT_EQ(EvalError("1/z"), "It is necessary to define the variable Ts to operate with the z-transform");
    EXPECT_EQ(EvalError("z"), "Expression couldn't be calculated");
    // With Ts = a + jb, z = exp(s·Ts).
    const auto o = Eval("z", "Ts=10u\r\n", 2000.0);
    ASSERT_EQ(o.ok, 1) << o.message;
    const double theta = 6.283185307179586 * 2000.0 * (10 * 1e-6);
    EXPECT_EQ(o.re, std::cos(theta));
    EXPECT_EQ(o.im, std::sin(theta));
    const auto c = Eval("z", "Ts=1m+2m*i\r\n", 50.0);
    ASSERT_EQ(c.ok, 1) << c.message;
    const double m = std::exp(-6.283185307179586 * 50.0 * 0.002);
    EXPECT_EQ(c.re, m * std::cos(6.283185307179586 * 50.0 * 0.001));
    EXPECT_EQ(c.im, m * std::sin(6.283185307179586 * 50.0 * 0.001));
}

TEST(Evaluate, ZFromTheExternalPeriod)
{
    ExternalTsGuard on(true, 0.001);
    const auto o = Eval("z", "", 250.0);
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_NEAR(o.re, 0, 1e-15);
    EXPECT_EQ(o.im, 1.0);
    EXPECT_EQ(Eval("1/Ts").value, C(1000, 0));
    // z is computed once per run, when first looked up.
    const auto twice = Eval("z*z", "", 125.0);
    EXPECT_NEAR(twice.re, 0, 1e-15);
    EXPECT_NEAR(twice.im, 1, 1e-15);
}

// "(+name)" and a final "-name" take the name's value straight from the tables, as stored: z and
// the external Ts are computed only by a lookup, so a z first met inside "(+z)" is still 0 there.
TEST(Evaluate, SignedNameInParenthesesReadsTheTablesAsStored)
{
    ExternalTsGuard off(false);
    EXPECT_EQ(Eval("(+a)*2", "a=3\r\n").value, C(6, 0));
    EXPECT_EQ(Eval("(+z)", "Ts=1m\r\n", 50.0).value, C(0, 0));
    EXPECT_EQ(IsEquationOnZ(CString("Ts=1m\r\nreturn (+z)")), 0);
    // Once a lookup has computed z, the stored value is the computed one.
    const auto o = Eval("z-(+z)", "Ts=1m\r\n", 50.0);
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_EQ(o.value, C(0, 0));
}

TEST(Evaluate, EngineeringSuffixesInLiterals)
{
    EXPECT_EQ(Eval("10k*s", "", 1.0).value, C(0, 10000 * 6.283185307179586));
    EXPECT_EQ(Eval("4.7u").value, C(4.7 * 1e-6, 0));
    EXPECT_EQ(Eval("1e-3+2.5E6").value, C(1e-3 + 2.5e6, 0));
    EXPECT_EQ(Eval("1e3k").value, C(1e6, 0));
    EXPECT_EQ(Eval("2M/1G").value, C(2e6 / 1e9, 0));
    // The longest number in «1k5» is «1k»; the «5» joins the auxiliary's name.
    EXPECT_EQ(EvalError("1k5*s"), "Variable var_aux_vq_0005 is not defined");
}

TEST(Evaluate, NumberLiteralsOfNoValue)
{
    // Texts without a digit 1 to 9 are the number 0: «.», «0k», «0e+».
    EXPECT_EQ(Eval(".+1").value, C(1, 0));
    EXPECT_EQ(Eval("0k").value, C(0, 0));
    EXPECT_TRUE(SameBits(Eval("-0").re, 0.0)) << "the value of «-0» is 0, not −0";
}

TEST(Evaluate, AuxiliaryNamesAreNamesToo)
{
    // No auxiliary exists before the expression makes one.
    EXPECT_EQ(EvalError("var_aux_vq_000"), "Expression couldn't be calculated");
    // The literal 3 becomes var_aux_vq_000, but a variable of that name is found first: 4 + 4.
    EXPECT_EQ(Eval("3+var_aux_vq_000", "var_aux_vq_000=4\r\n").value, C(8, 0));
}

TEST(Evaluate, ComplexArithmetic)
{
    // (1 + 2j)(3 − 1j) = 5 + 5j; (5 + 5j)/(3 − 1j) = 1 + 2j.
    EXPECT_EQ(Eval("(1+2*i)*(3-i)").value, C(5, 5));
    const auto q = Eval("(5+5*i)/(3-i)");
    EXPECT_NEAR(q.re, 1, 1e-15);
    EXPECT_NEAR(q.im, 2, 1e-15);
    // Scaled division by the larger part of the divisor: with d = 1e300 + 1e300j nothing overflows.
    const auto o = Eval("a/(a+a*i)", "a=1e300\r\n");
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_EQ(o.value, C(0.5, -0.5));
}

TEST(Evaluate, NonFiniteValuesAreNoFailure)
{
    auto o = Eval("a*a", "a=1e200\r\n");
    ASSERT_EQ(o.ok, 1);
    EXPECT_TRUE(std::isinf(o.re));
    o = Eval("1/a", "a=1e200*1e200\r\n");
    ASSERT_EQ(o.ok, 1) << o.message;
    EXPECT_EQ(o.re, 0.0);
}

TEST(Evaluate, ANamedBigProgram)
{
    // A compensator: K·(1 + s/wz)/(s·(1 + s/wp)) at 1 kHz.
    const std::string program =
        "K = 2k\r\nwz = 2*PI*100\r\nwp = 2*PI*10k\r\nreturn K*(1+s/wz)/(s*(1+s/wp))";
    const auto o = Compile(program, 1000.0);
    ASSERT_EQ(o.ok, 1) << o.message;
    const C s(0, 6.283185307179586 * 1000.0);
    const double pi = 3.141592653589793;
    const C expected = 2000.0 * (1.0 + s / (2 * pi * 100)) / (s * (1.0 + s / (2 * pi * 10000)));
    EXPECT_NEAR(o.re, expected.real(), 1e-12 * std::abs(expected));
    EXPECT_NEAR(o.im, expected.imag(), 1e-12 * std::abs(expected));
}

} // namespace
