#pragma once
// Small builders of the 1×1, 1×2, 2×1 and 2×2 complex matrices of the three-phase models.
#include "blocks/Converter.h"
#include "blocks/ConverterEntityWithoutRi.h"
#include "core/MatrixT.h"

#include <array>

#include <complex>

namespace three_phase {

using Complex = std::complex<double>;
using Matrix = CMatrixT<Complex>;

inline Matrix Scalar(Complex a) { return Matrix(1, 1, a); }
inline Matrix Zero(unsigned rows, unsigned columns) { return Matrix(rows, columns, Complex()); }
inline Matrix Square(Complex a, Complex b, Complex c, Complex d)
{
    Matrix m(2, 2, Complex());
    m(0, 0) = a;
    m(0, 1) = b;
    m(1, 0) = c;
    m(1, 1) = d;
    return m;
}
inline Matrix Diagonal(Complex a) { return Square(a, Complex(), Complex(), a); }
inline Matrix Identity() { return Diagonal(Complex(1.0, 0.0)); }
inline Matrix Column(Complex a, Complex b)
{
    Matrix m(2, 1, Complex());
    m(0, 0) = a;
    m(1, 0) = b;
    return m;
}
inline Matrix Row(Complex a, Complex b)
{
    Matrix m(1, 2, Complex());
    m(0, 0) = a;
    m(0, 1) = b;
    return m;
}
// 1 − A for a 1×1 matrix, formed as A·(−1) + 1.
inline Matrix OneMinus(const Matrix& a) { return a * Complex(-1.0, 0.0) + Complex(1.0, 0.0); }

// The current-loop model's matrices M0..M29 as the converter holds them now, for one computation.
struct CurrentLoopMatrices {
    // The model is looked up once, not once per matrix.
    explicit CurrentLoopMatrices(CConverter& c)
    {
        const CConverterEntityWithoutRi* e = c.GetCurrentLoopModel();
        for (int i = 0; i < 30; ++i) m[static_cast<size_t>(i)] = e ? &e->GetM(i) : &c.GetM(i);
    }
    const Matrix& operator[](int i) const { return *m[static_cast<size_t>(i)]; }
    std::array<const Matrix*, 30> m;
};

} // namespace three_phase
