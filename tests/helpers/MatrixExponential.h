#pragma once
// e^M of a small dense square matrix, for the test models that discretise a circuit exactly over a
// period: scaling and squaring of its Taylor series. Any row-indexed matrix type will do (fixed
// arrays or vectors of vectors): m.size() rows of m.size() values.
#include <algorithm>
#include <cmath>

namespace dv::testing {

template <class Matrix>
Matrix MatrixExponential(Matrix m)
{
    const size_t n = m.size();
    auto times = [n](const Matrix& a, const Matrix& b) {
        Matrix r = a;
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) {
                double v = 0;
                for (size_t k = 0; k < n; ++k) v += a[i][k] * b[k][j];
                r[i][j] = v;
            }
        return r;
    };
    // The largest row sum brought to a quarter or less, where 24 terms leave nothing to rounding.
    double norm = 0;
    for (size_t i = 0; i < n; ++i) {
        double sum = 0;
        for (size_t j = 0; j < n; ++j) sum += std::fabs(m[i][j]);
        norm = std::max(norm, sum);
    }
    int squarings = 0;
    while (norm > 0.25) {
        norm /= 2;
        ++squarings;
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) m[i][j] = std::ldexp(m[i][j], -squarings);
    Matrix sum = m, term = m;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) sum[i][j] = term[i][j] = i == j ? 1.0 : 0.0;
    for (int k = 1; k <= 24; ++k) {
        term = times(term, m);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) sum[i][j] += (term[i][j] /= k);
    }
    for (int k = 0; k < squarings; ++k) sum = times(sum, sum);
    return sum;
}

} // namespace dv::testing
