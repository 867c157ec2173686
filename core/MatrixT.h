#pragma once
// CMatrixT: a small dense matrix with value semantics, used with std::complex<double> for the
// transfer matrices of the three-phase blocks. It multiplies, adds, subtracts and scales, and
// inverts only 1 × 1 and 2 × 2 matrices; it is not a linear-algebra package.
#include "core/ComplexDivision.h"

#include <complex>
#include <vector>

namespace dv::detail {
inline std::complex<double> MatMul(std::complex<double> a, std::complex<double> b) { return MulPlain(a, b); }
inline std::complex<double> MatDiv(std::complex<double> a, std::complex<double> b) { return DivideScaled(a, b); }
template <class T> T MatMul(T a, T b) { return a * b; }
template <class T> T MatDiv(T a, T b) { return a / b; }
} // namespace dv::detail

template <class T>
class CMatrixT {
public:
    CMatrixT() : CMatrixT(1, 1, T()) {}
    CMatrixT(unsigned rows, unsigned columns, T value) : m_nRows(rows), m_nColumns(columns)
    {
        if (IsSmall()) {
            for (size_t i = 0; i < Size(); ++i) m_small[i] = value;
        } else {
            m_large.assign(Size(), value);
        }
    }
    CMatrixT(const CMatrixT& other) = default;
    virtual ~CMatrixT() = default;

    CMatrixT& operator=(const CMatrixT& other) = default;

    unsigned GetRows() const { return m_nRows; }
    unsigned GetColumns() const { return m_nColumns; }
    T& operator()(unsigned row, unsigned column) { return Data()[row * m_nColumns + column]; }
    const T& operator()(unsigned row, unsigned column) const { return Data()[row * m_nColumns + column]; }

    // Matrix product, rows of this × columns of the other; (i, j) sums this(i, k)·other(k, j)
    // for k from 0 to the other's row count − 1, from 0 in increasing k.
    CMatrixT operator*(const CMatrixT& other) const
    {
        CMatrixT r(m_nRows, other.m_nColumns, T());
        for (unsigned i = 0; i < m_nRows; ++i)
            for (unsigned j = 0; j < other.m_nColumns; ++j) {
                T sum = T();
                for (unsigned k = 0; k < other.m_nRows; ++k)
                    sum += dv::detail::MatMul(get(i, k), other(k, j));
                r(i, j) = sum;
            }
        return r;
    }
    CMatrixT operator*(const T& scalar) const
    {
        CMatrixT r(*this);
        T* v = r.Data();
        for (size_t i = 0; i < r.Size(); ++i) v[i] = dv::detail::MatMul(v[i], scalar);
        return r;
    }
    // Element-wise sum, sized as this.
    CMatrixT operator+(const CMatrixT& other) const
    {
        CMatrixT r(*this);
        for (unsigned i = 0; i < m_nRows; ++i)
            for (unsigned j = 0; j < m_nColumns; ++j) r(i, j) += other.get(i, j);
        return r;
    }
    // Element-wise difference this − other, sized as the other.
    CMatrixT operator-(const CMatrixT& other) const
    {
        CMatrixT r(other.m_nRows, other.m_nColumns, T());
        for (unsigned i = 0; i < other.m_nRows; ++i)
            for (unsigned j = 0; j < other.m_nColumns; ++j) r(i, j) = get(i, j) - other(i, j);
        return r;
    }
    // The scalar added to every element, not only to the diagonal.
    CMatrixT operator+(const T& scalar) const
    {
        CMatrixT r(*this);
        T* v = r.Data();
        for (size_t i = 0; i < r.Size(); ++i) v[i] += scalar;
        return r;
    }

    // Inverse of a 1 × 1 or 2 × 2 matrix by the closed forms; any other row count gives the zero
    // matrix of this size. A singular matrix gives NaN elements (the quotient by an exact zero).
    CMatrixT Inverse() const
    {
        CMatrixT r(m_nRows, m_nColumns, T());
        if (m_nRows == 1) {
            r.set(0, 0, dv::detail::MatDiv(T(1), get(0, 0)));
        } else if (m_nRows == 2) {
            const T a = get(0, 0), b = get(0, 1), c = get(1, 0), d = get(1, 1);
            const T det = dv::detail::MatMul(a, d) - dv::detail::MatMul(b, c);
            const T inv = dv::detail::MatDiv(T(1), det);
            r.set(0, 0, dv::detail::MatMul(d, inv));
            r.set(0, 1, dv::detail::MatMul(-b, inv));
            r.set(1, 0, dv::detail::MatMul(-c, inv));
            r.set(1, 1, dv::detail::MatMul(a, inv));
        }
        return r;
    }

private:
    // Mismatched operands are outside the contract; these keep such a call inside the arrays
    // (a missing element reads as 0, a missing target is skipped) instead of corrupting memory.
    T get(unsigned i, unsigned j) const
    {
        return (i < m_nRows && j < m_nColumns) ? (*this)(i, j) : T();
    }
    void set(unsigned i, unsigned j, const T& v)
    {
        if (i < m_nRows && j < m_nColumns) (*this)(i, j) = v;
    }

    // Row-major elements: up to four in place (every transfer matrix is at most 2 × 2, and a sweep
    // forms hundreds of them at each frequency), more on the heap.
    static constexpr size_t kSmall = 4;
    bool IsSmall() const { return Size() <= kSmall; }
    size_t Size() const { return static_cast<size_t>(m_nRows) * m_nColumns; }
    T* Data() { return IsSmall() ? m_small : m_large.data(); }
    const T* Data() const { return IsSmall() ? m_small : m_large.data(); }

    T m_small[kSmall] = {};
    std::vector<T> m_large;
    unsigned m_nRows;
    unsigned m_nColumns;
};
