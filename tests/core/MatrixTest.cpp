/*
 * Checks a real-valued matrix with a byte record and a complex matrix template, through shape,
 * content and arithmetic. The CMatrix tests change a matrix, read back its counts and values, and
 * use store and load to compare its record byte by byte. The CMatrixT tests build operands with
 * make and pass results to expectMatrix, which compares the shape and then the elements. Each test
 * creates its own matrices, so no state passes from one test to another.
 */
#include "tests/ArchiveBytes.h"
#include "core/Matrix.h"
#include "core/MatrixT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using C = std::complex<double>;
using M = CMatrixT<C>;
using Bytes = std::vector<std::uint8_t>;

using dv::testing::load;
using dv::testing::store;

// The first row fixes the column count, so there must be at least one row and no later row may be
// longer; a shorter one leaves C() zeros at its end.
M make(std::initializer_list<std::initializer_list<C>> rows)
{
    M m(static_cast<unsigned>(rows.size()), static_cast<unsigned>(rows.begin()->size()), C());
    unsigned i = 0;
    for (auto& row : rows) {
        unsigned j = 0;
        for (const C& v : row) m(i, j++) = v;
        ++i;
    }
    return m;
}

// ASSERT_EQ returns from this helper alone, so the calling test goes on after a shape mismatch.
// Checking the shape first keeps m(i, j) inside the matrix. NaN never passes EXPECT_DOUBLE_EQ, so
// NaN results need a check of their own.
void expectMatrix(const M& m, std::initializer_list<std::initializer_list<C>> rows)
{
    ASSERT_EQ(m.GetRows(), rows.size());
    unsigned i = 0;
    for (auto& row : rows) {
        ASSERT_EQ(m.GetColumns(), row.size());
        unsigned j = 0;
        for (const C& v : row) {
            EXPECT_DOUBLE_EQ(m(i, j).real(), v.real()) << i << "," << j;
            EXPECT_DOUBLE_EQ(m(i, j).imag(), v.imag()) << i << "," << j;
            ++j;
        }
        ++i;
    }
}

// ---- CMatrix ----

TEST(Matrix, NewIsEmpty)
{
    CMatrix m;
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.GetRowCount(), 0);
    EXPECT_EQ(m.GetColumnCount(), 0);
}

TEST(Matrix, AllocateRefusesNonPositiveCountsAndKeepsContent)
{
    CMatrix m;
    ASSERT_EQ(m.Allocate(2, 3), 1);
    m[1][2] = 7.5;
    // One bad count is enough for a refusal, zero or negative, on either side; the stored 7.5
    // shows that the old values survive it.
    for (auto rc : {std::pair{0, 3}, std::pair{2, 0}, std::pair{-1, 3}, std::pair{4, -5}}) {
        EXPECT_EQ(m.Allocate(rc.first, rc.second), 0);
        EXPECT_EQ(m.GetRowCount(), 2);
        EXPECT_EQ(m.GetColumnCount(), 3);
        EXPECT_EQ(m[1][2], 7.5);
    }
    EXPECT_EQ(m.Allocate(4, 1), 1);
    EXPECT_EQ(m.GetRowCount(), 4);
    EXPECT_EQ(m.GetColumnCount(), 1);
}

TEST(Matrix, AllocateForOverwriteHasTheShapeOfAllocateAndRefusesTheSameCounts)
{
    CMatrix m;
    ASSERT_EQ(m.Allocate(2, 3), 1);
    m[1][2] = 7.5;
    for (auto rc : {std::pair{0, 3}, std::pair{2, 0}, std::pair{-1, 3}, std::pair{4, -5}}) {
        EXPECT_EQ(m.AllocateForOverwrite(rc.first, rc.second), 0);
        EXPECT_EQ(m.GetRowCount(), 2);
        EXPECT_EQ(m.GetColumnCount(), 3);
        EXPECT_EQ(m[1][2], 7.5);
    }
    // The loop below writes all six elements before the copy is read, so the test relies on no
    // initial value.
    ASSERT_EQ(m.AllocateForOverwrite(3, 2), 1);
    ASSERT_EQ(m.GetRowCount(), 3);
    ASSERT_EQ(m.GetColumnCount(), 2);
    // One block, row after row: each row starts two values after the one before.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m[i], m[0] + 2 * i);
        m[i][0] = i;
        m[i][1] = 10 + i;
    }
    const CMatrix copy(m);
    EXPECT_EQ(copy[2][0], 2.0);
    EXPECT_EQ(copy[2][1], 12.0);
    EXPECT_EQ(copy[0][1], 10.0);
}

TEST(Matrix, TruncateRows)
{
    CMatrix m;
    m.Allocate(3, 2);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = i;
        m[i][1] = 10 * i;
    }
    // A count equal to or above the present one changes nothing: 3 and 7 both leave three rows,
    // while 2 drops the last one.
    m.TruncateRows(3);
    EXPECT_EQ(m.GetRowCount(), 3);
    m.TruncateRows(7);
    EXPECT_EQ(m.GetRowCount(), 3);
    m.TruncateRows(2);
    ASSERT_EQ(m.GetRowCount(), 2);
    EXPECT_EQ(m.GetColumnCount(), 2);
    EXPECT_EQ(m[1][1], 10.0);
    // Zero rows is a shape Allocate refuses to create; the column count stays 2 until Deallocate
    // clears it.
    m.TruncateRows(0);
    EXPECT_EQ(m.GetRowCount(), 0);
    EXPECT_EQ(m.GetColumnCount(), 2);
    // Stored as the two counts only.
    EXPECT_EQ(store(m), (Bytes{0, 0, 0, 0, 2, 0, 0, 0}));
    m.Deallocate();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.GetColumnCount(), 0);
}

TEST(Matrix, AssignmentCopiesValues)
{
    CMatrix a;
    a.Allocate(2, 2);
    a[0][0] = 1;
    a[0][1] = 2;
    a[1][0] = 3;
    a[1][1] = 4;
    CMatrix b;
    b.Allocate(5, 5);
    b = a;
    ASSERT_EQ(b.GetRowCount(), 2);
    // Changing the source after the assignment shows that b holds its own values and does not
    // share a's storage.
    a[1][1] = 99;
    EXPECT_EQ(b[1][1], 4.0);
    CMatrix c(b);
    EXPECT_EQ(c[0][1], 2.0);
    CMatrix empty;
    c = empty;
    EXPECT_TRUE(c.IsEmpty());
}

TEST(Matrix, MoveTakesTheValuesAndEmptiesTheSource)
{
    CMatrix a;
    a.Allocate(3, 2);
    a[2][1] = 7;
    // Truncating before the move checks that the reduced row count travels with the values: b must
    // report 2 rows although three were allocated.
    a.TruncateRows(2);
    a[1][0] = 5;
    CMatrix b;
    b.Allocate(4, 4);
    b = std::move(a);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetRowCount(), 0);
    ASSERT_EQ(b.GetRowCount(), 2);
    ASSERT_EQ(b.GetColumnCount(), 2);
    EXPECT_EQ(b[1][0], 5.0);
    // Nothing wrote this element, so the zero comes from Allocate.
    EXPECT_EQ(b[1][1], 0.0);
    CMatrix c(std::move(b));
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(c[1][0], 5.0);
    CMatrix copy(c); // a copy of a truncated matrix holds only the kept rows
    EXPECT_EQ(copy.GetRowCount(), 2);
    EXPECT_EQ(copy[0][0], 0.0);
}

TEST(Matrix, RecordBytesAndRoundTrip)
{
    CMatrix m;
    m.Allocate(2, 1);
    m[0][0] = 1.0;
    m[1][0] = -2.0;
    // Two little-endian 32-bit counts, rows first, then the values as 8-byte doubles, low byte
    // first: 1.0 is 0x3FF0000000000000 and -2.0 is 0xC000000000000000.
    const Bytes expected = {2, 0, 0, 0, 1, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                            0, 0, 0, 0, 0, 0, 0x00, 0xC0};
    Bytes bytes = store(m);
    EXPECT_EQ(bytes, expected);
    CMatrix back;
    load(back, bytes);
    ASSERT_EQ(back.GetRowCount(), 2);
    ASSERT_EQ(back.GetColumnCount(), 1);
    EXPECT_EQ(back[0][0], 1.0);
    EXPECT_EQ(back[1][0], -2.0);
}

TEST(Matrix, EmptyRecordLoadsEmpty)
{
    CMatrix empty;
    Bytes bytes = store(empty);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
    CMatrix m;
    // Starting from a filled 3 × 3 shows that loading an empty record clears the old content.
    m.Allocate(3, 3);
    load(m, bytes);
    EXPECT_TRUE(m.IsEmpty());
    // A negative count: nothing follows, the matrix is left empty.
    load(m, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0});
    EXPECT_TRUE(m.IsEmpty());
}

TEST(Matrix, CountsBeyondTheBytesLeftThrowBeforeAllocating)
{
    // 0x7FFFFFFF × 0x7FFFFFFF doubles announced, 8 bytes present: refused before allocating.
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6, 7, 8};
    CMatrix m;
    m.Allocate(1, 1);
    m[0][0] = 42;
    // About 2^62 values of 8 bytes do not fit in a 64-bit byte count, so a plain product of the
    // two counts and the value size would wrap around.
    EXPECT_THROW(load(m, huge), CArchiveException);
    // The old content is untouched.
    ASSERT_EQ(m.GetRowCount(), 1);
    EXPECT_EQ(m[0][0], 42.0);
    // One value short.
    const Bytes shortOne = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    // A 1 × 2 matrix needs 16 bytes of values, and 8 follow the counts.
    EXPECT_THROW(load(m, shortOne), CArchiveException);
}

// ---- CMatrixT<std::complex<double>> ----

TEST(MatrixT, Construction)
{
    M d;
    // A default-built CMatrixT is 1 × 1 with a zero, unlike CMatrix, which starts with no rows.
    expectMatrix(d, {{C(0, 0)}});
    M m(2, 3, C(1, -1));
    expectMatrix(m, {{C(1, -1), C(1, -1), C(1, -1)}, {C(1, -1), C(1, -1), C(1, -1)}});
    M n;
    // Assignment takes over the source's shape: 1 × 1 grows to 2 × 3 here and shrinks back to 1 ×
    // 1 below.
    n = m;
    expectMatrix(n, {{C(1, -1), C(1, -1), C(1, -1)}, {C(1, -1), C(1, -1), C(1, -1)}});
    n = M(1, 1, C(5, 0));
    expectMatrix(n, {{C(5, 0)}});
}

TEST(MatrixT, Arithmetic)
{
    const M a = make({{C(1, 0), C(2, 0)}, {C(3, 0), C(4, 0)}});
    // The second row of a · b works out as 3·j + 4·2 = 8 + 3j and 3·1 + 4·(−j) = 3 − 4j.
    const M b = make({{C(0, 1), C(1, 0)}, {C(2, 0), C(0, -1)}});
    // Hand products: row 1 of a · columns of b: 1·j + 2·2 = 4 + j; 1·1 + 2·(−j) = 1 − 2j.
    expectMatrix(a * b, {{C(4, 1), C(1, -2)}, {C(8, 3), C(3, -4)}});
    expectMatrix(a + b, {{C(1, 1), C(3, 0)}, {C(5, 0), C(4, -1)}});
    expectMatrix(a - b, {{C(1, -1), C(1, 0)}, {C(1, 0), C(4, 1)}});
    expectMatrix(a * C(0, 2), {{C(0, 2), C(0, 4)}, {C(0, 6), C(0, 8)}});
    // The scalar goes to all four elements.
    expectMatrix(a + C(1, 1), {{C(2, 1), C(3, 1)}, {C(4, 1), C(5, 1)}});
    // Non-square product: (1 × 2) · (2 × 1).
    const M row = make({{C(1, 0), C(0, 1)}});
    const M col = make({{C(2, 0)}, {C(3, 0)}});
    expectMatrix(row * col, {{C(2, 3)}});
    // Swapping the factors gives the 2 × 2 outer product, with 3 · j = 3j at the lower right.
    expectMatrix(col * row, {{C(2, 0), C(0, 2)}, {C(3, 0), C(0, 3)}});
}

TEST(MatrixT, Inverse)
{
    // The determinant is 1·4 − 2·3 = −2, so the inverse is [[4, −2], [−3, 1]] divided by −2.
    expectMatrix(make({{C(1, 0), C(2, 0)}, {C(3, 0), C(4, 0)}}).Inverse(),
                 {{C(-2, 0), C(1, 0)}, {C(1.5, 0), C(-0.5, 0)}});
    expectMatrix(make({{C(2, 0)}}).Inverse(), {{C(0.5, 0)}});
    // 1/(j) = −j; a complex 2 × 2: [[j, 0], [0, 2]] inverts to [[−j, 0], [0, 0.5]].
    expectMatrix(make({{C(0, 1)}}).Inverse(), {{C(0, -1)}});
    expectMatrix(make({{C(0, 1), C(0, 0)}, {C(0, 0), C(2, 0)}}).Inverse(),
                 {{C(0, -1), C(0, 0)}, {C(0, 0), C(0.5, 0)}});
    // 3 × 3: the zero matrix of that size.
    M three(3, 3, C(1, 1));
    three(0, 0) = C(5, 0);
    expectMatrix(three.Inverse(), {{C(0, 0), C(0, 0), C(0, 0)}, {C(0, 0), C(0, 0), C(0, 0)}, {C(0, 0), C(0, 0), C(0, 0)}});
    // Singular: NaN in every element; a zero 1 × 1 gives NaN.
    M singular = make({{C(1, 0), C(2, 0)}, {C(2, 0), C(4, 0)}}).Inverse();
    // The determinant is 1·4 − 2·2 = 0. The real and imaginary parts are tested apart, since both
    // must be NaN.
    for (unsigned i = 0; i < 2; ++i)
        for (unsigned j = 0; j < 2; ++j) {
            EXPECT_TRUE(std::isnan(singular(i, j).real()));
            EXPECT_TRUE(std::isnan(singular(i, j).imag()));
        }
    M zero = M().Inverse();
    EXPECT_TRUE(std::isnan(zero(0, 0).real()));
    EXPECT_TRUE(std::isnan(zero(0, 0).imag()));
}

} // namespace
