#pragma once
// FixedMatrix: the 1×1, 1×2, 2×1 and 2×2 complex matrices of the three-phase models with their sizes
// known to the compiler, for the work the models do at every frequency of a sweep. Each operation
// takes the same steps in the same order as CMatrixT's (a product sums from zero in increasing k,
// an inverse by the same closed forms and the same scaled division), so the two agree to the last
// bit; only the size checks at run time and the heap of a general matrix are gone. The models keep
// their published matrices as CMatrixT and copy these into them.
#include "core/ComplexDivision.h"
#include "core/MatrixT.h"

#include <complex>
#include <cstddef>

namespace three_phase {

template <unsigned R, unsigned C>
struct FixedMatrix {
    using Complex = std::complex<double>;
    Complex v[R * C] = {};

    Complex& operator()(unsigned i, unsigned j) { return v[i * C + j]; }
    const Complex& operator()(unsigned i, unsigned j) const { return v[i * C + j]; }
};

using Fixed11 = FixedMatrix<1, 1>;
using Fixed12 = FixedMatrix<1, 2>;
using Fixed21 = FixedMatrix<2, 1>;
using Fixed22 = FixedMatrix<2, 2>;

template <unsigned R, unsigned K, unsigned C>
FixedMatrix<R, C> operator*(const FixedMatrix<R, K>& a, const FixedMatrix<K, C>& b)
{
    FixedMatrix<R, C> r;
    for (unsigned i = 0; i < R; ++i)
        for (unsigned j = 0; j < C; ++j) {
            std::complex<double> sum = std::complex<double>();
            for (unsigned k = 0; k < K; ++k) sum += dv::MulPlain(a(i, k), b(k, j));
            r(i, j) = sum;
        }
    return r;
}

template <unsigned R, unsigned C>
FixedMatrix<R, C> operator*(const FixedMatrix<R, C>& a, std::complex<double> scalar)
{
    FixedMatrix<R, C> r;
    for (unsigned i = 0; i < R * C; ++i) r.v[i] = dv::MulPlain(a.v[i], scalar);
    return r;
}

template <unsigned R, unsigned C>
FixedMatrix<R, C> operator+(const FixedMatrix<R, C>& a, const FixedMatrix<R, C>& b)
{
    FixedMatrix<R, C> r = a;
    for (unsigned i = 0; i < R * C; ++i) r.v[i] += b.v[i];
    return r;
}

template <unsigned R, unsigned C>
FixedMatrix<R, C> operator-(const FixedMatrix<R, C>& a, const FixedMatrix<R, C>& b)
{
    FixedMatrix<R, C> r;
    for (unsigned i = 0; i < R * C; ++i) r.v[i] = a.v[i] - b.v[i];
    return r;
}

// The scalar added to every element, not only to the diagonal.
template <unsigned R, unsigned C>
FixedMatrix<R, C> operator+(const FixedMatrix<R, C>& a, std::complex<double> scalar)
{
    FixedMatrix<R, C> r = a;
    for (unsigned i = 0; i < R * C; ++i) r.v[i] += scalar;
    return r;
}

inline Fixed11 Inverse(const Fixed11& m)
{
    Fixed11 r;
    r.v[0] = dv::DivideScaled(std::complex<double>(1), m.v[0]);
    return r;
}

inline Fixed22 Inverse(const Fixed22& m)
{
    using dv::MulPlain;
    const std::complex<double> a = m.v[0], b = m.v[1], c = m.v[2], d = m.v[3];
    const std::complex<double> det = MulPlain(a, d) - MulPlain(b, c);
    const std::complex<double> inv = dv::DivideScaled(std::complex<double>(1), det);
    Fixed22 r;
    r.v[0] = MulPlain(d, inv);
    r.v[1] = MulPlain(-b, inv);
    r.v[2] = MulPlain(-c, inv);
    r.v[3] = MulPlain(a, inv);
    return r;
}

// 1 − A for a 1×1 matrix, formed as A·(−1) + 1.
inline Fixed11 OneMinus(const Fixed11& a) { return a * std::complex<double>(-1.0, 0.0) + std::complex<double>(1.0, 0.0); }

inline Fixed22 FixedSquare(std::complex<double> a, std::complex<double> b, std::complex<double> c, std::complex<double> d)
{
    return Fixed22{{a, b, c, d}};
}
inline Fixed22 FixedDiagonal(std::complex<double> a) { return FixedSquare(a, {}, {}, a); }
inline Fixed22 FixedIdentity() { return FixedDiagonal(std::complex<double>(1.0, 0.0)); }
inline Fixed21 FixedColumn(std::complex<double> a, std::complex<double> b) { return Fixed21{{a, b}}; }
inline Fixed12 FixedRow(std::complex<double> a, std::complex<double> b) { return Fixed12{{a, b}}; }

// Copies a fixed matrix into a general one, which takes its size.
template <unsigned R, unsigned C>
void Store(CMatrixT<std::complex<double>>& to, const FixedMatrix<R, C>& from)
{
    if (to.GetRows() != R || to.GetColumns() != C) to = CMatrixT<std::complex<double>>(R, C, std::complex<double>());
    for (unsigned i = 0; i < R; ++i)
        for (unsigned j = 0; j < C; ++j) to(i, j) = from(i, j);
}

// Copies fixed matrices into consecutive elements of an array of general ones, from `first` on.
template <class Array, class... Fixed>
void StoreFrom(Array& to, size_t first, const Fixed&... from)
{
    size_t i = first;
    (Store(to[i++], from), ...);
}

template <unsigned R, unsigned C>
CMatrixT<std::complex<double>> ToMatrix(const FixedMatrix<R, C>& from)
{
    CMatrixT<std::complex<double>> m(R, C, std::complex<double>());
    Store(m, from);
    return m;
}

} // namespace three_phase
