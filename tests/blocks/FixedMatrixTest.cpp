// The fixed-size complex matrices of the three-phase models: products, sums and inverses worked by
// hand, the rules they share with the general matrix (a product sums from zero, a singular
// inverse gives NaN), and agreement with it on awkward values.
#include "blocks/FixedMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace three_phase;

namespace {

using Complex = std::complex<double>;
using Matrix = CMatrixT<Complex>;

TEST(FixedMatrix, ProductSumAndDifferenceByHand)
{
    const Fixed22 a = FixedSquare({1.0, 2.0}, 3.0, 0.0, {0.0, -1.0});
    const Fixed22 b = FixedSquare(2.0, {0.0, 1.0}, 1.0, 4.0);
    // (1+2j)·2 + 3·1 = 5+4j; (1+2j)·j + 3·4 = 10+j; −j·1 = −j; −j·4 = −4j.
    const Fixed22 p = a * b;
    EXPECT_EQ(p(0, 0), Complex(5.0, 4.0));
    EXPECT_EQ(p(0, 1), Complex(10.0, 1.0));
    EXPECT_EQ(p(1, 0), Complex(0.0, -1.0));
    EXPECT_EQ(p(1, 1), Complex(0.0, -4.0));
    // A row times a column, and a column times a row.
    const Fixed11 dot = FixedRow(1.0, {0.0, 2.0}) * FixedColumn(3.0, {0.0, 1.0});
    EXPECT_EQ(dot(0, 0), Complex(1.0, 0.0)); // 3 + 2j·j = 1
    const Fixed22 outer = FixedColumn(1.0, 2.0) * FixedRow(3.0, 4.0);
    EXPECT_EQ(outer(1, 0), Complex(6.0, 0.0));
    EXPECT_EQ(outer(0, 1), Complex(4.0, 0.0));
    const Fixed22 sum = a + b, difference = a - b;
    EXPECT_EQ(sum(0, 1), Complex(3.0, 1.0));
    EXPECT_EQ(difference(1, 1), Complex(-4.0, -1.0));
    // A scalar multiplies every element and is added to every element, off the diagonal too.
    EXPECT_EQ((a * Complex(0.0, 1.0))(0, 0), Complex(-2.0, 1.0));
    EXPECT_EQ((a + Complex(1.0, 0.0))(1, 0), Complex(1.0, 0.0));
    EXPECT_EQ(OneMinus(Fixed11{{Complex(0.25, 2.0)}})(0, 0), Complex(0.75, -2.0));
}

TEST(FixedMatrix, InversesByTheClosedForms)
{
    // diag(2j, 4): det 8j, so the inverse is diag(−0.5j, 0.25).
    const Fixed22 d = Inverse(FixedSquare({0.0, 2.0}, 0.0, 0.0, 4.0));
    EXPECT_EQ(d(0, 0), Complex(0.0, -0.5));
    EXPECT_EQ(d(1, 1), Complex(0.25, 0.0));
    // [[1, 2], [3, 4]]: det −2, inverse [[−2, 1], [1.5, −0.5]].
    const Fixed22 m = Inverse(FixedSquare(1.0, 2.0, 3.0, 4.0));
    EXPECT_EQ(m(0, 0), Complex(-2.0, 0.0));
    EXPECT_EQ(m(0, 1), Complex(1.0, 0.0));
    EXPECT_EQ(m(1, 0), Complex(1.5, 0.0));
    EXPECT_EQ(m(1, 1), Complex(-0.5, 0.0));
    EXPECT_EQ(Inverse(Fixed11{{Complex(0.0, 4.0)}})(0, 0), Complex(0.0, -0.25));
    // A singular matrix: every element NaN, as the quotient by an exact zero gives.
    const Fixed22 singular = Inverse(FixedSquare(1.0, 2.0, 2.0, 4.0));
    for (const Complex& v : singular.v) EXPECT_TRUE(std::isnan(v.real()) && std::isnan(v.imag()));
}

TEST(FixedMatrix, AProductSumsFromZero)
{
    // −0·1 alone is −0; summed from +0 it is +0, as the general matrix forms it.
    const Fixed11 p = Fixed11{{Complex(-0.0, 0.0)}} * Fixed11{{Complex(1.0, 0.0)}};
    EXPECT_FALSE(std::signbit(p(0, 0).real()));
}

bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b)); }

// Awkward elements (signed zeros, infinities, NaN, huge and tiny parts) give the general matrix's
// results, element by element and to the sign of a zero.
TEST(FixedMatrix, AgreesWithTheGeneralMatrixOnAwkwardValues)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Complex> values{{-0.0, 0.0}, {0.0, -0.0}, {1e300, -1e-300}, {inf, 1.0},
                                      {nan, 2.0}, {3.0, -4.0}, {1e-310, 5e-324}, {-2.5, 1e200}};
    const auto general = [](const Fixed22& f) {
        Matrix m(2, 2, Complex());
        for (unsigned i = 0; i < 4; ++i) m(i / 2, i % 2) = f.v[i];
        return m;
    };
    const auto expectSame = [](const Fixed22& f, const Matrix& m, const char* what) {
        for (unsigned i = 0; i < 4; ++i) {
            EXPECT_TRUE(Same(f.v[i].real(), m(i / 2, i % 2).real())) << what << " element " << i;
            EXPECT_TRUE(Same(f.v[i].imag(), m(i / 2, i % 2).imag())) << what << " element " << i;
        }
    };
    for (size_t k = 0; k < values.size(); ++k) {
        const Fixed22 a = FixedSquare(values[k], values[(k + 1) % 8], values[(k + 3) % 8], values[(k + 6) % 8]);
        const Fixed22 b = FixedSquare(values[(k + 2) % 8], values[(k + 5) % 8], values[(k + 7) % 8], values[k]);
        const Matrix ga = general(a), gb = general(b);
        expectSame(a * b, ga * gb, "product");
        expectSame(a + b, ga + gb, "sum");
        expectSame(a - b, ga - gb, "difference");
        expectSame(a * values[(k + 4) % 8], ga * values[(k + 4) % 8], "scaled");
        expectSame(Inverse(a), ga.Inverse(), "inverse");
    }
}

} // namespace
